/*
 * Puts converters of its own in front of Xlib's for moves, presses and releases. Each first calls
 * the one it replaced, then returns False when the event is to stay out of Xlib's queue. They
 * share one state, filled by the constructor and cleared by the destructor once the earlier
 * converters are back.
 */
#include "device/sdl/x_input_thinning.h"

// Xlib's interface for extensions: the converters of wire events and the event queue.
#include <X11/Xlibint.h>

namespace ce {

namespace {

using Converter = Bool (*)(Display*, XEvent*, xEvent*);

// Xlib calls a converter with no data of the caller's: the state is the one display's.
struct Thinning {
  Display* display = nullptr;
  Converter motion = nullptr, press = nullptr, release = nullptr;
  unsigned dropped = 0;  // the buttons whose press was dropped, until their release
};
Thinning thinning;

Bool ThinMotion(Display* display, XEvent* event, xEvent* wire) {
  if (!thinning.motion(display, event, wire)) return False;
  if (thinning.dropped != 0) return False;
  _XQEvent* last = display->tail;
  // The state must match too, so a move made under other buttons or modifiers keeps its own event.
  if (display->qlen >= XInputThinning::kBacklog && last != nullptr &&
      last->event.type == MotionNotify &&
      last->event.xmotion.window == event->xmotion.window &&
      last->event.xmotion.state == event->xmotion.state) {
    const unsigned long serial = last->event.xany.serial;
    last->event = *event;
    last->event.xany.serial = serial;
    return False;
  }
  return True;
}

Bool ThinButton(Display* display, XEvent* event, xEvent* wire) {
  // The top bit of the wire type marks a sent event: 0x84 masks to 4, ButtonPress.
  const bool press = (wire->u.u.type & 0x7F) == ButtonPress;
  if (!(press ? thinning.press : thinning.release)(display, event, wire)) return False;
  const unsigned bit = 1u << (event->xbutton.button & 31);
  // While one dropped button is still down, further presses are dropped even if the queue has
  // drained.
  if (press && (thinning.dropped != 0 || display->qlen >= XInputThinning::kMostQueued)) {
    thinning.dropped |= bit;
    return False;
  }
  // A release whose press was queued passes however long the queue is, so no button stays down for
  // the program.
  if (!press && (thinning.dropped & bit) != 0) {
    thinning.dropped &= ~bit;
    return False;
  }
  return True;
}

}  // namespace

XInputThinning::XInputThinning(_XDisplay* display) {
  if (thinning.display != nullptr) return;
  thinning.display = display;
  thinning.motion = XESetWireToEvent(display, MotionNotify, ThinMotion);
  thinning.press = XESetWireToEvent(display, ButtonPress, ThinButton);
  thinning.release = XESetWireToEvent(display, ButtonRelease, ThinButton);
}

XInputThinning::~XInputThinning() {
  if (thinning.display == nullptr) return;
  XESetWireToEvent(thinning.display, MotionNotify, thinning.motion);
  XESetWireToEvent(thinning.display, ButtonPress, thinning.press);
  XESetWireToEvent(thinning.display, ButtonRelease, thinning.release);
  thinning = Thinning{};
}

}  // namespace ce
