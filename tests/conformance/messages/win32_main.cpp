// The message program on the platform.
#include <windows.h>

#include <cstdio>

#include "tests/conformance/messages/sequences.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: messages <record>\n");
    return 2;
  }
  char path[MAX_PATH];
  if (WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, path, sizeof path, NULL, NULL) == 0) return 2;
  return RunAllSequences(path);
}
