// The hive file: where it is, who may read it, and what saving does to it and beside it.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "registry/hive_file.h"
#include "registry_fixture.h"

namespace registry_test {
namespace {

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Sets or clears environment variables for the object's life.
class EnvironmentGuard {
 public:
  ~EnvironmentGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Another process that holds the hive's lock, as `flock registry.reg.lock sleep` does: from
// construction until Release, or for `hold` at most.
class LockHolder {
 public:
  LockHolder(const fs::path& lock, std::chrono::seconds hold) {
    int ready[2];
    if (::pipe(ready) != 0) std::abort();
    child_ = ::fork();
    if (child_ < 0) std::abort();
    if (child_ == 0) {
      const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      if (::write(ready[1], "", 1) != 1) ::_exit(1);
      std::this_thread::sleep_for(hold);
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte;
    held_ = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool Held() const { return held_; }
  void Release() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = 0;
  }

 private:
  pid_t child_ = 0;
  bool held_ = false;
};

TEST(HivePath, FollowsTheEnvironment) {
  struct Case {
    const char* hive;
    const char* config;
    const char* home;
    const char* path;
  };
  const Case cases[] = {
      {"/tmp/t/hive.reg", "/cfg", "/home/u", "/tmp/t/hive.reg"},
      {"", "/cfg", "/home/u", "/cfg/zorvat/registry.reg"},
      {nullptr, "/cfg", "/home/u", "/cfg/zorvat/registry.reg"},
      {nullptr, "relative/cfg", "/home/u", "/home/u/.config/zorvat/registry.reg"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/zorvat/registry.reg"},
  };
  for (const Case& c : cases) {
    EnvironmentGuard environment;
    environment.Set("ZORVAT_HIVE", c.hive);
    environment.Set("XDG_CONFIG_HOME", c.config);
    environment.Set("HOME", c.home);
    EXPECT_EQ(ce::registry::HivePath(), fs::path(c.path));
  }
}

TEST_F(RegistryTest, FileAndNewFoldersArePrivate) {
  const mode_t oldMask = ::umask(022);
  const fs::path nested = hive.Folder() / "a" / "b" / "registry.reg";
  ::setenv("ZORVAT_HIVE", nested.c_str(), 1);
  EXPECT_EQ(WriteDword(L"Size", 10), ERROR_SUCCESS);
  EXPECT_EQ(ModeOf(nested), 0600u);
  EXPECT_EQ(ModeOf(hive.Folder() / "a"), 0700u);
  EXPECT_EQ(ModeOf(hive.Folder() / "a" / "b"), 0700u);

  // A hive someone made readable to all is private again after a save.
  ::chmod(nested.c_str(), 0644);
  EXPECT_EQ(WriteDword(L"Size", 11), ERROR_SUCCESS);
  EXPECT_EQ(ModeOf(nested), 0600u);
  ::umask(oldMask);
}

TEST_F(RegistryTest, ASaveKilledAnywhereLeavesTheOldOrTheNewFile) {
  const auto textFor = [](DWORD n) {
    char line[32];
    std::snprintf(line, sizeof line, "\"Count\"=dword:%08x\n", n);
    return "REGEDIT4\n\n" + std::string(kZorvatSection) + "\n" + line;
  };
  ASSERT_EQ(WriteDword(L"Count", 0), ERROR_SUCCESS);
  // The points of the kills are random but the same on every run.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> delayUs(0, 1500);
  DWORD saved = 0;
  for (int round = 1; round <= 1000; ++round) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves ever new values, reporting each one that is done.
      ::close(progress[0]);
      for (DWORD n = saved + 1;; ++n) {
        if (WriteDword(L"Count", n) != ERROR_SUCCESS) ::_exit(1);
        if (::write(progress[1], &n, sizeof n) != sizeof n) ::_exit(1);
      }
    }
    ::close(progress[1]);
    // Once the child saves, kill it somewhere in what follows.
    DWORD done = saved;
    DWORD n = 0;
    if (::read(progress[0], &n, sizeof n) == sizeof n) done = n;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
    while (::read(progress[0], &n, sizeof n) == sizeof n) done = n;
    ::close(progress[0]);

    const std::string text = hive.Read();
    ASSERT_TRUE(text == textFor(done) || text == textFor(done + 1))
        << "round " << round << ": after " << done << " saves the file holds:\n" << text;
    ASSERT_EQ(ReadDword(L"Count", &saved), ERROR_SUCCESS);
  }
  // The next save clears away what the killed ones left half written.
  ASSERT_EQ(WriteDword(L"Count", saved + 1), ERROR_SUCCESS);
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(hive.Folder())) left.push_back(entry.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<fs::path>{hive.Path(), hive.Path().string() + ".lock"}));
}

TEST_F(RegistryTest, AHivePathFromTheEnvironmentIsOnlyEverAPath) {
  // Every character a shell would act on, in the folder and the file name.
  const fs::path folder = hive.Folder() / "$(touch made-by-a-shell) `touch x`; & | < > * ? ' \"";
  const fs::path path = folder / "registry ; rm -rf ~ \n$HOME.reg";
  ::setenv("ZORVAT_HIVE", path.c_str(), 1);
  EXPECT_EQ(WriteDword(L"Size", 12), ERROR_SUCCESS);
  DWORD value = 0;
  EXPECT_EQ(ReadDword(L"Size", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 12u);
  EXPECT_TRUE(fs::is_regular_file(path));
  std::vector<fs::path> made;
  for (const auto& entry : fs::recursive_directory_iterator(hive.Folder())) made.push_back(entry);
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<fs::path>{folder, path, path.string() + ".lock"}));
  EXPECT_FALSE(fs::exists("made-by-a-shell"));
}

