// Start-up and shut-down: the settings, the second instance, saving at the end.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "game_fixture.h"
#include "resources/resource.h"
#include "settings/settings.h"

extern char** environ;

namespace {

// A case's description as the name of its test.
std::string TestName(std::string what) {
  for (char& c : what)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return what;
}

struct BadHive {
  const char* what;
  std::optional<std::string> text;
};

class BadSettings : public GameTest, public ::testing::WithParamInterface<BadHive> {};

TEST_P(BadSettings, ShowMessage500AndEndWithoutAWindowLeavingTheHiveAlone) {
  Start(GetParam().text);
  ASSERT_FALSE(Program().Finished());
  ASSERT_EQ(Boxes().size(), 1u) << "no message 500";
  EXPECT_EQ(BoxText(), String(IDS_ERR_SETTINGS));
  EXPECT_EQ(Boxes().back().icon, static_cast<UINT>(MB_ICONHAND));
  ASSERT_FALSE(Backend().Sounds().empty());
  EXPECT_EQ(Backend().Sounds().back().what, "beep 16");
  EXPECT_TRUE(TopLevelWindows().size() == 1u) << "only the message box is up";
  Answer(IDOK);
  EXPECT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 0);
  EXPECT_TRUE(TopLevelWindows().empty());
  if (GetParam().text)
    EXPECT_EQ(HiveText(), *GetParam().text);
  else
    EXPECT_FALSE(std::filesystem::exists(HivePath()));
}

const std::string kOtherKey = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\"Size\"=dword:0000000a\n";
const std::string kBinary("\x00\xff\x13\x37REGEDIT4\x00\n[", 14);

INSTANTIATE_TEST_SUITE_P(
    Hives, BadSettings,
    ::testing::Values(
        BadHive{"no hive file", std::nullopt}, BadHive{"empty file", std::string()},
        BadHive{"not a hive", kBinary}, BadHive{"only another program's key", kOtherKey},
        BadHive{"truncated", std::string(kInstalledHive).substr(0, 90)},
        BadHive{"TimerLimit missing", HiveWith("dword:00000001", "dword:0000000a", "dword:00000000", "")},
        BadHive{"Size 9", HiveWith("dword:00000001", "dword:00000009", "dword:00000000", "dword:00000000")},
        BadHive{"Size 26", HiveWith("dword:00000001", "dword:0000001a", "dword:00000000", "dword:00000000")},
        BadHive{"Size all bits set", HiveWith("dword:00000001", "dword:ffffffff", "dword:00000000", "dword:00000000")},
        BadHive{"TimerMode 2", HiveWith("dword:00000001", "dword:0000000a", "dword:00000002", "dword:00000000")},
        BadHive{"TimerLimit 6", HiveWith("dword:00000001", "dword:0000000a", "dword:00000000", "dword:00000006")},
        BadHive{"TimerLimit all bits set", HiveWith("dword:00000001", "dword:0000000a", "dword:00000000", "dword:ffffffff")},
        BadHive{"an 8-byte Size", HiveWith("dword:00000001", "hex(4):0a,00,00,00,00,00,00,00", "dword:00000000", "dword:00000000")},
        // A value shorter than 4 bytes fills the low bytes; the others read as zero.
        BadHive{"an empty Size", HiveWith("dword:00000001", "hex:", "dword:00000000", "dword:00000000")},
        BadHive{"a one-byte TimerMode 12", HiveWith("dword:00000001", "dword:0000000a", "hex:0c", "dword:00000000")},
        BadHive{"a three-byte Size 0x01000a", HiveWith("dword:00000001", "hex:0a,00,01", "dword:00000000", "dword:00000000")}),
    [](const ::testing::TestParamInfo<BadHive>& p) { return TestName(p.param.what); });

struct GoodHive {
  const char* what;
  std::string text;
  Settings read;  // the values loaded from it
};

class GoodSettings : public GameTest, public ::testing::WithParamInterface<GoodHive> {};

