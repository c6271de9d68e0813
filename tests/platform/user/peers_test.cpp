// The device's answers to other devices and its lock files: an answer that comes after the
// asker's time is up, and the files that a lock refuses.
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "device/lock_file.h"
#include "user_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fresh folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string name = (fs::temp_directory_path() / "zorvat-peers-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    path_ = name;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Asks the device listening on `socket` one question, as another device does; the answer's
// line, or "" when the connection ended without one.
std::string Ask(const fs::path& socket, const std::string& question) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return "could not connect";
  }
  (void)!::send(fd, question.data(), question.size(), MSG_NOSIGNAL);
  std::string answer;
  char c;
  while (::recv(fd, &c, 1, 0) == 1 && c != '\n') answer += c;
  ::close(fd);
  return answer;
}

class PeersTest : public UserTest {
 protected:
  PeersTest() {
    ::setenv("ZORVAT_HIVE", (folder_.Path() / "registry.reg").c_str(), 1);
    ::setenv("ZORVAT_RUNTIME_DIR", (folder_.Path() / "run").c_str(), 1);
  }
  ~PeersTest() override {
    ::unsetenv("ZORVAT_HIVE");
    ::unsetenv("ZORVAT_RUNTIME_DIR");
  }
  fs::path Socket() const {
    return folder_.Path() / "run" / (std::to_string(::getpid()) + ".sock");
  }
  // Asks while the device's thread runs.
  std::string AskWhilePumping(const std::string& question) {
    auto answer = std::async(std::launch::async, [&] { return Ask(Socket(), question); });
    while (answer.wait_for(5ms) != std::future_status::ready) Pump();
    return answer.get();
  }

  TempFolder folder_;
};

// The program's thread may answer a question after the asker's time is up (here a window takes
// longer than that to be activated): the answer goes nowhere, and later questions are answered.
TEST_F(PeersTest, AnAnswerAfterTheAskersTimeIsUpGoesNowhere) {
  ASSERT_TRUE(device_->ListenToPeers());
  HWND slow = MakeTop();
  HWND other = MakeTop();
  ASSERT_NE(other, nullptr);
  Pump();
  bool activated = false;
  handler = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (hwnd == slow && message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
      activated = true;
      std::this_thread::sleep_for(2500ms);
    }
    return false;
  };
  const std::string id = std::to_string(reinterpret_cast<uintptr_t>(slow));
  EXPECT_EQ(AskWhilePumping("RAISE\t" + id + "\n"), "");
  EXPECT_TRUE(activated);
  handler = nullptr;
  EXPECT_EQ(AskWhilePumping("FIND\t-\t=top\n").rfind("WINDOW\t", 0), 0u);
}

// The files a lock is never taken on: each is said, and none is changed.
TEST(LockFile, RefusesAnyFileButOneOfItsOwn) {
  TempFolder folder;
  const fs::path lock = folder.Path() / "the.lock";
  const fs::path other = folder.Path() / "other";
  struct Case {
    const char* label;
    std::function<void()> make;
    std::string problem;
  };
  const Case cases[] = {
      {"a symbolic link", [&] { fs::create_symlink(other, lock); }, "is a symbolic link"},
      {"a hard link",
       [&] {
         std::ofstream(other) << "kept";
         fs::create_hard_link(other, lock);
       },
       "has 2 names: it is a hard link to another file"},
      {"a directory", [&] { fs::create_directory(lock); }, "is a directory"},
      {"a FIFO", [&] { ::mkfifo(lock.c_str(), 0600); }, "is a FIFO"},
      {"another user's", [&] {
         std::ofstream(lock) << "";
         (void)!::chown(lock.c_str(), 65534, 65534);
       },
       ::geteuid() == 0 ? "belongs to another user" : ""},
  };
  for (const Case& c : cases) {
    if (c.problem.empty()) continue;  // only root can give a file away
    SCOPED_TRACE(c.label);
    for (const fs::path& p : {lock, other}) fs::remove_all(p);
    c.make();
    ce::LockFile file(lock, {});
    EXPECT_EQ(file.GetState(), ce::LockFile::State::Unavailable);
    EXPECT_EQ(file.Problem(), c.problem);
    file.Write("123\n");
    EXPECT_FALSE(fs::exists(other) && fs::file_size(other) != 4) << "the other file changed";
  }
}

TEST(LockFile, WaitsForAnotherHolderWithinItsPatienceUnlessInterrupted) {
  TempFolder folder;
  const fs::path lock = folder.Path() / "the.lock";
  ce::LockFile first(lock, {});
  ASSERT_TRUE(first.Held());
  first.Write("1\n");

  ce::LockFile second(lock, {200ms});
  EXPECT_EQ(second.GetState(), ce::LockFile::State::Taken);
  EXPECT_FALSE(second.Interrupted());
  EXPECT_EQ(second.Read(), "1");

  // An interrupt ends a long wait at once.
  const int interrupt = ::eventfd(1, EFD_CLOEXEC);
  const auto start = std::chrono::steady_clock::now();
  ce::LockFile third(lock, {30s, interrupt});
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(third.GetState(), ce::LockFile::State::Taken);
  EXPECT_TRUE(third.Interrupted());
  ::close(interrupt);
}

}  // namespace
