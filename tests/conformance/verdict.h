// The end of a comparison's report: its verdict in words, then the line that
// scripts/build-and-test gathers into its summary, "suite <name>: <passed> passed, <failed>
// failed", where each compared case (a drawing, a sequence of messages, a check of a whole
// record) counts once.
#pragma once

#include <ostream>
#include <string_view>

inline void PrintVerdict(std::ostream& out, std::string_view suite, int passed, int failed) {
  out << "\n" << suite << ": " << passed + failed << " cases compared; "
      << (failed == 0 ? "the device agrees with the platform, or differs only as known, in all"
                      : "the device differs from the platform beyond what is known in some")
      << "\nsuite " << suite << ": " << passed << " passed, " << failed << " failed\n";
}
