#include "device/device_settings.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include "registry/hive_file.h"

namespace ce {

namespace {

// A larger file is not one the device wrote.
constexpr std::uintmax_t kMaxFileSize = 64 * 1024;

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error) ||
      std::filesystem::file_size(path, error) > kMaxFileSize)
    return lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of a "name=value" line for this name, if the line is one.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
      line[name.size()] != '=')
    return std::nullopt;
  return line.substr(name.size() + 1);
}

}  // namespace

std::filesystem::path DeviceSettings::DefaultPath() {
  std::filesystem::path hive = registry::HivePath();
  if (hive.empty()) return {};
  return hive.parent_path() / "device.conf";
}

std::optional<std::string> DeviceSettings::Get(std::string_view name) const {
  std::optional<std::string> found;
  for (const std::string& line : ReadLines(path_))
    if (auto value = ValueOf(line, name)) found = std::string(*value);  // the last one holds
  return found;
}

bool DeviceSettings::Set(std::string_view name, const std::string& value) {
  if (path_.empty()) return false;
  std::string text;
  bool written = false;
  for (const std::string& line : ReadLines(path_)) {
    if (ValueOf(line, name)) {
      if (written) continue;
      text += std::string(name) + "=" + value + "\n";
      written = true;
    } else {
      text += line + "\n";
    }
  }
  if (!written) text += std::string(name) + "=" + value + "\n";
  std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
  failure_.clear();
  if (!registry::MakeFolders(folder)) {
    failure_ = "its folder " + folder.string() + " cannot be made: " + std::strerror(errno);
  } else if (registry::WriteAtomically(path_, text, &failure_)) {
    return true;
  }
  anyFailed_ = true;
  return false;
}

std::optional<int> DeviceSettings::Scale() const {
  std::optional<std::string> text = Get("scale");
  if (!text) return std::nullopt;
  int scale = 0;
  const char* end = text->data() + text->size();
  auto [at, error] = std::from_chars(text->data(), end, scale);
  if (error != std::errc() || at != end || scale < 1 || scale > kMaxScale) return std::nullopt;
  return scale;
}

bool DeviceSettings::SetScale(int scale) {
  if (scale < 1 || scale > kMaxScale) return false;
  return Set("scale", std::to_string(scale));
}

bool DeviceSettings::Clear() {
  if (path_.empty()) return true;
  std::error_code error;
  std::filesystem::remove(path_, error);
  return !error;
}

}  // namespace ce
