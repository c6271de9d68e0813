// libFuzzer: a game played by the input. Its first two bytes choose the settings, every three
// after them make one event (see game_driver.h); the game's state is checked after each.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game_driver.h"

namespace {

std::filesystem::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = std::filesystem::temp_directory_path() / ("zorvat-game-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ::setenv("ZORVAT_HIVE", (folder / "registry.reg").c_str(), 1);
  ::setenv("ZORVAT_RUNTIME_DIR", (folder / "run").c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  zorvat_fuzz::Settings settings;
  settings.size = 10 + data[0] % 16;
  settings.timerMode = data[1] & 1;
  settings.timerLimit = (data[1] >> 1) % 6;
  settings.enableSound = (data[1] >> 4) & 1;
  zorvat_fuzz::GameDriver driver(folder / "registry.reg", settings);
  // Straight into a game.
  driver.Program().Tap(120, 150);
  for (size_t i = 2; i + 3 <= size; i += 3) {
    std::string wrong = driver.Apply({data[i], data[i + 1], data[i + 2]});
    if (!wrong.empty()) {
      std::fprintf(stderr, "game state wrong after event %zu: %s\n", (i - 2) / 3, wrong.c_str());
      std::abort();
    }
  }
  return 0;
}
