// The message program on the platform.
#include <windows.h>

#include <cstdio>

#include "tests/conformance/messages/sequences.h"
#include "tests/conformance/win32_arguments.h"

int wmain(int argc, wchar_t** argv) {
  Utf8Arguments args(argc, argv);
  if (!args.ok()) return 2;
  const char* path;
  uint64_t seed;
  int count;
  if (!ParseSequenceOptions(args.argc(), args.argv(), &path, &seed, &count)) {
    std::fprintf(stderr, "usage: messages <record> [--seed <seed>] [--count <sequences>]\n");
    return 2;
  }
  return RunAllSequences(path, seed, count);
}