TEST_F(RegistryTest, TwoProcessesSavingAtOnceLoseNoWrite) {
  constexpr int kValues = 30;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      ::close(start[1]);
      char go;
      if (::read(start[0], &go, 1) != 0) ::_exit(1);  // both start when the pipe closes
      for (int i = 0; i < kValues; ++i) {
        const std::wstring name = std::wstring(c == 0 ? L"A" : L"B") + std::to_wstring(i);
        if (WriteDword(name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS) ::_exit(1);
      }
      ::_exit(0);
    }
  }
  ::close(start[0]);
  ::close(start[1]);
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (const wchar_t* prefix : {L"A", L"B"}) {
    for (int i = 0; i < kValues; ++i) {
      const std::wstring name = prefix + std::to_wstring(i);
      DWORD value = 0xFFFF;
      EXPECT_EQ(ReadDword(name.c_str(), &value), ERROR_SUCCESS);
      EXPECT_EQ(value, static_cast<DWORD>(i));
    }
  }
}

TEST_F(RegistryTest, AHiveThatCannotBeReadIsNeverReplaced) {
  fs::create_directory(hive.Path());
  DWORD value = 0;
  EXPECT_EQ(ReadDword(L"Size", &value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(WriteDword(L"Size", 10), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_directory(hive.Path()));
}

TEST_F(RegistryTest, ASaveWaitsForALockHeldElsewhereAFewSecondsOnlyAndSaysSo) {
  ASSERT_EQ(WriteDword(L"Size", 10), ERROR_SUCCESS);
  const std::string before = hive.Read();
  // Held longer than a save waits: a save that waits for it to go fails this test.
  LockHolder holder(hive.Path().string() + ".lock", ce::registry::kLockPatience * 3);
  ASSERT_TRUE(holder.Held());

  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WriteDword(L"Size", 11), ERROR_ACCESS_DENIED);
  const auto waited = std::chrono::steady_clock::now() - start;
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_GE(waited, ce::registry::kLockPatience);
  EXPECT_LT(waited, ce::registry::kLockPatience * 2);
  EXPECT_EQ(said, "zorvat: gave up saving " + hive.Path().string() +
                      ": another process has held its lock " + hive.Path().string() +
                      ".lock for 3 seconds\n");
  EXPECT_EQ(Registry().LastFailure(), "another process has held its lock " +
                                          hive.Path().string() + ".lock for 3 seconds");
  EXPECT_EQ(hive.Read(), before);

  // The saves that follow, as of the game's other values, do not wait again.
  ::testing::internal::CaptureStderr();
  const auto again = std::chrono::steady_clock::now();
  EXPECT_EQ(WriteDword(L"TimerMode", 1), ERROR_ACCESS_DENIED);
  EXPECT_LT(std::chrono::steady_clock::now() - again, ce::registry::kLockPatience);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zorvat: gave up saving " + hive.Path().string() +
                ": another process still holds its lock " + hive.Path().string() + ".lock\n");

  holder.Release();
  EXPECT_EQ(WriteDword(L"Size", 11), ERROR_SUCCESS);
  EXPECT_EQ(Registry().LastFailure(), "");
}

TEST_F(RegistryTest, ALockThatIsASymbolicLinkIsNotFollowed) {
  const fs::path elsewhere = hive.Folder() / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_symlink(elsewhere / "made", hive.Path().string() + ".lock");
  EXPECT_EQ(WriteDword(L"Size", 10), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Registry().LastFailure(),
            "its lock " + hive.Path().string() + ".lock is a symbolic link");
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_FALSE(fs::exists(hive.Path()));
}

