// Compares what the text program drew and measured on the platform with what it did on our
// device:
//   conformance_compare_text <platform folder> <device folder> <known.txt> <table.md>
//                            [<difference folder>]
// Every case is compared pixel for pixel and value for value. The table counts, by kind of
// case, the pixels and the values compared and differing, and each measure (advances, extents,
// DrawTextW's results) apart; the difference folder gets, for each differing case, the two
// pictures, the device's with its differing pixels in red, and a note of the calls and the two
// sets of values. The known differences list the cases that may differ, with the most pixels
// they may differ by, whether their values may differ, and why. Exits with 1 when a case
// differs by more than it may, or anything is missing.
#include <fnmatch.h>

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

#include "tests/conformance/verdict.h"
#include "device/png.h"
#include "gdi/surface.h"

namespace fs = std::filesystem;

namespace {

// Pictures in the program's order, by name.
std::map<std::string, ce::gdi::Surface> ReadPictures(const fs::path& path) {
  std::map<std::string, ce::gdi::Surface> pictures;
  std::ifstream in(path, std::ios::binary);
  std::string name;
  int width = 0, height = 0;
  while (in >> name >> width >> height) {
    in.get();
    if (width <= 0 || height <= 0) break;
    ce::gdi::Surface surface(width, height);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
      if (!in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size())))
        return pictures;
      for (int x = 0; x < width; ++x)
        surface.Row(y)[x] = uint32_t{row[3 * x]} << 16 | uint32_t{row[3 * x + 1]} << 8 |
                            row[3 * x + 2];
    }
    pictures.emplace(name, std::move(surface));
  }
  return pictures;
}

// Lines of "<case> <rest>", by case.
std::map<std::string, std::string> ReadLines(const fs::path& path) {
  std::map<std::string, std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    lines[line.substr(0, space)] = line.substr(space + 1);
  }
  return lines;
}

// A case's values: "key=value" words.
std::map<std::string, std::string> Fields(const std::string& values) {
  std::map<std::string, std::string> fields;
  std::istringstream in(values);
  for (std::string word; in >> word;) {
    const size_t eq = word.find('=');
    if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return fields;
}

std::vector<std::string> Split(const std::string& list, char by) {
  std::vector<std::string> items;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, by);) items.push_back(item);
  return items;
}

struct Known {
  std::string pattern;  // a case's name, '*' standing for any run of characters
  long long most;       // the most pixels such a case may differ by
  bool values;          // whether its values may differ
  std::string why;
  int matched = 0;
};

// Lines of "<case pattern> <most pixels> <values|same> <why>"; '#' starts a comment line.
std::vector<Known> ReadKnown(const fs::path& path) {
  std::vector<Known> known;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Known k;
    std::string values;
    if (!(fields >> k.pattern >> k.most >> values)) continue;
    k.values = values == "values";
    std::getline(fields >> std::ws, k.why);
    known.push_back(k);
  }
  return known;
}

Known* Find(std::vector<Known>& known, const std::string& name) {
  for (Known& k : known)
    if (fnmatch(k.pattern.c_str(), name.c_str(), 0) == 0) return &k;
  return nullptr;
}

// The kind of a case: its name's first word, and for charts the request's kind too.
std::string KindOf(const std::string& name) {
  const size_t first = name.find('-');
  if (first == std::string::npos) return name;
  if (name.compare(0, first, "chart") != 0) return name.substr(0, first);
  const size_t second = name.find('-', first + 1);
  std::string kind = name.substr(0, second);
  while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back()))) kind.pop_back();
  return kind;
}

struct Tally {
  int cases = 0, differingCases = 0, differingValues = 0;
  long long compared = 0, differing = 0;
};

