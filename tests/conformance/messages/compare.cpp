// Compares the message records of the message program on the platform and on our device:
//   conformance_compare_messages <platform record> <device record> <known.txt> <table.md>
// Per sequence, the messages the game handles (and the program's own notes) are compared in
// order; the other messages are counted, and those one side sends and the other does not are
// listed. The known differences give, per sequence, how many of the compared lines may differ
// and why, and per message that the platform sends and our device leaves out, why that does not
// matter to the game; a class accounts for every sequence whose first differing line (on either
// side) matches its pattern, and the table says how many it accounted for. Exits with 1 when a
// sequence differs by more than it may and no class accounts for it, or the platform sends a
// message not accounted for.
#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/conformance/verdict.h"

namespace {

// The messages the game's window and dialog procedures handle, and its loop's WM_QUIT.
const std::set<std::string> kGameHandles = {
    "WM_CREATE",      "WM_DESTROY",   "WM_PAINT",     "WM_ERASEBKGND", "WM_ACTIVATE",
    "WM_COMMAND",     "WM_DRAWITEM",  "WM_HSCROLL",   "WM_INITDIALOG", "WM_LBUTTONDOWN",
    "WM_LBUTTONUP",   "WM_MOUSEMOVE", "WM_NOTIFY",    "WM_TIMER",      "WM_QUIT"};

struct Line {
  std::string sequence, window, message, text;
};

std::vector<Line> Read(const std::string& path) {
  std::vector<Line> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    Line line;
    if (!(fields >> line.sequence >> line.window >> line.message)) continue;
    line.text = text;
    lines.push_back(line);
  }
  return lines;
}

bool Compared(const Line& line) {
  return line.window == "program" || kGameHandles.count(line.message) != 0 ||
         line.message.rfind("WM_USER", 0) == 0;
}

// The lines of `a` and of `b` outside their longest common subsequence.
std::pair<std::vector<std::string>, std::vector<std::string>> Apart(
    const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                  : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<std::string> onlyA, onlyB;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j]) {
      ++i, ++j;
    } else if (common[i + 1][j] >= common[i][j + 1]) {
      onlyA.push_back(a[i++]);
    } else {
      onlyB.push_back(b[j++]);
    }
  }
  for (; i < a.size(); ++i) onlyA.push_back(a[i]);
  for (; j < b.size(); ++j) onlyB.push_back(b[j]);
  return {onlyA, onlyB};
}

// A class of differences: the sequences whose first differing line, on either side, matches
// `pattern` differ from there on for one reason.
struct Class {
  std::string name, text, why;
  std::regex pattern;
  int excused = 0;  // the sequences it accounts for in this comparison
};

struct Known {
  std::map<std::string, std::pair<int, std::string>> sequences;  // most differing, why
  std::map<std::string, std::string> messages;                    // why
  std::vector<Class> classes;
};

