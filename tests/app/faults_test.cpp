// Every failure the program can detect, caused by a platform call that the device makes fail,
// through the real start-up and command paths: the boxes in the order they come, the exit code,
// what is left on the device, and whether the settings reached the hive.
#include <cstdlib>

#include "app/app.h"
#include "device/device.h"
#include "device/faults.h"
#include "game_fixture.h"
#include "resources/resource.h"

namespace {

constexpr int kBarTop = 26 + 294 - 26;  // the bar's top row on the screen

// Where the fault comes in, and what the player does to reach it.
enum class Path {
  Start,        // the faults are in ZORVAT_FAULTS when the program starts
  StartGame,    // on the title screen, then a tap on it
  ReturnToTitle,  // during a game, then Return and OK to the question
  TimeOut,      // a count-down game that runs out of time, then closing the program
  Close,        // on the title screen, then closing the program
};

struct FaultCase {
  const char* name;
  const char* faults;         // in the form of ZORVAT_FAULTS
  Path path;
  std::vector<UINT> boxes;    // every box shown, in order, each answered OK
  bool saved;                 // whether the settings reached the hive at the end
  const char* notWritten = nullptr;  // a value whose write failed when they did
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

// The messages that come with the error beep and the error icon.
bool IsError(UINT id) { return id >= IDS_ERR_SETTINGS && id <= IDS_ERR_FONT_BITMAP; }
// The messages whose box belongs to the main window; the others have no owner.
bool OwnedByMain(UINT id) {
  return id == IDS_ERR_CREATE_MAZE || id == IDS_ERR_TIME_SPRITE || id == IDS_QUIT_GAME ||
         id == IDS_GAME_OVER;
}

const UINT kIds[] = {IDS_ERR_SETTINGS,       IDS_ERR_REGISTER_MAIN,   IDS_ERR_REGISTER_MENU,
                     IDS_ERR_REGISTER_TITLE, IDS_ERR_REGISTER_MAZE,   IDS_ERR_CREATE_MAIN,
                     IDS_ERR_CREATE_MENU,    IDS_ERR_CREATE_TITLE,    IDS_ERR_CREATE_MAZE,
                     IDS_ERR_OPTIONS_BUTTON, IDS_ERR_ABOUT_BUTTON,    IDS_ERR_RETURN_BUTTON,
                     IDS_ERR_RESTART_BUTTON, IDS_ERR_LOGO_SPRITE,     IDS_ERR_COPYRIGHT_SPRITE,
                     IDS_ERR_TAP_TO_START_SPRITE, IDS_ERR_TIME_SPRITE, IDS_ERR_TITLE_TIMER,
                     IDS_ERR_MAZE_TIMER,     IDS_ERR_COMMAND,         IDS_ERR_FONT_BITMAP,
                     IDS_QUIT_GAME,          IDS_GAME_WON,            IDS_GAME_OVER};

// Values stored as another type: a save writes them back as dwords, so the text shows whether
// one happened. A count-down of 15 seconds, for the time-out path.
const std::string kHive =
    HiveWith("hex:01,00,00,00", "hex:0a,00,00,00", "hex:01,00,00,00", "hex:00,00,00,00");

// The hive at the end: as it was, or with every value written back as a dword but the one
// whose write failed, which is left as it was.
std::string HiveAtTheEnd(const FaultCase& c) {
  if (!c.saved) return kHive;
  auto value = [&](const char* name, const char* written, const char* before) {
    return c.notWritten != nullptr && std::string(c.notWritten) == name ? before : written;
  };
  return HiveWith(value("EnableSound", "dword:00000001", "hex:01,00,00,00"),
                  value("Size", "dword:0000000a", "hex:0a,00,00,00"),
                  value("TimerMode", "dword:00000001", "hex:01,00,00,00"),
                  value("TimerLimit", "dword:00000000", "hex:00,00,00,00"));
}

class FaultPaths : public GameTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // The id of the message the one box on top shows; 0 for a text of no message.
  UINT ShownId() {
    std::wstring text = Boxes().back().text;
    for (UINT id : kIds)
      if (String(id) == text) return id;
    return 0;
  }

