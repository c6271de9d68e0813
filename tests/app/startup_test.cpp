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

extern char** environ;

namespace {

struct BadHive {
  const char* what;
  std::optional<std::string> text;
};

class BadSettings : public GameTest, public ::testing::WithParamInterface<BadHive> {};

TEST_P(BadSettings, ShowMessage500AndEndWithoutAWindowLeavingTheHiveAlone) {
  Start(GetParam().text);
  ASSERT_FALSE(Program().Finished());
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
        BadHive{"an 8-byte Size", HiveWith("dword:00000001", "hex(4):0a,00,00,00,00,00,00,00", "dword:00000000", "dword:00000000")}),
    [](const ::testing::TestParamInfo<BadHive>& p) {
      std::string name = p.param.what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

class GoodSettings : public GameTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(GoodSettings, StartOnTheTitleScreen) {
  Start(GetParam());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Program().Finished());
  EXPECT_TRUE(ShowsBitmap(IDB_LOGO, 6, kTop + 8));
}

INSTANTIATE_TEST_SUITE_P(
    Hives, GoodSettings,
    ::testing::Values(HiveWith("dword:00000001", "dword:0000000a", "dword:00000000", "dword:00000000"),
                      HiveWith("dword:00000000", "dword:00000019", "dword:00000001", "dword:00000005"),
                      HiveWith("dword:00000007", "dword:00000011", "dword:00000001", "dword:00000003"),
                      // A 4-byte value of another type is read as its raw bytes.
                      HiveWith("hex:01,00,00,00", "hex(4):0c,00,00,00", "dword:00000000", "dword:00000000")));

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

TEST_F(GameTest, ASecondStartBringsTheFirstToTheFrontAndEnds) {
  std::ofstream(HivePath()) << kInstalledHive;
  // The first instance: the real program on a headless device of its own.
  std::filesystem::path log = Dir() / "first.log";
  int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, logFd, 2);
  ::setenv("ZORVAT_BACKEND", "headless", 1);
  char program[] = ZORVAT_PROGRAM;
  char* argv[] = {program, nullptr};
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, program, &actions, nullptr, argv, environ), 0);
  ::unsetenv("ZORVAT_BACKEND");
  ::close(logFd);
  posix_spawn_file_actions_destroy(&actions);
  // It is up once its socket is there.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto socket = Dir() / "run" / (std::to_string(first) + ".sock");
  while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(socket));

  // The second instance finds it, raises it and ends at once, without a message.
  Start(std::nullopt, {.peers = true});
  EXPECT_TRUE(Program().Finished()) << "still running";
  EXPECT_EQ(Program().ExitCode(), 0);
  EXPECT_TRUE(Boxes().empty());

  ::kill(first, SIGTERM);
  int status = 0;
  ::waitpid(first, &status, 0);
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("headless: raised"), std::string::npos) << text;
}

}  // namespace