TEST_P(GoodSettings, StartOnTheTitleScreenWithTheValuesRead) {
  Start(GetParam().text);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Program().Finished());
  EXPECT_TRUE(ShowsBitmap(IDB_LOGO, 6, kTop + 8));
  const Settings& want = GetParam().read;
  EXPECT_EQ(settings.EnableSound, want.EnableSound);
  EXPECT_EQ(settings.Size, want.Size);
  EXPECT_EQ(settings.TimerMode, want.TimerMode);
  EXPECT_EQ(settings.TimerLimit, want.TimerLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Hives, GoodSettings,
    ::testing::Values(GoodHive{"installed", HiveWith("dword:00000001", "dword:0000000a", "dword:00000000", "dword:00000000"), {1, 10, 0, 0}},
                      GoodHive{"largest", HiveWith("dword:00000000", "dword:00000019", "dword:00000001", "dword:00000005"), {0, 25, 1, 5}},
                      GoodHive{"sound 7 means silence", HiveWith("dword:00000007", "dword:00000011", "dword:00000001", "dword:00000003"), {7, 17, 1, 3}},
                      // A 4-byte value of another type is read as its raw bytes.
                      GoodHive{"other types of 4 bytes", HiveWith("hex:01,00,00,00", "hex(4):0c,00,00,00", "dword:00000000", "dword:00000000"), {1, 12, 0, 0}},
                      // A value shorter than 4 bytes fills the low bytes; the others read as
                      // zero, whatever the value read before it held.
                      GoodHive{"empty and one byte", HiveWith("dword:07000000", "hex:0c", "dword:00000001", "hex:"), {0x07000000, 12, 1, 0}},
                      GoodHive{"one and three bytes", HiveWith("dword:ffffffff", "hex:11,00,00", "hex:01", "hex:04,00,00"), {-1, 17, 1, 4}}),
    [](const ::testing::TestParamInfo<GoodHive>& p) { return TestName(p.param.what); });

TEST_F(GameTest, ClosingSavesAllFourValuesAndEndsWithCodeZero) {
  // Values stored as another type: the save writes every one of them back as a REG_DWORD,
  // changed or not.
  Start(HiveWith("hex:07,00,00,00", "hex:11,00,00,00", "hex:01,00,00,00", "hex:04,00,00,00"));
  ASSERT_TRUE(Boxes().empty());
  Program().Close();
  EXPECT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 0);
  std::string hive = HiveText();
  EXPECT_NE(hive.find("\"EnableSound\"=dword:00000007"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"Size\"=dword:00000011"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"TimerMode\"=dword:00000001"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"TimerLimit\"=dword:00000004"), std::string::npos) << hive;
}

// A first instance: the real program on a headless device of its own, with its standard error
// in a log, running once its socket is there.
class SecondStart : public GameTest {
 protected:
  void SetUp() override {
    std::ofstream(HivePath()) << kInstalledHive;
    int logFd = ::open(Log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, logFd, 2);
    ::setenv("ZORVAT_BACKEND", "headless", 1);
    char program[] = ZORVAT_PROGRAM;
    char* argv[] = {program, nullptr};
    ASSERT_EQ(posix_spawn(&first_, program, &actions, nullptr, argv, environ), 0);
    ::unsetenv("ZORVAT_BACKEND");
    ::close(logFd);
    posix_spawn_file_actions_destroy(&actions);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto socket = Dir() / "run" / (std::to_string(first_) + ".sock");
    while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(socket));
  }
  void TearDown() override { EndFirst(); }

  bool FirstRunning() { return first_ != 0 && ::waitpid(first_, nullptr, WNOHANG) == 0; }
  // Ends the first instance and returns its log.
  std::string EndFirst() {
    if (first_ != 0) {
      ::kill(first_, SIGTERM);
      ::waitpid(first_, nullptr, 0);
      first_ = 0;
    }
    std::ifstream in(Log());
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

 private:
  std::filesystem::path Log() const { return Dir() / "first.log"; }
  pid_t first_ = 0;
};

TEST_F(SecondStart, BringsTheFirstToTheFrontAndEnds) {
  // The second instance finds it, raises it and ends at once, without a message.
  Start(std::nullopt, {.peers = true});
  EXPECT_TRUE(Program().Finished()) << "still running";
  EXPECT_EQ(Program().ExitCode(), 0);
  EXPECT_TRUE(Boxes().empty());
  std::string log = EndFirst();
  EXPECT_NE(log.find("headless: raised"), std::string::npos) << log;
}

TEST_F(SecondStart, WithBadSettingsShowsMessage500AndLeavesTheFirstAlone) {
  const std::string bad =
      HiveWith("dword:00000001", "dword:00000009", "dword:00000000", "dword:00000000");
  Start(bad, {.peers = true});
  ASSERT_EQ(Boxes().size(), 1u) << "no message 500";
  EXPECT_EQ(BoxText(), String(IDS_ERR_SETTINGS));
  Answer(IDOK);
  EXPECT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 0);
  EXPECT_TRUE(FirstRunning());
  EXPECT_EQ(HiveText(), bad);
  std::string log = EndFirst();
  EXPECT_EQ(log.find("headless: raised"), std::string::npos) << log;
}

}  // namespace
