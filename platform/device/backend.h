// The one interface between the device and what it runs on (a desktop window, a test, a browser).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace ce {

namespace gdi {
struct Surface;
}
namespace sound {
struct Pcm;
enum class Voice;
}

// The device's screen: one portrait panel of 32-bit pixels.
inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 320;

struct InputEvent {
  enum class Kind {
    StylusDown,  // x, y in screen pixels
    StylusMove,
    StylusUp,
    FocusGained,  // the device's window came to the front
    FocusLost,
    Close,  // the user asked to close the program
    Wake,   // something outside the event stream needs the device's attention
    Key,    // a key pressed: `key` holds its virtual-key code, `modifiers` the keys held with it
  };
  // The modifier keys held with a key.
  static constexpr int kShift = 1;
  static constexpr int kControl = 2;

  Kind kind;
  int x = 0;
  int y = 0;
  int key = 0;
  int modifiers = 0;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Monotonic milliseconds; the device's tick count derives from it.
  virtual uint64_t Milliseconds() = 0;

  // The local time of day's clock: milliseconds since an epoch at a local midnight.
  virtual uint64_t WallClockMilliseconds();

  // Waits for the next input event, until the deadline (in Milliseconds()) if one is given.
  // Returns nothing when the deadline passed first.
  virtual std::optional<InputEvent> WaitEvent(std::optional<uint64_t> deadline) = 0;

  // Shows the changed rectangle of the screen.
  virtual void Present(const gdi::Surface& screen, const Rect& changed) = 0;

  // Brings the device's window to the front of the host's desktop.
  virtual void Raise() = 0;

  // The picture the host's desktop shows for the device's window: width x height pixels
  // 0xAARRGGBB with straight alpha, rows from the top. A backend without a window of its own
  // has nowhere to show it.
  virtual void SetWindowIcon(int /*width*/, int /*height*/,
                             std::span<const uint32_t> /*pixels*/) {}

  // Starts a sound on one of the two voices (replacing what that voice plays) and returns at
  // once; false when there is no audio output. `what` names the sound for the record of a test.
  virtual bool Play(std::shared_ptr<const sound::Pcm> pcm, sound::Voice voice,
                    const std::string& what) = 0;

  // A descriptor that becomes readable, and stays so, once the host has asked the program to
  // close (a signal): waits outside the message loop end early on it. -1 when there is none.
  virtual int CloseRequests() const { return -1; }

  // Makes the program's thread see a Wake event soon. The one call that comes from other
  // threads.
  virtual void Wake() = 0;
};

}  // namespace ce