  // Answers OK to every box as it comes, recording what each showed, until none is open.
  void AnswerEveryBox() {
    while (!Program().Finished() && !Boxes().empty()) {
      ASSERT_EQ(Boxes().size(), 1u) << "boxes stacked up";
      const ce::user::OpenMessageBox box = Boxes().back();
      UINT id = ShownId();
      shown_.push_back(id);
      EXPECT_EQ(box.owner != nullptr, OwnedByMain(id)) << "owner of the box of message " << id;
      if (IsError(id)) {
        EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONHAND)) << "icon of message " << id;
        EXPECT_FALSE(box.hasCancel);
      }
      Answer(IDOK);
    }
  }

  std::vector<UINT> shown_;
};

TEST_P(FaultPaths, ShowTheirMessagesInTurnAndEndTheProgram) {
  const FaultCase& c = GetParam();
  if (c.path == Path::Start) {
    ::setenv("ZORVAT_FAULTS", c.faults, 1);
    Start(kHive);
    ::unsetenv("ZORVAT_FAULTS");
  } else {
    Start(kHive);
    ASSERT_TRUE(Boxes().empty());
    if (c.path == Path::ReturnToTitle || c.path == Path::TimeOut) Tap(120, kTop + 100);
    ASSERT_TRUE(ce::Device::Current().GetFaults().Parse(c.faults));
  }

  AnswerEveryBox();
  switch (c.path) {
    case Path::Start:
    case Path::Close:
      break;
    case Path::StartGame:
      Tap(120, kTop + 100);
      break;
    case Path::ReturnToTitle:
      Tap(30, kBarTop + 13);
      break;
    case Path::TimeOut:
      Advance(16000);
      break;
  }
  AnswerEveryBox();
  if (!Program().Finished()) Program().Close();
  AnswerEveryBox();

  EXPECT_EQ(shown_, c.boxes);
  // Every error message comes after its beep; with the audio output failing, nothing sounds.
  size_t errors = std::count_if(c.boxes.begin(), c.boxes.end(), IsError);
  size_t beeps = std::count_if(Backend().Sounds().begin(), Backend().Sounds().end(),
                               [](const auto& s) { return s.what == "beep 16"; });
  EXPECT_EQ(beeps, errors);

  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 0);
  EXPECT_TRUE(Boxes().empty());
  // A program that ended through the main window's destruction, or failed to start, leaves no
  // window; one that posted its quit itself leaves its main window to the end of its process.
  size_t left = c.path == Path::Start || c.path == Path::Close || c.saved ? 0u : 1u;
  EXPECT_EQ(TopLevelWindows().size(), left);
  EXPECT_EQ(HiveText(), HiveAtTheEnd(c));
}

