// The anchor of the whole-program figures: a bare SDL2 program that does what the device's
// desktop backend does to show one frame and no more. It opens a window of the device's screen
// scaled by 2, shows one 240 x 320 frame through the same SDL calls (a streaming texture updated
// from 32-bit pixels, cleared, copied to the centred viewport, presented) and waits for events
// until it is closed. With ZORVAT_FIRST_FRAME set it reports, as the device does, the moment the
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

void Render(SDL_Renderer* renderer, SDL_Texture* texture) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  const int s = std::max(1, std::min(w / kWidth, h / kHeight));
  const SDL_Rect dst{(w - kWidth * s) / 2, (h - kHeight * s) / 2, kWidth * s, kHeight * s};
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 2;
  if (argc == 3 && std::strcmp(argv[1], "--scale") == 0) scale = std::atoi(argv[2]);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Window* window = SDL_CreateWindow("Anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth * scale, kHeight * scale, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                      SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                  : nullptr;
  if (texture == nullptr) return 1;
  SDL_RegisterEvents(1);  // as the device does for its wake-up event

  // One frame: a grey screen with a lighter band, from memory like the device's screen.
  std::vector<uint32_t> frame(kWidth * kHeight, 0x00808080u);
  std::fill(frame.begin(), frame.begin() + kWidth * 26, 0x00303030u);
  const SDL_Rect all{0, 0, kWidth, kHeight};
  SDL_UpdateTexture(texture, &all, frame.data(), kWidth * static_cast<int>(sizeof(uint32_t)));
  Render(renderer, texture);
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
      Render(renderer, texture);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
