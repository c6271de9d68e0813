// Installing the program onto the device, and putting its installed settings back.
#include "registry_fixture.h"

namespace registry_test {
namespace {

using ce::registry::InstallScript;

struct Settings {
  DWORD enableSound, size, timerMode, timerLimit;
  bool operator==(const Settings&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Settings& s) {
  return os << "{" << s.enableSound << ", " << s.size << ", " << s.timerMode << ", "
            << s.timerLimit << "}";
}

class InstallTest : public RegistryTest {
 protected:
  static std::optional<Settings> Load() {
    Settings s{};
    if (ReadDword(L"EnableSound", &s.enableSound) != ERROR_SUCCESS ||
        ReadDword(L"Size", &s.size) != ERROR_SUCCESS ||
        ReadDword(L"TimerMode", &s.timerMode) != ERROR_SUCCESS ||
        ReadDword(L"TimerLimit", &s.timerLimit) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    return s;
  }
};

constexpr Settings kInstalled{1, 10, 0, 0};

const std::string kPlayedHive =
    "REGEDIT4\n\n"
    "; another program's settings\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\"Colour\"=dword:00000003\n\n" +
    std::string(kZorvatSection) +
    "\n\"EnableSound\"=dword:00000000\n\"Size\"=dword:0000001a\n"
    "\"TimerMode\"=dword:00000001\n\"TimerLimit\"=dword:00000005\n\"Stray\"=hex:01\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat\\Sub]\n";

TEST_F(InstallTest, InstallingOntoAFreshDevicePutsTheFourSettingsInPlace) {
  EXPECT_FALSE(Registry().Hive().Exists());
  EXPECT_EQ(Load(), std::nullopt);
  EXPECT_EQ(Registry().Install(InstallScript()), ERROR_SUCCESS);
  EXPECT_TRUE(Registry().Hive().Exists());
  EXPECT_EQ(Load(), kInstalled);
}

TEST_F(InstallTest, InstallingLeavesAnInstalledKeyAloneAndAddsAMissingOne) {
  hive.Write(kPlayedHive);
  EXPECT_EQ(Registry().Install(InstallScript()), ERROR_SUCCESS);
  EXPECT_EQ(hive.Read(), kPlayedHive);

  const std::string otherOnly = kPlayedHive.substr(0, kPlayedHive.find(kZorvatSection));
  hive.Write(otherOnly);
  EXPECT_EQ(Registry().Install(InstallScript()), ERROR_SUCCESS);
  EXPECT_EQ(Load(), kInstalled);
  EXPECT_EQ(hive.Read().substr(0, otherOnly.size()), otherOnly);
}

TEST_F(InstallTest, ReinstallingPutsTheInstalledKeyBackAndKeepsTheRest) {
  hive.Write(kPlayedHive);
  EXPECT_EQ(Registry().Reinstall(InstallScript()), ERROR_SUCCESS);
  EXPECT_EQ(Load(), kInstalled);
  DWORD value = 0;
  EXPECT_EQ(ReadDword(L"Stray", &value), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(KeyOpens(L"SOFTWARE\\VORKAL\\Zorvat\\Sub"));
  EXPECT_EQ(ReadDword(L"Colour", &value, L"SOFTWARE\\Other"), ERROR_SUCCESS);
  EXPECT_NE(hive.Read().find("; another program's settings\n"), std::string::npos);
}

TEST_F(InstallTest, ApplyMergesARegTextAndDeleteRemovesAKey) {
  hive.Write(kPlayedHive);
  EXPECT_EQ(Registry().ApplyRegText("[HKEY_LOCAL_MACHINE\\X]\n"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(hive.Read(), kPlayedHive);

  EXPECT_EQ(Registry().ApplyRegText("REGEDIT4\n\n" + std::string(kZorvatSection) +
                                    "\n\"Size\"=dword:0000000c\n\n"
                                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat\\New]\n"),
            ERROR_SUCCESS);
  EXPECT_EQ(Load(), (Settings{0, 12, 1, 5}));
  DWORD value = 0;
  EXPECT_EQ(ReadDword(L"Stray", &value), ERROR_SUCCESS);
  EXPECT_TRUE(KeyOpens(L"SOFTWARE\\VORKAL\\Zorvat\\New"));

  EXPECT_EQ(Registry().DeleteKey(kZorvatKey), ERROR_SUCCESS);
  EXPECT_FALSE(KeyOpens(kZorvatKey));
  EXPECT_TRUE(KeyOpens(L"SOFTWARE\\VORKAL"));
  EXPECT_TRUE(KeyOpens(L"SOFTWARE\\Other"));
  EXPECT_EQ(Registry().DeleteKey(kZorvatKey), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace registry_test
