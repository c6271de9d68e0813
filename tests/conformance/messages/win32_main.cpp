// The message program on the platform.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/conformance/messages/sequences.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    char arg[MAX_PATH];
    if (WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg, sizeof arg, NULL, NULL) == 0) return 2;
    args.emplace_back(arg);
  }
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  const char* path;
  uint64_t seed;
  int count;
  if (!ParseSequenceOptions(argc, pointers.data(), &path, &seed, &count)) {
    std::fprintf(stderr, "usage: messages <record> [--seed <seed>] [--count <sequences>]\n");
    return 2;
  }
  return RunAllSequences(path, seed, count);
}