// Puts the installed settings back, as --reset-settings does: its result and the reason it
// gives. `asAnotherUser` does it in a process of another user when this one is root, whom no
// permission stops.
std::pair<LONG, std::string> Reset(ce::registry::Registry& registry, bool asAnotherUser) {
  if (!asAnotherUser || ::geteuid() != 0) {
    const LONG result = registry.Reinstall(ce::registry::InstallScript());
    return {result, registry.LastFailure()};
  }
  int answer[2];
  if (::pipe(answer) != 0) return {-1, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    const LONG result = registry.Reinstall(ce::registry::InstallScript());
    const std::string text = std::to_string(result) + " " + registry.LastFailure();
    ::_exit(::write(answer[1], text.data(), text.size()) == static_cast<ssize_t>(text.size())
                ? 0
                : 1);
  }
  ::close(answer[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(answer[0]);
  ::waitpid(child, nullptr, 0);
  const size_t space = text.find(' ');
  if (space == std::string::npos) return {-1, "the other user's process said nothing"};
  return {std::stol(text.substr(0, space)), text.substr(space + 1)};
}

// Putting the installed values back is what message 500 tells the player to do: whatever is in
// the hive's place, it is put aside and a fresh hive written.
TEST_F(RegistryTest, AResetPutsAsideWhateverIsInTheHivesPlace) {
  const std::string large = "REGEDIT4\n" + std::string(16'000'000, '\n');
  const std::string nearlyFull =
      "REGEDIT4\n" + std::string(ce::registry::kMaxHiveSize - 20, '\n');
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> make;
    std::string reason;  // said of what was put aside; empty when the hive is kept whole
    bool asAnotherUser = false;
  };
  const Case cases[] = {
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, "it is a directory"},
      {"FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "it is a FIFO"},
      {"16 MB", [&](const fs::path& p) { WriteText(p, large); },
       "it holds 16000009 bytes, more than the 1048576 a hive may hold"},
      // The installed key and its four values take 150 bytes.
      {"nearly full", [&](const fs::path& p) { WriteText(p, nearlyFull); }, ""},
      {"not ours to read",
       [](const fs::path& p) {
         WriteText(p, "REGEDIT4\n");
         ::chmod(p.c_str(), 0);
         ::chmod(p.parent_path().c_str(), 0777);  // the folder is open to the other user
       },
       "it cannot be read: Permission denied", true},
  };
  const fs::path bad = hive.Path().string() + ".bad";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const fs::path& p : {hive.Path(), bad, fs::path(hive.Path().string() + ".lock")})
      fs::remove_all(p);
    c.make(hive.Path());
    const auto kept = fs::status(hive.Path());
    const std::string text = fs::is_regular_file(kept) ? ReadText(hive.Path()) : "";
    ::testing::internal::CaptureStderr();
    const auto [result, reason] = Reset(Registry(), c.asAnotherUser);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, ERROR_SUCCESS) << reason;
    if (!c.asAnotherUser) {
      EXPECT_NE(said.find(c.reason.empty() ? " would hold " : " put aside as " + bad.string() +
                                                                  ": " + c.reason),
                std::string::npos)
          << said;
    }
    EXPECT_EQ(fs::status(bad).type(), kept.type());
    if (fs::is_regular_file(kept)) {
      ::chmod(bad.c_str(), 0600);
      EXPECT_TRUE(ReadText(bad) == text) << "the old file is not kept whole";
    }
    DWORD value = 0;
    EXPECT_EQ(ReadDword(L"Size", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 10u);
  }
}

TEST_F(RegistryTest, AResetPutsAsideBesideWhatWasPutAsideBefore) {
  fs::create_directory(hive.Path());
  WriteText(hive.Path().string() + ".bad", "earlier");
  EXPECT_EQ(Registry().Reinstall(ce::registry::InstallScript()), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(hive.Path().string() + ".bad"), "earlier");
  EXPECT_TRUE(fs::is_directory(hive.Path().string() + ".bad.2"));
}

// A save that would make the hive larger than a hive may be keeps the program's own keys alone,
// with the change, rather than fail, and keeps the old text beside it.
TEST_F(RegistryTest, ASaveThatWouldCrossTheCapKeepsTheProgramsKeysAlone) {
  const std::string start = "REGEDIT4\n\n" + std::string(kZorvatSection) +
                            "\n\"Size\"=dword:0000000c\n\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\"Colour\"=\"blue\"\n";
  const std::string full = start + std::string(ce::registry::kMaxHiveSize - start.size() - 5, '\n');
  hive.Write(full);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WriteDword(L"TimerLimit", 3), ERROR_SUCCESS);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zorvat: " + hive.Path().string() + " would hold 1048599 bytes, more than the 1048576 "
            "a hive may hold: its text is kept in " + hive.Path().string() +
            ".bad, and the hive keeps the program's own keys alone\n");
  EXPECT_TRUE(ReadText(hive.Path().string() + ".bad") == full) << "the old text is not kept";
  EXPECT_EQ(hive.Read(), "REGEDIT4\n\n" + std::string(kZorvatSection) +
                             "\n\"Size\"=dword:0000000c\n\"TimerLimit\"=dword:00000003\n");
}

