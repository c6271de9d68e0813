#include "device/web/web_backend.h"

#include <emscripten.h>

#include "device/web/web_audio.h"
#include "gdi/surface.h"

// The page side, in web_backend.js.
extern "C" {
void zorvat_web_start(int width, int height);
void zorvat_web_stop();
// Writes the oldest waiting event as kind, x, y, key, modifiers; false when none waits.
bool zorvat_web_take_event(int* event);
// Sets the program aside until an event or a wake arrives, or `timeout` milliseconds pass
// (none when negative).
void zorvat_web_wait(double timeout);
void zorvat_web_wake();
void zorvat_web_present(const uint32_t* pixels, int stride, int left, int top, int right,
                        int bottom);
void zorvat_web_raise();
double zorvat_web_local_time();
}

namespace ce {

namespace {

// web_backend.js numbers the kinds of event in this order.
using Kind = InputEvent::Kind;
static_assert(static_cast<int>(Kind::StylusDown) == 0 && static_cast<int>(Kind::StylusMove) == 1 &&
              static_cast<int>(Kind::StylusUp) == 2 && static_cast<int>(Kind::FocusGained) == 3 &&
              static_cast<int>(Kind::FocusLost) == 4 && static_cast<int>(Kind::Close) == 5 &&
              static_cast<int>(Kind::Wake) == 6 && static_cast<int>(Kind::Key) == 7);

class WebBackend final : public Backend {
 public:
  WebBackend() { zorvat_web_start(kScreenWidth, kScreenHeight); }
  ~WebBackend() override { zorvat_web_stop(); }
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // performance.now(), from the page's start.
  uint64_t Milliseconds() override { return static_cast<uint64_t>(emscripten_get_now()); }

  // Date's milliseconds moved by the local time zone's offset.
  uint64_t WallClockMilliseconds() override {
    return static_cast<uint64_t>(zorvat_web_local_time());
  }

  std::optional<InputEvent> WaitEvent(std::optional<uint64_t> deadline) override {
    for (;;) {
      int e[5];
      if (zorvat_web_take_event(e))
        return InputEvent{static_cast<Kind>(e[0]), e[1], e[2], e[3], e[4]};
      uint64_t now = Milliseconds();
      if (deadline && *deadline <= now) return std::nullopt;
      zorvat_web_wait(deadline ? static_cast<double>(*deadline - now) : -1.0);
    }
  }

  void Present(const gdi::Surface& screen, const Rect& changed) override {
    zorvat_web_present(screen.pixels.data(), screen.width, changed.left, changed.top,
                       changed.right, changed.bottom);
  }

  void Raise() override { zorvat_web_raise(); }

  bool Play(std::shared_ptr<const sound::Pcm> pcm, sound::Voice voice,
            const std::string& /*what*/) override {
    return audio_.Play(std::move(pcm), voice);
  }

  void Wake() override { zorvat_web_wake(); }

 private:
  WebAudio audio_;
};

}  // namespace

std::unique_ptr<Backend> CreateWebBackend() { return std::make_unique<WebBackend>(); }

}  // namespace ce