INSTANTIATE_TEST_SUITE_P(
    EveryMessage, FaultPaths,
    ::testing::Values(
        // Start-up: one message, or the child's, the creator's and start-up's in turn. A
        // refused main window is destroyed, and its destruction saves the settings.
        FaultCase{"settings", "OpenKey", Path::Start, {IDS_ERR_SETTINGS}, false},
        FaultCase{"digit_bitmap", "LoadBitmap=#103", Path::Start, {IDS_ERR_FONT_BITMAP}, false},
        FaultCase{"main_class", "RegisterClass=Zorvat", Path::Start, {IDS_ERR_REGISTER_MAIN},
                  false},
        FaultCase{"menu_class", "RegisterClass=MENUWND", Path::Start, {IDS_ERR_REGISTER_MENU},
                  false},
        FaultCase{"title_class", "RegisterClass=TITLEWND", Path::Start,
                  {IDS_ERR_REGISTER_TITLE}, false},
        FaultCase{"maze_class", "RegisterClass=MAZEWND", Path::Start, {IDS_ERR_REGISTER_MAZE},
                  false},
        FaultCase{"main_window", "CreateWindow=Zorvat", Path::Start, {IDS_ERR_CREATE_MAIN},
                  false},
        FaultCase{"menu_window", "CreateWindow=MENUWND", Path::Start,
                  {IDS_ERR_CREATE_MENU, IDS_ERR_CREATE_MAIN}, true},
        FaultCase{"title_window", "CreateWindow=TITLEWND", Path::Start,
                  {IDS_ERR_CREATE_TITLE, IDS_ERR_CREATE_MAIN}, true},
        FaultCase{"options_button", "CreateWindow=#102", Path::Start,
                  {IDS_ERR_OPTIONS_BUTTON, IDS_ERR_CREATE_MENU, IDS_ERR_CREATE_MAIN}, true},
        FaultCase{"about_button", "CreateWindow=#103", Path::Start,
                  {IDS_ERR_ABOUT_BUTTON, IDS_ERR_CREATE_MENU, IDS_ERR_CREATE_MAIN}, true},
        FaultCase{"return_button", "CreateWindow=#104", Path::Start,
                  {IDS_ERR_RETURN_BUTTON, IDS_ERR_CREATE_MENU, IDS_ERR_CREATE_MAIN}, true},
        FaultCase{"restart_button", "CreateWindow=#105", Path::Start,
                  {IDS_ERR_RESTART_BUTTON, IDS_ERR_CREATE_MENU, IDS_ERR_CREATE_MAIN}, true},
        FaultCase{"logo_at_start", "LoadBitmap=#105", Path::Start,
                  {IDS_ERR_LOGO_SPRITE, IDS_ERR_CREATE_TITLE, IDS_ERR_CREATE_MAIN}, true},
        FaultCase{"banner_at_start", "LoadBitmap=#111", Path::Start,
                  {IDS_ERR_COPYRIGHT_SPRITE, IDS_ERR_CREATE_TITLE, IDS_ERR_CREATE_MAIN}, true},
        FaultCase{"prompt_at_start", "LoadBitmap=#114", Path::Start,
                  {IDS_ERR_TAP_TO_START_SPRITE, IDS_ERR_CREATE_TITLE, IDS_ERR_CREATE_MAIN},
                  true},
        // The quit posted with 1400 waits until the two messages after it have been read.
        FaultCase{"blink_timer_at_start", "SetTimer=TITLEWND", Path::Start,
                  {IDS_ERR_TITLE_TIMER, IDS_ERR_CREATE_TITLE, IDS_ERR_CREATE_MAIN}, true},

        // Start: the maze window's own message, then the command's.
        FaultCase{"maze_window", "CreateWindow=MAZEWND", Path::StartGame,
                  {IDS_ERR_CREATE_MAZE, IDS_ERR_COMMAND}, false},
        FaultCase{"time_display", "LoadBitmap=#102", Path::StartGame,
                  {IDS_ERR_TIME_SPRITE, IDS_ERR_CREATE_MAZE, IDS_ERR_COMMAND}, false},
        FaultCase{"clock_timer", "SetTimer=MAZEWND", Path::StartGame,
                  {IDS_ERR_MAZE_TIMER, IDS_ERR_CREATE_MAZE, IDS_ERR_COMMAND}, false},

        // Return: the question, the title window's message, the creator's, the command's. A
        // failed logo destroys the main window, which saves the settings.
        FaultCase{"title_window_on_return", "CreateWindow=TITLEWND", Path::ReturnToTitle,
                  {IDS_QUIT_GAME, IDS_ERR_CREATE_TITLE, IDS_ERR_COMMAND}, false},
        FaultCase{"logo_on_return", "LoadBitmap=#105", Path::ReturnToTitle,
                  {IDS_QUIT_GAME, IDS_ERR_LOGO_SPRITE, IDS_ERR_CREATE_TITLE, IDS_ERR_COMMAND},
                  true},
        FaultCase{"banner_on_return", "LoadBitmap=#111", Path::ReturnToTitle,
                  {IDS_QUIT_GAME, IDS_ERR_COPYRIGHT_SPRITE, IDS_ERR_CREATE_TITLE,
                   IDS_ERR_COMMAND},
                  false},
        FaultCase{"prompt_on_return", "LoadBitmap=#114", Path::ReturnToTitle,
                  {IDS_QUIT_GAME, IDS_ERR_TAP_TO_START_SPRITE, IDS_ERR_CREATE_TITLE,
                   IDS_ERR_COMMAND},
                  false},
        FaultCase{"blink_timer_on_return", "SetTimer=TITLEWND", Path::ReturnToTitle,
                  {IDS_QUIT_GAME, IDS_ERR_TITLE_TIMER, IDS_ERR_CREATE_TITLE, IDS_ERR_COMMAND},
                  false},

        // Failures nothing reports: the game goes on, and the program ends as usual.
        FaultCase{"saving", "SetValue", Path::Close, {}, false},
        // One failed write does not stop the others.
        FaultCase{"saving_EnableSound", "SetValue=EnableSound", Path::Close, {}, true,
                  "EnableSound"},
        FaultCase{"audio_output", "Audio", Path::TimeOut, {IDS_GAME_OVER}, true}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

}  // namespace
