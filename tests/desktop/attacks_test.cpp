// The desktop program under attack from outside: a video driver that shows nothing, saves that
// cannot be made, a start held up by another, and a flood of input before a SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "fresh_home.h"
#include "x_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Attacks : public ::testing::Test {
 protected:
  Attacks() : home_(std::string("attacks-") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
  void SetUp() override {
    if (!session_.Ok()) GTEST_SKIP() << "Xvfb could not start";
  }
  fs::path Hive() const { return home_.Config() / "registry.reg"; }
  std::vector<std::string> Environment(std::vector<std::string> more = {}) const {
    std::vector<std::string> env = home_.Environment();
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }
  void WriteHive(const std::string& text) const {
    fs::create_directories(home_.Config());
    std::ofstream(Hive(), std::ios::binary) << text;
  }

  FreshHome home_;
  XSession session_;
};

// A hive just below the cap: `body` and blank lines.
std::string NearlyFull(const std::string& body) {
  return "REGEDIT4\n" + body + std::string((1u << 20) - 9 - body.size() - 10, '\n');
}

// A driver that shows nothing would make a game nobody sees, which every later start would
// raise: the start ends before it takes any lock.
TEST_F(Attacks, AVideoDriverThatShowsNothingIsRefusedBeforeAnyLock) {
  for (const char* driver : {"evdev", "offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    ASSERT_TRUE(session_.Start(Environment({std::string("SDL_VIDEODRIVER=") + driver})));
    const pid_t pid = session_.Program();
    EXPECT_EQ(session_.SignalAndWait(0, 5000), std::optional<int>(1)) << "it runs";
    if (session_.Program() == pid) session_.SignalAndWait(SIGKILL);
    EXPECT_NE(session_.ProgramErrors().find(std::string("SDL's video driver ") + driver +
                                            " (SDL_VIDEODRIVER) shows no window"),
              std::string::npos)
        << session_.ProgramErrors();
    EXPECT_FALSE(fs::exists(Hive().string() + ".instance"));
  }
}

// A save that fails says which file and why, and the exit code tells; a save that would make
// the hive too large starts it again, keeping the old text, so that the next start finds the
// program's values.
TEST_F(Attacks, ASaveThatFailsIsSaidAndOneOverTheCapKeepsTheValues) {
  struct Case {
    const char* label;
    std::function<void()> make;
    int code;
    std::string said;  // on standard error
    bool kept;  // the old text in registry.reg.bad
  };
  const std::string hive = Hive().string();
  // The values as one-byte binary data, which the program reads as numbers and saves as such,
  // each 8 bytes longer.
  const std::string shortValues = NearlyFull(
      "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n\"EnableSound\"=hex:01\n"
      "\"Size\"=hex:0c\n\"TimerMode\"=hex:00\n\"TimerLimit\"=hex:00\n");
  const Case cases[] = {
      {"lock a symbolic link",
       [&] {
         WriteHive("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n"
                   "\"EnableSound\"=dword:1\n\"Size\"=dword:c\n\"TimerMode\"=dword:0\n"
                   "\"TimerLimit\"=dword:0\n");
         fs::create_symlink(home_.Config() / "elsewhere", hive + ".lock");
       },
       1, "zorvat: cannot save " + hive + ": its lock " + hive + ".lock is a symbolic link\n",
       false},
      {"the save at the end over the cap", [&] { WriteHive(shortValues); }, 0,
       "zorvat: " + hive + " would hold ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(home_.Config());
    c.make();
    ASSERT_TRUE(session_.Launch(Environment()));
    EXPECT_EQ(session_.SignalAndWait(SIGTERM), std::optional<int>(c.code));
    EXPECT_NE(session_.ProgramErrors().find(c.said), std::string::npos)
        << session_.ProgramErrors().substr(0, 2000);
    EXPECT_FALSE(fs::exists(home_.Config() / "elsewhere"));
    if (!c.kept) continue;
    // As the first values saved left it.
    const std::string bad = ReadText(hive + ".bad");
    EXPECT_TRUE(bad.starts_with("REGEDIT4\n") && bad.size() > (1u << 20) - 10)
        << "the old text is not kept";
    // The next start finds every value the program saved.
    const std::string saved = ReadText(Hive());
    for (const char* value : {"EnableSound", "Size", "TimerMode", "TimerLimit"})
      EXPECT_NE(saved.find(std::string("\"") + value + "\"=dword:"), std::string::npos)
          << value << " in " << saved.substr(0, 300);
  }
}

// A start waits a while for the one before it to have its window; a SIGTERM meanwhile ends it
// at once, as it ends a running game.
TEST_F(Attacks, ASigtermEndsAStartThatWaitsForTheOneBefore) {
  // The start lock held, as by a start that hangs.
  const fs::path run = Environment()[2].substr(std::string("XDG_RUNTIME_DIR=").size());
  ::mkdir((run / "zorvat").c_str(), 0700);
  const int held = ::open((run / "zorvat" / "start.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_TRUE(session_.Start(Environment()));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(session_.SignalAndWait(SIGTERM, 4000), std::optional<int>(0))
      << "a start waited on after SIGTERM\n" << session_.ProgramErrors();
  ::close(held);
}

// A flood of input faster than the program takes it, then SIGTERM: the program still ends,
// saving.
TEST_F(Attacks, ASigtermDuringAFloodOfInputIsNotLost) {
  ASSERT_TRUE(session_.Launch(Environment()));
  char display[64];
  std::snprintf(display, sizeof display, "DISPLAY=%s", session_.Name().c_str());
  char program[] = ZORVAT_X_FLOOD;
  char window[] = "Zorvat", rate[] = "0", seconds[] = "4";
  char* argv[] = {program, window, rate, seconds, nullptr};
  char* envp[] = {display, nullptr};
  pid_t flood = 0;
  ASSERT_EQ(posix_spawn(&flood, program, nullptr, nullptr, argv, envp), 0);
  std::this_thread::sleep_for(2s);
  const std::optional<int> code = session_.SignalAndWait(SIGTERM, 20000);
  ::waitpid(flood, nullptr, 0);
  EXPECT_EQ(code, std::optional<int>(0)) << "SIGTERM was lost";
  EXPECT_NE(ReadText(Hive()).find("\"TimerLimit\"=dword:"), std::string::npos);
}

}  // namespace
