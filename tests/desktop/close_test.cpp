// Ending the program from outside in every state it can be in: the window's close button,
// SIGTERM, SIGINT, SIGHUP and the X server going away each end it through the main window's
// destruction, which saves the settings.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>

#include "x_session.h"

namespace {

enum class State { Title, Game, Question, About, Options };
enum class Ending { CloseButton, Terminate, Interrupt, HangUp, ServerGone };

struct CloseCase {
  State state;
  Ending ending;
};

std::string NameOf(const CloseCase& c) {
  const char* states[] = {"Title", "Game", "Question", "About", "Options"};
  const char* endings[] = {"CloseButton", "SIGTERM", "SIGINT", "SIGHUP", "ServerGone"};
  return std::string(states[static_cast<int>(c.state)]) + "_" +
         endings[static_cast<int>(c.ending)];
}
void PrintTo(const CloseCase& c, std::ostream* out) { *out << NameOf(c); }
std::string Name(const ::testing::TestParamInfo<CloseCase>& p) { return NameOf(p.param); }

class Closing : public ::testing::TestWithParam<CloseCase> {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    dir_ = std::filesystem::temp_directory_path() /
           ("zorvat-close-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (!session_.Ok()) GTEST_SKIP() << "Xvfb could not start";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  XSession session_;
};

TEST_P(Closing, EndsThroughTheMainWindowSavingTheSettings) {
  std::filesystem::path hive = dir_ / "registry.reg";
  // Values of another type: the save at the end writes them back as numbers.
  std::ofstream(hive) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n"
                         "\"EnableSound\"=hex:00,00,00,00\n\"Size\"=hex:0c,00,00,00\n"
                         "\"TimerMode\"=hex:00,00,00,00\n\"TimerLimit\"=hex:00,00,00,00\n";
  ASSERT_TRUE(session_.Launch({"ZORVAT_HIVE=" + hive.string(),
                               "ZORVAT_RUNTIME_DIR=" + (dir_ / "run").string(),
                               "HOME=" + dir_.string()}));
  constexpr int kBar = 320 - 13;
  const ce::gdi::Surface title = session_.Capture();
  switch (GetParam().state) {
    case State::Title:
      break;
    case State::Game:
      session_.Click(120, 150);
      break;
    case State::Question:
      session_.Click(120, 150);
      session_.Click(30, kBar);  // Return asks whether to quit the game
      break;
    case State::About:
      session_.Click(100, kBar);
      break;
    case State::Options:
      session_.Click(30, kBar);
      break;
  }

  if (GetParam().state != State::Title) {
    EXPECT_NE(session_.Capture().pixels, title.pixels) << "the screen did not change";
  }

  std::optional<int> status;
  // Without its display the program cannot go on: it says so, saves and ends with code 1.
  std::optional<int> expected(GetParam().ending == Ending::ServerGone ? 1 : 0);
  switch (GetParam().ending) {
    case Ending::CloseButton:
      status = session_.CloseAndWait();
      break;
    case Ending::Terminate:
      status = session_.SignalAndWait(SIGTERM);
      break;
    case Ending::Interrupt:
      status = session_.SignalAndWait(SIGINT);
      break;
    case Ending::HangUp:
      status = session_.SignalAndWait(SIGHUP);
      break;
    case Ending::ServerGone:
      status = session_.StopServerAndWait();
      EXPECT_NE(session_.ProgramErrors().find("zorvat: the connection to display :"),
                std::string::npos)
          << session_.ProgramErrors();
      break;
  }
  EXPECT_EQ(status, expected);
  std::stringstream saved;
  saved << std::ifstream(hive).rdbuf();
  EXPECT_NE(saved.str().find("\"Size\"=dword:0000000c"), std::string::npos) << saved.str();
}

std::vector<CloseCase> AllCases() {
  std::vector<CloseCase> cases;
  for (State s : {State::Title, State::Game, State::Question, State::About, State::Options})
    for (Ending e : {Ending::CloseButton, Ending::Terminate, Ending::Interrupt, Ending::HangUp,
                     Ending::ServerGone})
      cases.push_back({s, e});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryState, Closing, ::testing::ValuesIn(AllCases()), Name);

}  // namespace