// Lines "sequence <name> <most> <why>", "message <name> <why>" and
// "class <name> \"<pattern>\" <why>"; '#' starts a comment.
Known ReadKnown(const std::string& path) {
  Known known;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    std::string kind, name, why;
    fields >> kind >> name;
    if (kind == "sequence") {
      int most = 0;
      fields >> most;
      std::getline(fields >> std::ws, why);
      known.sequences[name] = {most, why};
    } else if (kind == "message") {
      std::getline(fields >> std::ws, why);
      known.messages[name] = why;
    } else if (kind == "class") {
      Class c;
      c.name = name;
      fields >> std::quoted(c.text);
      std::getline(fields >> std::ws, c.why);
      c.pattern = std::regex(c.text);
      known.classes.push_back(std::move(c));
    }
  }
  return known;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: conformance_compare_messages <platform> <device> <known.txt> "
                 "<table.md>\n";
    return 2;
  }
  const std::vector<Line> theirs = Read(argv[1]), ours = Read(argv[2]);
  Known known = ReadKnown(argv[3]);
  std::vector<std::string> sequences;
  for (const Line& line : theirs)
    if (std::find(sequences.begin(), sequences.end(), line.sequence) == sequences.end())
      sequences.push_back(line.sequence);

  bool agree = !sequences.empty();
  int sequencesAgreeing = 0;
  std::ostringstream table, details;
  table << "| sequence | lines compared (platform, device) | lines differing | why |\n"
           "|---|---:|---:|---|\n";
  std::map<std::string, std::map<std::string, std::pair<int, int>>> counts;  // message: seq
  for (const std::string& sequence : sequences) {
    std::vector<std::string> a, b;
    for (const Line& line : theirs)
      if (line.sequence == sequence) {
        if (Compared(line)) a.push_back(line.text);
        else ++counts[line.message][sequence].first;
      }
    for (const Line& line : ours)
      if (line.sequence == sequence) {
        if (Compared(line)) b.push_back(line.text);
        else ++counts[line.message][sequence].second;
      }
    const auto [onlyTheirs, onlyOurs] = Apart(a, b);
    const int differing = static_cast<int>(onlyTheirs.size() + onlyOurs.size());
    const auto k = known.sequences.find(sequence);
    bool allowed = differing == 0 || (k != known.sequences.end() && differing <= k->second.first);
    std::string why = differing != 0 && k != known.sequences.end() ? k->second.second : "";
    // Else a class may account for the sequence, by the first line where the two part.
    if (!allowed)
      for (Class& c : known.classes) {
        auto matches = [&](const std::vector<std::string>& lines) {
          return !lines.empty() && std::regex_search(lines.front(), c.pattern);
        };
        if (matches(onlyTheirs) || matches(onlyOurs)) {
          allowed = true;
          ++c.excused;
          why = "class " + c.name;
          break;
        }
      }
    agree = agree && allowed;
    sequencesAgreeing += allowed;
    table << "| " << sequence << " | " << a.size() << ", " << b.size() << " | " << differing
          << " | " << why << (allowed ? "" : " **not accounted for**") << " |\n";
    if (differing != 0) {
      details << "\n`" << sequence << "`" << (allowed ? "" : " (**not accounted for**)")
              << ", only on the platform:\n\n";
      for (const std::string& line : onlyTheirs) details << "    " << line << "\n";
      details << "\nonly on our device:\n\n";
      for (const std::string& line : onlyOurs) details << "    " << line << "\n";
    }
  }

  bool othersAccounted = true;
  std::ostringstream others;
  others << "| message | sequences (platform, device) | why it does not matter to the game |\n"
            "|---|---|---|\n";
  for (const auto& [message, bySequence] : counts) {
    std::ostringstream where;
    bool leftOut = false;
    for (const auto& [sequence, n] : bySequence) {
      where << (where.tellp() > 0 ? ", " : "") << sequence << " " << n.first << "/" << n.second;
      leftOut = leftOut || n.first > n.second;
    }
    const auto k = known.messages.find(message);
    if (leftOut && k == known.messages.end()) othersAccounted = false;
    others << "| " << message << " | " << where.str() << " | "
           << (k != known.messages.end() ? k->second
                                         : leftOut ? "**not accounted for**" : "")
           << " |\n";
  }

  agree = agree && othersAccounted;

  // The lines apart follow the tables that give the reasons for them, ahead of the verdict.
  std::ostringstream report;
  report << "The messages the game handles, in order:\n\n" << table.str();
  if (!known.classes.empty()) {
    report << "\nThe classes of differences, by the first line where a sequence parts from the "
              "platform's:\n\n| class | first differing line | sequences it accounts for | why |\n"
              "|---|---|---:|---|\n";
    for (const Class& c : known.classes) {
      std::string cell;  // the pattern, its bars kept out of the table's columns
      for (char ch : c.text) cell += ch == '|' ? std::string("\\|") : std::string(1, ch);
      report << "| " << c.name << " | `" << cell << "` | " << c.excused << " | " << c.why
             << " |\n";
    }
  }
  report << "\nThe other messages, counted (expected where a reason is given):\n\n"
         << others.str();
  if (details.tellp() > 0)
    report << "\nThe compared lines that differ, expected (the first table gives the reason) but "
              "where marked **not accounted for**:\n"
           << details.str();
  std::ofstream(argv[4]) << report.str();
  std::cout << report.str();
  // Each sequence is a case, and so is the accounting of the messages only one side sends.
  const int passed = sequencesAgreeing + othersAccounted;
  PrintVerdict(std::cout, "conformance-messages", passed,
               static_cast<int>(sequences.size()) + 1 - passed + sequences.empty());
  return agree ? 0 : 1;
}
