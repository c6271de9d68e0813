// A hive file of a test's own (or a benchmark's): a fresh folder, and ZORVAT_HIVE naming
// registry.reg in it.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace registry_test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder, and ZORVAT_HIVE naming registry.reg in it, for the object's life.
class TempHive {
 public:
  TempHive() {
    std::string name = (fs::temp_directory_path() / "zorvat-registry-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    folder_ = name;
    path_ = folder_ / "registry.reg";
    ::setenv("ZORVAT_HIVE", path_.c_str(), 1);
  }
  ~TempHive() {
    ::unsetenv("ZORVAT_HIVE");
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  TempHive(const TempHive&) = delete;
  TempHive& operator=(const TempHive&) = delete;

  const fs::path& Folder() const { return folder_; }
  const fs::path& Path() const { return path_; }
  std::string Read() const { return ReadText(path_); }
  void Write(std::string_view text) const { WriteText(path_, text); }

 private:
  fs::path folder_;
  fs::path path_;
};

}  // namespace registry_test