struct Measure {
  long long compared = 0, differing = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::cerr << "usage: conformance_compare_text <platform> <device> <known.txt> <table.md> "
                 "[<differences>]\n";
    return 2;
  }
  const fs::path platform = argv[1], device = argv[2];
  std::vector<Known> known = ReadKnown(argv[3]);
  const std::optional<fs::path> differences =
      argc == 6 ? std::optional<fs::path>(argv[5]) : std::nullopt;
  if (differences) fs::create_directories(*differences);

  const auto theirPictures = ReadPictures(platform / "pictures.bin");
  const auto ourPictures = ReadPictures(device / "pictures.bin");
  const auto theirValues = ReadLines(platform / "values.txt");
  const auto ourValues = ReadLines(device / "values.txt");
  const auto calls = ReadLines(platform / "calls.txt");

  bool agree = !theirPictures.empty();
  int failed = theirPictures.empty();
  std::ostringstream table;
  table << "The cases that differ:\n\n"
           "| case | pixels | values | why |\n|---|---:|---|---|\n";
  std::map<std::string, Tally> kinds;
  std::map<std::string, Measure> measures;
  Tally all;
  for (const auto& [name, theirs] : theirPictures) {
    const auto ours = ourPictures.find(name);
    if (ours == ourPictures.end() || ours->second.width != theirs.width ||
        ours->second.height != theirs.height) {
      table << "| " << name << " | missing or of another size | | |\n";
      agree = false;
      ++failed;
      continue;
    }
    ce::gdi::Surface marked = ours->second;
    long long differing = 0;
    for (size_t i = 0; i < theirs.pixels.size(); ++i) {
      if (ours->second.pixels[i] == theirs.pixels[i]) continue;
      ++differing;
      marked.pixels[i] = 0xFF0000;
    }
    const std::string theirLine = theirValues.count(name) ? theirValues.at(name) : "";
    const std::string ourLine = ourValues.count(name) ? ourValues.at(name) : "";
    const auto theirFields = Fields(theirLine), ourFields = Fields(ourLine);
    for (const auto& [key, value] : theirFields) {
      const auto it = ourFields.find(key);
      const std::string mine = it != ourFields.end() ? it->second : "";
      if (key == "advances") {  // one measure a character
        const auto a = Split(value, ','), b = Split(mine, ',');
        for (size_t i = 0; i < a.size(); ++i) {
          ++measures[key].compared;
          measures[key].differing += i >= b.size() || a[i] != b[i];
        }
      } else {
        ++measures[key].compared;
        measures[key].differing += value != mine;
      }
    }
    const bool valuesDiffer = theirLine.empty() || theirLine != ourLine;
    Tally& kind = kinds[KindOf(name)];
    for (Tally* t : {&kind, &all}) {
      ++t->cases;
      t->compared += static_cast<long long>(theirs.pixels.size());
      t->differing += differing;
      t->differingCases += differing != 0 || valuesDiffer;
      t->differingValues += valuesDiffer;
    }
    if (differing == 0 && !valuesDiffer) continue;
    Known* k = Find(known, name);
    const bool allowed = k != nullptr && differing <= k->most && (!valuesDiffer || k->values);
    if (k != nullptr) ++k->matched;
    agree = agree && allowed;
    failed += !allowed;
    table << "| " << name << " | " << differing << " | " << (valuesDiffer ? "differ" : "same")
          << " | " << (k != nullptr ? k->why : "") << (!allowed ? " **more than known**" : "")
          << " |\n";
    if (differences) {
      ce::WritePng((*differences / (name + "-device.png")).string(), ours->second, 3);
      ce::WritePng((*differences / (name + "-platform.png")).string(), theirs, 3);
      ce::WritePng((*differences / (name + "-marked.png")).string(), marked, 3);
      std::ofstream note(*differences / (name + ".txt"));
      note << "calls:    " << (calls.count(name) ? calls.at(name) : "") << "\n"
           << "platform: " << theirLine << "\n"
           << "device:   " << ourLine << "\n";
    }
  }

  std::ostringstream summary;
  summary << "| cases | pixels compared | pixels differing | cases differing | values differing |\n"
             "|---|---:|---:|---:|---:|\n";
  for (const auto& [name, t] : kinds)
    summary << "| " << name << " (" << t.cases << ") | " << t.compared << " | " << t.differing
            << " | " << t.differingCases << " | " << t.differingValues << " |\n";
  summary << "| all (" << all.cases << ") | " << all.compared << " | " << all.differing << " | "
          << all.differingCases << " | " << all.differingValues << " |\n\n"
          << "| measure | compared | differing |\n|---|---:|---:|\n";
  for (const auto& [key, m] : measures)
    summary << "| " << key << " | " << m.compared << " | " << m.differing << " |\n";
  std::ostringstream listed;
  for (const Known& k : known)
    listed << "| " << k.pattern << " | " << k.matched << " | " << k.why << " |\n";
  const std::string report = summary.str() + "\n" + table.str() +
                             (known.empty() ? "" : "\nThe known differences and the cases each "
                                                   "matched:\n\n| cases | matched | why |\n"
                                                   "|---|---:|---|\n" + listed.str());
  std::ofstream(argv[4]) << report;
  std::cout << summary.str();
  if (!agree) std::cout << "\n" << table.str();
  PrintVerdict(std::cout, "conformance-text", static_cast<int>(theirPictures.size()) - failed +
                                                  theirPictures.empty(), failed);
  return agree ? 0 : 1;
}
