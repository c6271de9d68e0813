#include "device/sdl/x_window_image.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <chrono>

// Xlib's interface for extensions: the converters of wire events.
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace ce {

namespace {

using Converter = Bool (*)(Display*, XEvent*, xEvent*);

// Xlib calls a converter with no data of the caller's: the state is the one display's.
struct Copying {
  Display* display = nullptr;
  int type = 0;  // the completion's event type
  Converter previous = nullptr;
  ShmSeg segment = 0;     // the image's
  bool inFlight = false;  // a put the server has not said it copied
};
Copying copying;

// The server's answer that it copied a put of the image: taken here, never queued.
Bool Copied(Display* display, XEvent* event, xEvent* wire) {
  if (!copying.previous(display, event, wire)) return False;
  if (reinterpret_cast<XShmCompletionEvent*>(event)->shmseg != copying.segment) return True;
  copying.inFlight = false;
  return False;
}

bool refused = false;  // by the server, while an attachment is tried
int Refuse(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

// Whether the window's pixels are the screen's (0x00RRGGBB), as its visual says (SDL gives a
// window of a DirectColor visual a colour map of straight ramps); the image says whether they
// take 32 bits in the program's byte order.
bool TakesScreenPixels(const XWindowAttributes& window) {
  const Visual* v = window.visual;
  return v != nullptr && (v->c_class == TrueColor || v->c_class == DirectColor) &&
         v->red_mask == 0xFF0000u && v->green_mask == 0x00FF00u && v->blue_mask == 0x0000FFu;
}

}  // namespace

struct XWindowImage::Shared {
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  bool attached = true;  // asked of the server, and not refused
  bool removed = false;  // the segment marked to go once the server lets it go
};

std::unique_ptr<XWindowImage> XWindowImage::Open(_XDisplay* display, unsigned long window) {
  if (copying.display != nullptr || !XShmQueryExtension(display)) return nullptr;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) ||
      !TakesScreenPixels(attributes))
    return nullptr;
  std::unique_ptr<XWindowImage> made(
      new XWindowImage(display, window, attributes.visual, attributes.depth));
  // A remote server (or one that may not map the program's memory) refuses the attachment:
  // tried once, with a round trip, at the start.
  if (!made->Make(attributes.width, attributes.height)) return nullptr;
  refused = false;
  XErrorHandler before = XSetErrorHandler(Refuse);
  XSync(display, False);
  XSetErrorHandler(before);
  if (refused) {
    made->shared_->attached = false;
    return nullptr;
  }
  // The server holds its own attachment now: the segment goes with the two, however the
  // program ends.
  shmctl(made->shared_->info.shmid, IPC_RMID, nullptr);
  made->shared_->removed = true;
  copying.display = display;
  copying.type = XShmGetEventBase(display) + ShmCompletion;
  copying.previous = XESetWireToEvent(display, copying.type, Copied);
  copying.segment = made->shared_->info.shmseg;
  return made;
}

XWindowImage::XWindowImage(_XDisplay* display, unsigned long window, void* visual, int depth)
    : display_(display), window_(window), visual_(visual), depth_(depth) {
  gc_ = XCreateGC(display_, window_, 0, nullptr);
}

XWindowImage::~XWindowImage() {
  if (copying.display == display_) WaitForCopy();
  Free();
  XFreeGC(display_, static_cast<GC>(gc_));
  if (copying.display == display_) {
    XESetWireToEvent(display_, copying.type, copying.previous);
    copying = Copying{};
  }
  XFlush(display_);
}

bool XWindowImage::Make(int width, int height) {
  auto shared = std::make_unique<Shared>();
  shared->image = XShmCreateImage(display_, static_cast<Visual*>(visual_), depth_, ZPixmap,
                                  nullptr, &shared->info, width, height);
  if (shared->image == nullptr) return false;
  if (shared->image->bits_per_pixel != 32 ||
      (shared->image->byte_order == LSBFirst) != (std::endian::native == std::endian::little)) {
    XDestroyImage(shared->image);
    return false;
  }
  const size_t bytes = static_cast<size_t>(shared->image->bytes_per_line) * height;
  shared->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* address = shared->info.shmid < 0 ? reinterpret_cast<void*>(-1)
                                         : shmat(shared->info.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    if (shared->info.shmid >= 0) shmctl(shared->info.shmid, IPC_RMID, nullptr);
    XDestroyImage(shared->image);
    return false;
  }
  shared->info.shmaddr = shared->image->data = static_cast<char*>(address);
  shared->info.readOnly = True;
  XShmAttach(display_, &shared->info);
  XFlush(display_);
  shared_ = std::move(shared);
  width_ = width;
  height_ = height;
  copying.segment = shared_->info.shmseg;
  return true;
}

void XWindowImage::Free() {
  if (!shared_) return;
  if (shared_->attached) {
    XShmDetach(display_, &shared_->info);
    XFlush(display_);
  }
  // The segment goes once the server, too, has let it go. One the server has not yet answered
  // for may not go before it has attached it (rare: an image made and freed unused).
  if (!shared_->removed) {
    if (shared_->attached) XSync(display_, False);
    shmctl(shared_->info.shmid, IPC_RMID, nullptr);
  }
  shmdt(shared_->info.shmaddr);
  shared_->image->data = nullptr;
  XDestroyImage(shared_->image);
  shared_.reset();
  width_ = height_ = 0;
}

bool XWindowImage::Ready(int width, int height) {
  WaitForCopy();
  if (shared_ && width == width_ && height == height_) return true;
  Free();
  return width > 0 && height > 0 && Make(width, height);
}

uint8_t* XWindowImage::Pixels() const {
  return shared_ ? reinterpret_cast<uint8_t*>(shared_->image->data) : nullptr;
}

int XWindowImage::Pitch() const { return shared_ ? shared_->image->bytes_per_line : 0; }

void XWindowImage::Put(int x, int y, int width, int height) {
  if (!shared_) return;
  // In flight before the request goes: Xlib reads what the server has sent while it writes,
  // and the answer may be converted before XFlush returns.
  copying.inFlight = true;
  XShmPutImage(display_, window_, static_cast<GC>(gc_), shared_->image, x, y, x, y,
               static_cast<unsigned>(width), static_cast<unsigned>(height), True);
  XFlush(display_);
}

void XWindowImage::WaitForCopy() {
  if (!copying.inFlight) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (copying.inFlight) {
    // Reads what the server has sent and converts it, event by event: the answer among it.
    // (XEventsQueued would read nothing while Xlib's queue holds an event.)
    LockDisplay(display_);
    _XEventsQueued(display_, QueuedAfterReading);
    UnlockDisplay(display_);
    if (!copying.inFlight) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      copying.inFlight = false;
      return;
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    ::poll(&connection, 1, static_cast<int>(left.count()));
  }
  // The server has attached the segment by its first answer: it is marked to go now, so that
  // it goes with the two however the program ends.
  if (shared_ && !shared_->removed) {
    shmctl(shared_->info.shmid, IPC_RMID, nullptr);
    shared_->removed = true;
  }
}

}  // namespace ce
