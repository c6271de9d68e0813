#include "game_state.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The bounds of the game's variables, set by tests/game_state.ld.
extern "C" char zorvat_game_state_start[];
extern "C" char zorvat_game_state_end[];

namespace zorvat {
namespace {

// A byte copy that AddressSanitizer does not check: the section holds the redzones between the
// game's variables as well as the variables.
__attribute__((no_sanitize("address"))) void CopyBytes(volatile char* to,
                                                       const volatile char* from, size_t n) {
  for (size_t i = 0; i < n; ++i) to[i] = from[i];
}

// The state as the program's image holds it at load. The game's variables are all constant
// initialised (it has no dynamic initialisation), so the copy made here, before main, is the one
// a new process starts with.
class LoadImage {
 public:
  LoadImage() : bytes_(static_cast<size_t>(zorvat_game_state_end - zorvat_game_state_start)) {
    if (bytes_.empty()) {  // the script's pattern no longer names the game's library
      std::fputs("game_state: no variables of the game's library were gathered\n", stderr);
      std::abort();
    }
    CopyBytes(bytes_.data(), zorvat_game_state_start, bytes_.size());
  }
  void Restore() const { CopyBytes(zorvat_game_state_start, bytes_.data(), bytes_.size()); }

 private:
  std::vector<char> bytes_;
};

const LoadImage& Image() {
  static const LoadImage image;
  return image;
}
[[maybe_unused]] const LoadImage& imageAtLoad = Image();

}  // namespace

void RestoreGameState() { Image().Restore(); }

}  // namespace zorvat
