// A folder of a desktop test's own, removed again at its end: a fresh home with nothing of
// Zorvat's in it (the program installs its settings there), a folder for the headless twin's
// hive, and a private runtime folder; and the environment that starts the program in them.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_twin.h"

class FreshHome {
 public:
  // `name` tells the folders of different tests apart.
  explicit FreshHome(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() /
             ("zorvat-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "home");
    std::filesystem::create_directories(dir_ / "twin");
    ::mkdir((dir_ / "run").c_str(), 0700);
  }
  ~FreshHome() { std::filesystem::remove_all(dir_); }
  FreshHome(const FreshHome&) = delete;
  FreshHome& operator=(const FreshHome&) = delete;

  // The program's environment: this home, this runtime folder, the stopped clock.
  std::vector<std::string> Environment() const {
    return {"HOME=" + (dir_ / "home").string(),
            "XDG_CONFIG_HOME=" + (dir_ / "home" / ".config").string(),
            "XDG_RUNTIME_DIR=" + (dir_ / "run").string(),
            "ZORVAT_HIVE=",
            "ZORVAT_RUNTIME_DIR=",
            "ZORVAT_STOPPED_CLOCK=" + std::to_string(kStoppedClock)};
  }
  // The program's folder of settings in this home, and the hive the headless twin keeps.
  std::filesystem::path Config() const { return dir_ / "home" / ".config" / "zorvat"; }
  std::filesystem::path TwinHive() const { return dir_ / "twin" / "registry.reg"; }

 private:
  std::filesystem::path dir_;
};

// The whole text of a file; empty when there is none.
inline std::string ReadText(const std::filesystem::path& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}
