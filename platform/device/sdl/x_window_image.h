// An image of an X11 window's size in memory shared with the X server, put into the window
// without a round trip: each put asks the server to say when it has copied the image
// (ShmCompletion), and the image is written again only after that, so one frame at most is in
// flight. While the program waits, it reads the events ahead of that answer through Xlib's
// converters (and XInputThinning) one by one, where a round trip (XSync) would first take
// every event the server holds for the program into the connection's own queue, unthinned.
//
// Only for windows whose pixels are the screen's as they are (32 bits, 0x00RRGGBB) on a server
// that shares memory with the program; Open says null otherwise. Xlib's converters of wire
// events are per display and event type: one object per display.
#pragma once

#include <cstdint>
#include <memory>

struct _XDisplay;

namespace ce {

class XWindowImage {
 public:
  // The image for the window (an X window id); null when the server or the window cannot take
  // one (no shared memory, a remote server, a window of other pixels).
  static std::unique_ptr<XWindowImage> Open(_XDisplay* display, unsigned long window);
  ~XWindowImage();
  XWindowImage(const XWindowImage&) = delete;
  XWindowImage& operator=(const XWindowImage&) = delete;

  // Makes the image ready to be drawn into at this size (made again when the size differs):
  // waits until the server has copied the frame in flight out of it. False when it cannot be
  // made.
  bool Ready(int width, int height);
  uint8_t* Pixels() const;
  int Pitch() const;
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Puts this rectangle of the image into the same place of the window.
  void Put(int x, int y, int width, int height);

 private:
  XWindowImage(_XDisplay* display, unsigned long window, void* visual, int depth);
  bool Make(int width, int height);
  void Free();
  // Until the server has copied the last put out of the image (a second at most: a window
  // destroyed under it answers nothing).
  void WaitForCopy();

  _XDisplay* display_;
  unsigned long window_;
  void* visual_;  // the window's Visual
  int depth_;
  void* gc_ = nullptr;
  struct Shared;
  std::unique_ptr<Shared> shared_;  // the image and its segment, while there is one
  int width_ = 0, height_ = 0;
};

}  // namespace ce
