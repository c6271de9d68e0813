// device.conf, the device's own settings beside the hive: what it reads, and what writing keeps.
#include "device/device_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

class DeviceSettingsTest : public ::testing::Test {
 protected:
  DeviceSettingsTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("zorvat-device-settings-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
  }
  ~DeviceSettingsTest() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path File() const { return dir_ / "zorvat" / "device.conf"; }
  void Write(const std::string& text) const {
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File()) << text;
  }
  std::string Read() const {
    std::stringstream text;
    text << std::ifstream(File()).rdbuf();
    return text.str();
  }

  std::filesystem::path dir_;
};

struct ScaleCase {
  const char* text;
  std::optional<int> scale;
};

TEST_F(DeviceSettingsTest, ReadsAWholeScaleFromOneToSixteenOnly) {
  const ScaleCase cases[] = {
      {"scale=3\n", 3},
      {"scale=16", 16},
      {"# the window\nother=x\nscale=1\n", 1},
      {"scale=2\nscale=4\n", 4},  // the last line holds
      {"scale=0\n", std::nullopt},
      {"scale=17\n", std::nullopt},
      {"scale=-2\n", std::nullopt},
      {"scale=2x\n", std::nullopt},
      {"scale= 2\n", std::nullopt},
      {"scale=\n", std::nullopt},
      {"scales=2\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const ScaleCase& c : cases) {
    Write(c.text);
    EXPECT_EQ(ce::DeviceSettings(File()).Scale(), c.scale) << c.text;
  }
  std::filesystem::remove(File());
  EXPECT_EQ(ce::DeviceSettings(File()).Scale(), std::nullopt) << "no file";
}

TEST_F(DeviceSettingsTest, WritingReplacesTheScaleAndKeepsEveryOtherLine) {
  ce::DeviceSettings settings(File());
  ASSERT_TRUE(settings.SetScale(2));  // makes the folder
  EXPECT_EQ(Read(), "scale=2\n");
  struct stat info {};
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  Write("# the window\nscale=2\nother=x\nscale=5\n");
  ASSERT_TRUE(settings.SetScale(3));
  EXPECT_EQ(Read(), "# the window\nscale=3\nother=x\n");
  EXPECT_EQ(settings.Scale(), 3);
  EXPECT_FALSE(settings.SetScale(0));
  EXPECT_FALSE(settings.SetScale(17));
  EXPECT_EQ(settings.Scale(), 3);

  EXPECT_TRUE(settings.Clear());
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_TRUE(settings.Clear()) << "nothing to forget";
}

// An environment variable set (or, for nothing, unset) for the owner's life.
class Variable {
 public:
  Variable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~Variable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(DeviceSettingsTest, LivesBesideTheHive) {
  {
    Variable hive("ZORVAT_HIVE", (dir_ / "elsewhere" / "registry.reg").string());
    EXPECT_EQ(ce::DeviceSettings::DefaultPath(), dir_ / "elsewhere" / "device.conf");
  }
  Variable hive("ZORVAT_HIVE", std::nullopt);
  Variable config("XDG_CONFIG_HOME", dir_.string());
  EXPECT_EQ(ce::DeviceSettings::DefaultPath(), File());
}

}  // namespace
