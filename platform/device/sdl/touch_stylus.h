// A touch screen as the stylus: the first finger down holds it, its moves drag it and its lift
// releases it, at the point of the window it touches; a second finger is ignored until the first
// lifts. A touch pad's fingers are its pointer's, not the stylus's. The mouse events SDL makes
// from a touch are left out, for the finger's own events give the stylus already.
#pragma once

#include <SDL.h>

#include <optional>

#include "device/backend.h"

namespace ce {

class TouchStylus {
 public:
  // The stylus where a finger event puts it: a press, a move or a release, at a point of the
  // window in its own units (it is width x height of them), as a mouse event gives it.
  struct Stroke {
    InputEvent::Kind kind;
    int x, y;
  };

  // Whether the event is a mouse event that SDL made from a touch.
  static bool MadeFromTouch(const SDL_Event& e);

  // The stroke of a finger event (SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP, whose point is
  // a fraction of the window's size); nothing for any finger but the one holding the stylus.
  std::optional<Stroke> Take(const SDL_TouchFingerEvent& e, int width, int height);

 private:
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
  };
  std::optional<Finger> holding_;  // the finger down on the stylus, if one is
};

}  // namespace ce
