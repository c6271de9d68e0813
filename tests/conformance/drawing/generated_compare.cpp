// Compares the generated cases of the drawing program on the platform with ours:
//   conformance_compare_generated <platform folder> <device folder> <known.txt> <table.md>
//                                 [<difference folder>]
// Both folders hold generated.bin and generated.txt (see generated.h). A case differs when a
// pixel of its canvas or a line of its listing (the calls and what they returned) differs. The
// table counts the cases, pixels and values by kind of case; each differing case is written
// into the difference folder as the two pictures, the device's with its differing pixels in
// red, and a listing of its calls on both (the first 100 cases that differ). The known
// differences file's lines "generated <text> <most cases> <why>" excuse up to that many cases
// whose listing holds the text (no space in it); every other differing case fails the
// comparison (exit status 1).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "device/png.h"
#include "gdi/surface.h"
#include "tests/conformance/verdict.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 48, kHeight = 40, kMostWritten = 100;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Listing {
  std::string header;
  std::vector<std::string> kinds, calls;  // by case
};

// "case <n> <kind>" opens each case; the lines after it, up to the next, are its calls.
Listing ParseListing(const std::string& text) {
  Listing listing;
  std::istringstream in(text);
  std::string line;
  std::getline(in, listing.header);
  while (std::getline(in, line)) {
    if (line.compare(0, 5, "case ") == 0) {
      std::istringstream fields(line.substr(5));
      int n;
      std::string kind;
      fields >> n >> kind;
      listing.kinds.push_back(kind);
      listing.calls.emplace_back();
    } else if (!listing.calls.empty()) {
      listing.calls.back() += line + "\n";
    }
  }
  return listing;
}

struct Known {
  std::string text, why;
  int most = 0, used = 0;
};

std::vector<Known> ReadKnown(const fs::path& path) {
  std::vector<Known> known;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word;
    Known k;
    if (!(fields >> word) || word != "generated" || !(fields >> k.text >> k.most)) continue;
    std::getline(fields >> std::ws, k.why);
    known.push_back(k);
  }
  return known;
}

ce::gdi::Surface CanvasOf(const std::string& bytes, size_t index) {
  ce::gdi::Surface surface(kWidth, kHeight);
  const size_t base = index * kWidth * kHeight * 3;
  for (size_t i = 0; i < surface.pixels.size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + base + 3 * i);
    surface.pixels[i] = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  return surface;
}

// Both listings, the lines that differ marked with "!".
std::string SideBySide(const std::string& theirs, const std::string& ours) {
  std::istringstream a(theirs), b(ours);
  std::string out = "platform:\n", la, lb;
  std::vector<std::string> oursLines;
  while (std::getline(b, lb)) oursLines.push_back(lb);
  size_t i = 0;
  while (std::getline(a, la)) {
    const bool same = i < oursLines.size() && oursLines[i] == la;
    out += (same ? "  " : "! ") + la + "\n";
    ++i;
  }
  out += "device:\n";
  for (const std::string& line : oursLines) out += "  " + line + "\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::cerr << "usage: conformance_compare_generated <platform> <device> <known.txt> "
                 "<table.md> [<differences>]\n";
    return 2;
  }
  const fs::path platform = argv[1], device = argv[2];
  std::vector<Known> known = ReadKnown(argv[3]);
  const Listing theirs = ParseListing(ReadText(platform / "generated.txt"));
  const Listing ours = ParseListing(ReadText(device / "generated.txt"));
  const std::string theirPixels = ReadText(platform / "generated.bin"),
                    ourPixels = ReadText(device / "generated.bin");
  const size_t cases = theirs.calls.size();
  const size_t bytes = cases * kWidth * kHeight * 3;
  if (cases == 0 || theirs.header != ours.header || ours.calls.size() != cases ||
      theirPixels.size() != bytes || ourPixels.size() != bytes) {
    std::cerr << "conformance_compare_generated: the generated cases are missing or not the "
                 "same on both sides\n";
    return 1;
  }
  if (argc == 6) fs::create_directories(argv[5]);

  struct Group {
    int cases = 0, differingCases = 0, valueCases = 0, excused = 0;
    long long differing = 0;
  };
  std::map<std::string, Group> groups;
  Group all;
  std::ostringstream table;
  table << "The generated cases that differ:\n\n"
           "| case | kind | pixels differing | values differ | excused by |\n"
           "|---:|---|---:|---|---|\n";
  bool agree = true;
  int written = 0;
  for (size_t n = 0; n < cases; ++n) {
    const ce::gdi::Surface a = CanvasOf(theirPixels, n), b = CanvasOf(ourPixels, n);
    ce::gdi::Surface marked = b;
    long long differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
      if (a.pixels[i] != b.pixels[i]) {
        ++differing;
        marked.pixels[i] = 0xFF0000;
      }
    const bool values = theirs.calls[n] != ours.calls[n] || theirs.kinds[n] != ours.kinds[n];
    Group& group = groups[theirs.kinds[n]];
    for (Group* g : {&group, &all}) {
      ++g->cases;
      g->differing += differing;
      g->differingCases += differing != 0 || values;
      g->valueCases += values;
    }
    if (differing == 0 && !values) continue;
    std::string excuse;
    for (Known& k : known)
      if (theirs.calls[n].find(k.text) != std::string::npos && k.used < k.most) {
        ++k.used;
        excuse = k.text;
        break;
      }
    if (!excuse.empty()) {
      ++group.excused;
      ++all.excused;
    }
    agree = agree && !excuse.empty();
    table << "| " << n << " | " << theirs.kinds[n] << " | " << differing << " | "
          << (values ? "yes" : "") << " | " << excuse << " |\n";
    if (argc == 6 && written < kMostWritten) {
      ++written;
      const fs::path base = fs::path(argv[5]) / ("generated-" + std::to_string(n));
      ce::WritePng(base.string() + "-platform.png", a, 4);
      ce::WritePng(base.string() + "-device.png", b, 4);
      ce::WritePng(base.string() + "-marked.png", marked, 4);
      std::ofstream(base.string() + ".txt")
          << theirs.header << "\ncase " << n << " " << theirs.kinds[n] << "\n"
          << SideBySide(theirs.calls[n], ours.calls[n]);
    }
  }
  std::ostringstream summary;
  summary << "Generated cases (" << theirs.header << "):\n\n"
          << "| kind | cases | cases differing | pixels differing | values differing | "
             "excused |\n|---|---:|---:|---:|---:|---:|\n";
  auto row = [&](const std::string& name, const Group& g) {
    summary << "| " << name << " | " << g.cases << " | " << g.differingCases << " | "
            << g.differing << " | " << g.valueCases << " | " << g.excused << " |\n";
  };
  for (const auto& [name, group] : groups) row(name, group);
  row("all", all);
  std::ofstream(argv[4]) << summary.str() << "\n" << table.str();
  std::cout << summary.str();
  if (!agree) std::cout << "\n" << table.str();
  const int failed = all.differingCases - all.excused;
  PrintVerdict(std::cout, "conformance-generated", all.cases - failed, failed);
  return agree ? 0 : 1;
}
