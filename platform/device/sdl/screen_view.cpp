#include "device/sdl/screen_view.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

// The screen's pixels are 0x00RRGGBB.
constexpr Uint32 kScreenFormat = SDL_PIXELFORMAT_RGB888;

// Whether pixels of the screen can be stored in the surface as they are.
bool TakesScreenPixels(const SDL_PixelFormat& f) {
  return f.BytesPerPixel == 4 && f.Rmask == 0xFF0000u && f.Gmask == 0x00FF00u &&
         f.Bmask == 0x0000FFu;
}

}  // namespace

void ScreenView::ChooseFramebuffer() {
  // X11 puts a window surface on the display through shared memory, only the rectangles asked
  // for; SDL would otherwise route it through OpenGL, which redraws and swaps the whole window.
  // Other drivers keep SDL's choice (some have no surface of their own), as does an
  // environment that names one.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

ScreenView::ScreenView(SDL_Window* window) : window_(window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
    image_ = XWindowImage::Open(info.info.x11.display, info.info.x11.window);
}

bool ScreenView::Ready() {
  bool fresh = false;
  return Target(fresh) != nullptr;
}

void ScreenView::OutputSize(int& width, int& height) const {
  // Before the first frame, the window's own size.
  if (drawn_ == nullptr) {
    SDL_GetWindowSize(window_, &width, &height);
    return;
  }
  width = drawnWidth_;
  height = drawnHeight_;
}

SDL_Rect ScreenView::Viewport() const {
  int w = 0, h = 0;
  OutputSize(w, h);
  const int s = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
  return SDL_Rect{(w - kScreenWidth * s) / 2, (h - kScreenHeight * s) / 2, kScreenWidth * s,
                  kScreenHeight * s};
}

SDL_Surface* ScreenView::ImageSurface() {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  const uint8_t* before = image_->Pixels();
  if (!image_->Ready(w, h)) {
    imageSurface_.reset();
    return nullptr;
  }
  if (!imageSurface_ || image_->Pixels() != before || imageSurface_->w != w ||
      imageSurface_->h != h)
    imageSurface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(image_->Pixels(), w, h, 32,
                                                           image_->Pitch(), kScreenFormat));
  return imageSurface_.get();
}

void ScreenView::Put(const SDL_Rect* part) {
  if (image_ && part)
    image_->Put(part->x, part->y, part->w, part->h);
  else if (image_)
    image_->Put(0, 0, image_->Width(), image_->Height());
  else if (part)
    SDL_UpdateWindowSurfaceRects(window_, part, 1);
  else
    SDL_UpdateWindowSurface(window_);
}

SDL_Surface* ScreenView::Target(bool& fresh) {
  SDL_Surface* target = image_ ? ImageSurface() : SDL_GetWindowSurface(window_);
  fresh = target != drawn_ || (target != nullptr &&
                               (target->w != drawnWidth_ || target->h != drawnHeight_));
  drawn_ = target;
  drawnWidth_ = target != nullptr ? target->w : 0;
  drawnHeight_ = target != nullptr ? target->h : 0;
  return target;
}

void ScreenView::Show(const gdi::Surface& screen, const Rect& changed) {
  const Rect part{std::max(changed.left, 0), std::max(changed.top, 0),
                  std::min(changed.right, kScreenWidth), std::min(changed.bottom, kScreenHeight)};
  screen_ = &screen;
  if (part.right <= part.left || part.bottom <= part.top) return;
  bool fresh = false;
  SDL_Surface* target = Target(fresh);
  if (target == nullptr) return;
  if (fresh) {
    DrawWhole(target);
    return;
  }
  const SDL_Rect drawn = Scale(target, part);
  Put(&drawn);
}

void ScreenView::Redraw() {
  bool fresh = false;
  if (SDL_Surface* target = Target(fresh)) DrawWhole(target);
}

void ScreenView::DrawWhole(SDL_Surface* target) {
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (screen_ != nullptr) Scale(target, Rect{0, 0, kScreenWidth, kScreenHeight});
  Put(nullptr);
}

SDL_Rect ScreenView::Scale(SDL_Surface* target, const Rect& part) {
  const SDL_Rect view = Viewport();
  const int s = view.w / kScreenWidth;
  const SDL_Rect out{view.x + part.left * s, view.y + part.top * s, (part.right - part.left) * s,
                     (part.bottom - part.top) * s};
  const bool direct = TakesScreenPixels(*target->format);
  const size_t bytes = static_cast<size_t>(out.w) * target->format->BytesPerPixel;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return out;
  auto* pixels = static_cast<Uint8*>(target->pixels);
  Uint8* dst = pixels + static_cast<ptrdiff_t>(out.y) * target->pitch +
               static_cast<ptrdiff_t>(out.x) * target->format->BytesPerPixel;
  row_.resize(static_cast<size_t>(out.w));
  for (int y = part.top; y < part.bottom; ++y) {
    // The first of the s rows this one becomes, each pixel s wide; the others are copies of it.
    uint32_t* scaled = direct ? reinterpret_cast<uint32_t*>(dst) : row_.data();
    const uint32_t* in = screen_->Row(y) + part.left;
    for (int x = 0; x < part.right - part.left; ++x)
      std::fill_n(scaled + static_cast<ptrdiff_t>(x) * s, s, in[x]);
    if (!direct)
      SDL_ConvertPixels(out.w, 1, kScreenFormat, scaled, out.w * 4,
                        target->format->format, dst, target->pitch);
    const Uint8* first = dst;
    dst += target->pitch;
    for (int copy = 1; copy < s; ++copy, dst += target->pitch) std::memcpy(dst, first, bytes);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return out;
}

}  // namespace ce
