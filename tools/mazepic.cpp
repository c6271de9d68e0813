// mazepic: draws a maze with the game's own code and writes the picture as a PNG file.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/png.h"
#include "gdi/inspect.h"
#include "maze_scene.h"

namespace {

constexpr const char* kUsage =
    "Usage: mazepic [OPTION]... --out FILE\n"
    "Generates a Zorvat maze from a seed, plays taps and drags on it and writes the maze\n"
    "window's off-screen picture, painted by the game's own code, as a PNG file.\n"
    "\n"
    "  --size N      cells a side, 10 to 25 (default 25)\n"
    "  --seed N      the tick count the generator hands to srand, 0 to 4294967295\n"
    "                (default 0); the same seed always gives the same maze\n"
    "  --tap X,Y     a stylus press at (X, Y)\n"
    "  --drag X,Y    a stylus move with the stylus held down, at (X, Y)\n"
    "                Points are maze window client pixels, 0 to 65535. Taps and drags are\n"
    "                played in the order given, after the maze has been painted. The maze\n"
    "                square is (6, H - W + 6) to (W - 6, H - 6).\n"
    "  --width W     width of the maze window, 40 to 4096 (default 240)\n"
    "  --height H    height of the maze window, W to 4096 (default W + 28: 268 for a\n"
    "                window 240 wide, as the game's maze window)\n"
    "  --scale N     write every pixel as an N x N block, 1 to 8 (default 1)\n"
    "  --out FILE    the PNG file to write\n"
    "  --help        show this text and exit\n"
    "\n"
    "Example: mazepic --size 25 --seed 1234 --tap 120,250 --drag 130,250 --out maze.png\n"
    "Exit status: 0 when the picture is written, 1 when it cannot be, 2 for bad options.\n";

struct Options {
  int size = 25;
  DWORD seed = 0;
  int width = zorvat::kMazeWindowWidth;
  int height = 0;  // 0: the width plus the band of the maze window's time display
  int scale = 1;
  std::vector<zorvat::Stroke> strokes;
  std::string out;
};

template <typename T>
std::optional<T> ParseNumber(std::string_view text, T low, T high) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<zorvat::Stroke> ParsePoint(zorvat::Stroke::Kind kind, std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto x = ParseNumber<int>(text.substr(0, comma), 0, 65535);
  auto y = ParseNumber<int>(text.substr(comma + 1), 0, 65535);
  if (!x || !y) return std::nullopt;
  return zorvat::Stroke{kind, *x, *y};
}

int BadOptions(const std::string& message) {
  std::fprintf(stderr, "mazepic: %s\nTry 'mazepic --help' for the options.\n", message.c_str());
  return 2;
}

// Reads the options into `options`. Returns the exit status to end with, or -1 to go on.
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Both "--name value" and "--name=value".
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const bool known = name == "--size" || name == "--seed" || name == "--tap" ||
                       name == "--drag" || name == "--width" || name == "--height" ||
                       name == "--scale" || name == "--out";
    if (!known) return BadOptions("unknown option '" + std::string(arg) + "'");
    if (!value) {
      if (i + 1 >= argc) return BadOptions("option '" + std::string(name) + "' needs a value");
      value = argv[++i];
    }
    const std::string shown = std::string(name) + " " + std::string(*value);

    if (name == "--size") {
      auto size = ParseNumber<int>(*value, 10, 25);
      if (!size) return BadOptions("bad '" + shown + "': the size is 10 to 25 cells");
      options.size = *size;
    } else if (name == "--seed") {
      auto seed = ParseNumber<DWORD>(*value, 0, 0xFFFFFFFFu);
      if (!seed) return BadOptions("bad '" + shown + "': the seed is 0 to 4294967295");
      options.seed = *seed;
    } else if (name == "--tap" || name == "--drag") {
      auto stroke = ParsePoint(
          name == "--tap" ? zorvat::Stroke::Kind::Tap : zorvat::Stroke::Kind::Drag, *value);
      if (!stroke) return BadOptions("bad '" + shown + "': a point is X,Y, each 0 to 65535");
      options.strokes.push_back(*stroke);
    } else if (name == "--width") {
      auto width = ParseNumber<int>(*value, 40, 4096);
      if (!width) return BadOptions("bad '" + shown + "': the width is 40 to 4096");
      options.width = *width;
    } else if (name == "--height") {
      auto height = ParseNumber<int>(*value, 40, 4096);
      if (!height) return BadOptions("bad '" + shown + "': the height is 40 to 4096");
      options.height = *height;
    } else if (name == "--scale") {
      auto scale = ParseNumber<int>(*value, 1, 8);
      if (!scale) return BadOptions("bad '" + shown + "': the scale is 1 to 8");
      options.scale = *scale;
    } else {
      if (value->empty()) return BadOptions("'--out' needs a file name");
      options.out = *value;
    }
  }
  if (options.out.empty()) return BadOptions("no output file: give '--out FILE'");
  if (options.height == 0)
    options.height = options.width + (zorvat::kMazeWindowHeight - zorvat::kMazeWindowWidth);
  // A window wider than it is high has no room for the square maze.
  if (options.height < options.width)
    return BadOptions("the height (" + std::to_string(options.height) +
                      ") must be at least the width (" + std::to_string(options.width) + ")");
  return -1;
}

bool WritePng(const zorvat::MazeScene& scene, int scale, const std::string& path) {
  std::optional<ce::gdi::Surface> picture = ce::gdi::CopyPixels(scene.Bitmap());
  return picture && ce::WritePng(path, *picture, scale);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = ParseOptions(argc, argv, options); status >= 0) return status;

  zorvat::MazeScene scene(options.width, options.height);
  scene.Generate(options.size, options.seed);
  scene.Paint();
  scene.Apply(options.strokes);

  errno = 0;
  if (!WritePng(scene, options.scale, options.out)) {
    std::fprintf(stderr, "mazepic: cannot write '%s': %s\n", options.out.c_str(),
                 errno != 0 ? std::strerror(errno) : "the PNG writer failed");
    return 1;
  }
  return 0;
}
