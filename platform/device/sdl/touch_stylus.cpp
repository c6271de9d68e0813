/*
 * Turns SDL's finger events into stylus strokes around one piece of state, the finger that holds
 * the stylus: a press sets it, moves and lifts must match it by touch device and finger, and its
 * lift clears it.
 */
#include "device/sdl/touch_stylus.h"

#include <algorithm>

namespace ce {

namespace {

// A fraction of a side of the window as a point on it, as SDL puts the mouse of a touch.
int Along(float fraction, int side) {
  // A fraction of 1.0 would land one past the last point: on a side of 480 it gives 480, clamped
  // to 479. The inner max keeps the upper bound from falling below 0 when the side is 0.
  return std::clamp(static_cast<int>(fraction * static_cast<float>(side)), 0,
                    std::max(side - 1, 0));
}

bool OnTouchPad(SDL_TouchID touch) {
  SDL_TouchDeviceType type = SDL_GetTouchDeviceType(touch);
  return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

}  // namespace

bool TouchStylus::MadeFromTouch(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.which == SDL_TOUCH_MOUSEID;
    case SDL_MOUSEMOTION:
      return e.motion.which == SDL_TOUCH_MOUSEID;
    default:
      return false;
  }
}

std::optional<TouchStylus::Stroke> TouchStylus::Take(const SDL_TouchFingerEvent& e, int width,
                                                     int height) {
  const bool holder =
      holding_ && holding_->touch == e.touchId && holding_->finger == e.fingerId;
  Stroke stroke{InputEvent::Kind::StylusMove, Along(e.x, width), Along(e.y, height)};
  switch (e.type) {
    case SDL_FINGERDOWN:
      // The holder stays as it is, so the refused finger's later moves and lift fail the match
      // too.
      if (holding_ || OnTouchPad(e.touchId)) return std::nullopt;
      holding_ = Finger{e.touchId, e.fingerId};
      stroke.kind = InputEvent::Kind::StylusDown;
      return stroke;
    case SDL_FINGERMOTION:
      if (!holder) return std::nullopt;
      return stroke;
    case SDL_FINGERUP:
      if (!holder) return std::nullopt;
      holding_.reset();
      stroke.kind = InputEvent::Kind::StylusUp;
      return stroke;
    default:
      return std::nullopt;
  }
}

}  // namespace ce