// Every save that fails says which file and why.
TEST_F(RegistryTest, ASaveThatFailsSaysWhichFileAndWhy) {
  const std::string lock = hive.Path().string() + ".lock";
  const fs::path other = hive.Folder() / "other";
  struct Case {
    const char* label;
    std::function<void()> make;
    std::string why;
  };
  const Case cases[] = {
      {"lock a symbolic link", [&] { fs::create_symlink(other, lock); },
       "its lock " + lock + " is a symbolic link"},
      {"lock a hard link",
       [&] {
         WriteText(other, "another file's text");
         fs::create_hard_link(other, lock);
       },
       "its lock " + lock + " has 2 names: it is a hard link to another file"},
      {"hive a directory", [&] { fs::create_directory(hive.Path()); }, "it is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const fs::path& p : {hive.Path(), fs::path(lock), other}) fs::remove_all(p);
    c.make();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(WriteDword(L"Size", 10), ERROR_ACCESS_DENIED);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zorvat: cannot save " + hive.Path().string() + ": " + c.why + "\n");
    EXPECT_EQ(Registry().LastFailure(), c.why);
    EXPECT_TRUE(Registry().AnyChangeFailed());
    EXPECT_EQ(ReadText(other), fs::exists(other) ? "another file's text" : "");
  }
}

TEST_F(RegistryTest, AFileThatIsNotAHiveIsSetAsideByTheFirstSave) {
  static constexpr char kBytes[] = "\xFF\xFE\0[\x01\x02]\n\"Size\"=dword:0000000a\n";
  const std::string garbage(kBytes, sizeof kBytes - 1);
  hive.Write(garbage);
  DWORD value = 0;
  EXPECT_EQ(ReadDword(L"Size", &value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(hive.Read(), garbage);

  EXPECT_EQ(WriteDword(L"Size", 10), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(hive.Folder() / "registry.reg.bad"), garbage);
  EXPECT_EQ(hive.Read(), "REGEDIT4\n\n" + std::string(kZorvatSection) +
                             "\n\"Size\"=dword:0000000a\n");
}

TEST_F(RegistryTest, SavingKeepsEveryOtherLineOfTheFile) {
  hive.Write(
      "REGEDIT4\r\n"
      "; written by hand\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\VORKAL\\Zorvat]\r\n"
      "\"Size\"=dword:00000011\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\r\n"
      "\"EnableSound\"=dword:1\r\n"
      "\"Size\"=hex(4):0c,00,00,00\r\n"
      "; a comment among the values\r\n"
      "\"TimerMode\"=dword:00000000\r\n"
      "; about the next key\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
      "\"Colour\"=\"blue\"\r\n"
      "\"Broken\"=dword:");
  // All four are written, as at the end of every run; only what changed changes in the file.
  EXPECT_EQ(WriteDword(L"EnableSound", 1), ERROR_SUCCESS);
  EXPECT_EQ(WriteDword(L"Size", 20), ERROR_SUCCESS);
  EXPECT_EQ(WriteDword(L"TimerMode", 0), ERROR_SUCCESS);
  EXPECT_EQ(WriteDword(L"TimerLimit", 5), ERROR_SUCCESS);
  EXPECT_EQ(WriteDword(L"Best", 3, L"SOFTWARE\\Other\\Scores"), ERROR_SUCCESS);
  EXPECT_EQ(hive.Read(),
            "REGEDIT4\r\n"
            "; written by hand\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\VORKAL\\Zorvat]\r\n"
            "\"Size\"=dword:00000011\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\r\n"
            "\"EnableSound\"=dword:1\r\n"
            "\"Size\"=dword:00000014\r\n"
            "; a comment among the values\r\n"
            "\"TimerMode\"=dword:00000000\r\n"
            "\"TimerLimit\"=dword:00000005\r\n"
            "; about the next key\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
            "\"Colour\"=\"blue\"\r\n"
            "\"Broken\"=dword:\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other\\Scores]\r\n"
            "\"Best\"=dword:00000003\r\n");
}

}  // namespace
}  // namespace registry_test
