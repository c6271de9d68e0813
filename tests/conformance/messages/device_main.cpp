// The message program on our device: the headless device, its clock let run until the program
// ends.
#include <windows.h>

#include <cstdio>

#include "device/headless/headless_program.h"
#include "tests/conformance/messages/sequences.h"

int main(int argc, char** argv) {
  const char* path;
  uint64_t seed;
  int count;
  if (!ParseSequenceOptions(argc, argv, &path, &seed, &count)) {
    std::fprintf(stderr, "usage: %s <record> [--seed <seed>] [--count <sequences>]\n", argv[0]);
    return 2;
  }
  ce::HeadlessProgram program([=] { return RunAllSequences(path, seed, count); });
  // Ten minutes of the program's time at most, 5 ms a step.
  for (int step = 0; step < 120000 && !program.Finished(); ++step) program.Advance(5);
  if (!program.Finished()) {
    std::fprintf(stderr, "messages: the program did not end\n");
    return 1;
  }
  return program.ExitCode().value_or(1);
}
