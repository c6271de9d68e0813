// Compares the pictures of the drawing program on the platform with those on our device:
//   conformance_compare <platform folder> <device folder> <known.txt> <table.md>
//                       [<difference folder>]
// Every case of the platform's folder is looked for in the device's; the table lists each
// case with its pixels compared and differing, and pictures of each difference (the two
// pictures and the device's with its differing pixels in red) go into the difference folder.
// The known differences list the cases that may still differ, each with the most pixels it may
// differ by and why. The mazes' listings must agree too. Exits with 1 when a case differs by
// more than it may, or anything is missing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device/png.h"
#include "gdi/surface.h"
#include "tests/conformance/verdict.h"

namespace fs = std::filesystem;

namespace {

std::optional<ce::gdi::Surface> ReadPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  if (!(in >> magic >> width >> height >> depth) || magic != "P6" || depth != 255 ||
      width <= 0 || height <= 0)
    return std::nullopt;
  in.get();
  ce::gdi::Surface surface(width, height);
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    if (!in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size())))
      return std::nullopt;
    for (int x = 0; x < width; ++x)
      surface.Row(y)[x] = uint32_t{row[3 * x]} << 16 | uint32_t{row[3 * x + 1]} << 8 |
                          row[3 * x + 2];
  }
  return surface;
}

struct Known {
  long long most;
  std::string why;
};

// Lines of "<case> <most pixels> <why>"; '#' starts a comment line.
std::map<std::string, Known> ReadKnown(const fs::path& path) {
  std::map<std::string, Known> known;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    Known k;
    if (!(fields >> name >> k.most)) continue;
    std::getline(fields >> std::ws, k.why);
    known[name] = k;
  }
  return known;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The group a case belongs to in the summary: its first word, and for lines the pen too.
std::string GroupOf(const std::string& name) {
  const size_t first = name.find('-');
  if (first == std::string::npos) return name;
  if (name.compare(0, first, "line") != 0) return name.substr(0, first);
  return name.substr(0, name.find('-', first + 1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::cerr << "usage: conformance_compare <platform> <device> <known.txt> <table.md> "
                 "[<differences>]\n";
    return 2;
  }
  const fs::path platform = argv[1], device = argv[2];
  const std::map<std::string, Known> known = ReadKnown(argv[3]);
  const std::optional<fs::path> differences =
      argc == 6 ? std::optional<fs::path>(argv[5]) : std::nullopt;
  if (differences) fs::create_directories(*differences);

  std::vector<std::string> cases;
  for (const auto& entry : fs::directory_iterator(platform))
    if (entry.path().extension() == ".ppm") cases.push_back(entry.path().stem().string());
  std::sort(cases.begin(), cases.end());

  bool agree = !cases.empty();
  std::ostringstream rows;  // of the cases that differ
  long long comparedAll = 0, differingAll = 0;
  int differingCases = 0;
  int casesAgreeing = 0;
  struct Group {
    int cases = 0, differingCases = 0;
    long long compared = 0, differing = 0;
  };
  std::map<std::string, Group> groups;
  for (const std::string& name : cases) {
    const auto theirs = ReadPpm(platform / (name + ".ppm"));
    const auto ours = ReadPpm(device / (name + ".ppm"));
    if (!theirs || !ours || theirs->width != ours->width || theirs->height != ours->height) {
      rows << "| " << name << " | missing or of another size | | **not expected** |\n";
      agree = false;
      continue;
    }
    ce::gdi::Surface marked = *ours;
    long long differing = 0;
    for (size_t i = 0; i < ours->pixels.size(); ++i) {
      if (ours->pixels[i] == theirs->pixels[i]) continue;
      ++differing;
      marked.pixels[i] = 0xFF0000;
    }
    const long long compared = static_cast<long long>(ours->pixels.size());
    comparedAll += compared;
    differingAll += differing;
    Group& group = groups[GroupOf(name)];
    ++group.cases;
    group.differingCases += differing != 0;
    group.compared += compared;
    group.differing += differing;
    const auto k = known.find(name);
    const bool allowed = k != known.end() && differing <= k->second.most;
    casesAgreeing += differing == 0 || allowed;
    if (differing != 0)
      rows << "| " << name << " | " << compared << " | " << differing << " | "
            << (k != known.end() ? k->second.why : "")
            << (!allowed ? " **more than known**" : "") << " |\n";
    if (differing != 0) {
      ++differingCases;
      agree = agree && allowed;
      if (differences) {
        ce::WritePng((*differences / (name + "-device.png")).string(), *ours, 4);
        ce::WritePng((*differences / (name + "-platform.png")).string(), *theirs, 4);
        ce::WritePng((*differences / (name + "-marked.png")).string(), marked, 4);
      }
    }
  }

  std::ostringstream table;
  if (rows.tellp() > 0)
    table << "The cases that differ, expected where a reason is given and it is not **more than "
             "known**:\n\n| case | pixels compared | pixels differing | why |\n|---|---:|---:|---|\n"
          << rows.str();
  else
    table << "No case differs.\n";
  const std::string theirMazes = ReadText(platform / "mazes.txt"),
                    ourMazes = ReadText(device / "mazes.txt");
  const bool mazesAgree = !theirMazes.empty() && theirMazes == ourMazes;
  table << "\nThe mazes' cells and the generator's first draws: "
        << (mazesAgree ? "the same on both" : "DIFFERENT") << ".\n";
  agree = agree && mazesAgree;

  std::ostringstream summary;
  summary << "| cases | pixels compared | pixels differing | cases differing |\n"
             "|---|---:|---:|---:|\n";
  for (const auto& [name, group] : groups)
    summary << "| " << name << " (" << group.cases << ") | " << group.compared << " | "
            << group.differing << " | " << group.differingCases << " |\n";
  summary << "| all (" << cases.size() << ") | " << comparedAll << " | " << differingAll << " | "
          << differingCases << " |\n";
  std::ofstream(argv[4]) << summary.str() << "\n" << table.str();
  std::cout << summary.str() << "\n" << table.str();
  // Each drawing is a case, and so are the mazes' cells with the generator's draws.
  const int passed = casesAgreeing + mazesAgree;
  PrintVerdict(std::cout, "conformance-drawing", passed,
               static_cast<int>(cases.size()) + 1 - passed + cases.empty());
  return agree ? 0 : 1;
}
