// The device's own settings, kept for the next run in device.conf beside the hive: how the
// desktop shows the screen. They are the device's, not the program's: the registry never holds
// them. The file is lines of "name=value"; lines the device does not know are kept as they are.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ce {

class DeviceSettings {
 public:
  // The largest scale a file may ask for.
  static constexpr int kMaxScale = 16;

  // device.conf in the hive's folder; empty when there is no hive path (no home at all).
  static std::filesystem::path DefaultPath();

  explicit DeviceSettings(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

  // The scale the player chose last: a whole number from 1 to kMaxScale, none otherwise.
  std::optional<int> Scale() const;
  // Remembers the scale; false when the file cannot be written (Failure says why).
  bool SetScale(int scale);
  // Why the last change could not be written, in words.
  const std::string& Failure() const { return failure_; }
  // Whether any change has failed.
  bool AnyChangeFailed() const { return anyFailed_; }
  // Forgets every setting; false when the file exists and cannot be removed.
  bool Clear();

 private:
  std::optional<std::string> Get(std::string_view name) const;
  bool Set(std::string_view name, const std::string& value);

  std::filesystem::path path_;
  std::string failure_;
  bool anyFailed_ = false;
};

}  // namespace ce
