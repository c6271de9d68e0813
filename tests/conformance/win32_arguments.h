// A Windows program's wide arguments as the UTF-8 argv that the conformance programs take on
// both systems.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class Utf8Arguments {
 public:
  Utf8Arguments(int argc, wchar_t** argv) {
    for (int i = 0; i < argc && ok_; ++i) {
      char arg[MAX_PATH];
      ok_ = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg, sizeof arg, NULL, NULL) != 0;
      strings_.emplace_back(ok_ ? arg : "");
    }
    for (std::string& s : strings_) pointers_.push_back(s.data());
  }
  // False when an argument does not fit or cannot be converted.
  bool ok() const { return ok_; }
  int argc() const { return static_cast<int>(pointers_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  bool ok_ = true;
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};
