// The anchor of the whole-program figures: a bare SDL2 program that does what the device's
// desktop backend does to show one frame and no more. It opens a window of the device's screen
// scaled by 2, shows one 240 x 320 frame through the same SDL calls (on X11 the window surface
// without OpenGL; the frame scaled into it, centred on black, and put on the display) and waits
// for events until it is closed. With ZORVAT_FIRST_FRAME set it reports, as the device does, the moment the
// frame is shown: "first frame <steady clock nanoseconds>" on standard error.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// The frame scaled by the largest whole number that fits the window's surface, centred on black.
void Show(SDL_Window* window, const std::vector<uint32_t>& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const int s = std::max(1, std::min(surface->w / kWidth, surface->h / kHeight));
  const int x0 = (surface->w - kWidth * s) / 2, y0 = (surface->h - kHeight * s) / 2;
  for (int y = 0; y < kHeight * s; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            (y0 + y) * surface->pitch) + x0;
    for (int x = 0; x < kWidth * s; ++x) row[x] = frame[(y / s) * kWidth + x / s];
  }
  SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 2;
  if (argc == 3 && std::strcmp(argv[1], "--scale") == 0) scale = std::atoi(argv[2]);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("Anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth * scale, kHeight * scale, SDL_WINDOW_SHOWN);
  if (window == nullptr) return 1;
  SDL_RegisterEvents(1);  // as the device does for its wake-up event

  // One frame: a grey screen with a lighter band, from memory like the device's screen.
  std::vector<uint32_t> frame(kWidth * kHeight, 0x00808080u);
  std::fill(frame.begin(), frame.begin() + kWidth * 26, 0x00303030u);
  Show(window, frame);
  if (std::getenv("ZORVAT_FIRST_FRAME") != nullptr) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "first frame %lld\n",
                 static_cast<long long>(std::chrono::nanoseconds(now).count()));
  }

  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      Show(window, frame);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
