// The device's screen in an SDL window: scaled by the largest whole number that fits the
// window, centred on black, drawn into the window's surface. A frame scales only the rectangle
// that changed and puts only that part of the window on the display, so that it costs the same
// at every window size. On X11 the frame goes to the window as an image of the program's own
// (XWindowImage), without SDL's round trip at each frame; elsewhere, or where the X server
// cannot take that image, through SDL's window surface.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "device/backend.h"
#include "device/sdl/x_window_image.h"
#include "gdi/surface.h"

namespace ce {

class ScreenView {
 public:
  // Chooses how SDL puts window surfaces on the display; call before the window is made.
  static void ChooseFramebuffer();

  explicit ScreenView(SDL_Window* window);
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

  // Whether the window has a surface to draw into.
  bool Ready();

  // Where the screen lies in the window's surface, in its pixels.
  SDL_Rect Viewport() const;
  // The size of the window's surface in pixels.
  void OutputSize(int& width, int& height) const;

  // Shows the rectangle of the screen that changed.
  void Show(const gdi::Surface& screen, const Rect& changed);
  // Draws the whole window again: after it was resized, exposed or made full screen.
  void Redraw();

 private:
  // The window's surface, drawn whole again if it is not the one drawn last (SDL makes a new
  // one when the window's size changes); null when there is none.
  SDL_Surface* Target(bool& fresh);
  // The X image as a surface to draw into, at the window's size; null when it cannot be made.
  SDL_Surface* ImageSurface();
  // Puts this rectangle of the surface on the display; all of it for none.
  void Put(const SDL_Rect* part);
  // Scales the rectangle of the screen into the surface; returns the window's rectangle drawn.
  SDL_Rect Scale(SDL_Surface* target, const Rect& part);
  void DrawWhole(SDL_Surface* target);

  SDL_Window* window_;
  std::unique_ptr<XWindowImage> image_;  // on X11, where the server takes it
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  // The image's pixels lent to a surface; declared after the image, it goes first.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> imageSurface_;
  // The device's screen, shown where it lies: it changes only as the next frame is presented.
  const gdi::Surface* screen_ = nullptr;
  SDL_Surface* drawn_ = nullptr;  // the surface drawn last
  int drawnWidth_ = 0, drawnHeight_ = 0;
  std::vector<uint32_t> row_;  // one row of the screen, scaled
};

}  // namespace ce
