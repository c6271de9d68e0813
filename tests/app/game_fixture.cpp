#include "game_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "device/device.h"
#include "game_state.h"
#include "resource/module_table.h"
#include "gdi/inspect.h"
#include "resource/program_module.h"
#include "user/messaging.h"

const char kInstalledHive[] =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n\"EnableSound\"=dword:00000001\n"
    "\"Size\"=dword:0000000a\n\"TimerMode\"=dword:00000000\n\"TimerLimit\"=dword:00000000\n";

std::string HiveWith(const std::string& enableSound, const std::string& size,
                     const std::string& timerMode, const std::string& timerLimit) {
  std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n";
  auto add = [&](const char* name, const std::string& value) {
    if (!value.empty()) text += std::string("\"") + name + "\"=" + value + "\n";
  };
  add("EnableSound", enableSound);
  add("Size", size);
  add("TimerMode", timerMode);
  add("TimerLimit", timerLimit);
  return text;
}

GameTest::GameTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir_ = std::filesystem::temp_directory_path() /
         ("zorvat-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
          std::to_string(::getpid()));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  ::setenv("ZORVAT_HIVE", HivePath().c_str(), 1);
  ::setenv("ZORVAT_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
  // Whatever an earlier test left in the game's variables is gone.
  zorvat::RestoreGameState();
}

GameTest::~GameTest() {
  program_.reset();
  std::filesystem::remove_all(dir_);
}

void GameTest::Start(std::optional<std::string> hive, StartOptions options) {
  program_.reset();  // a program started before ends with its device
  zorvat::RestoreGameState();  // and this one starts as a new process of the program
  if (hive) std::ofstream(HivePath()) << *hive;
  program_ = std::make_unique<ce::HeadlessProgram>(
      [] {
        wchar_t commandLine[] = L"";
        return WinMain(ce::Device::Current().Modules().ProgramInstance(), nullptr, commandLine,
                       SW_SHOW);
      },
      [options](ce::Device& device, ce::HeadlessBackend& backend) {
        ce::resource::RegisterProgramModule();
        backend.SetAudioAvailable(options.audio);
        if (options.peers) device.ListenToPeers();
      });
}

::testing::AssertionResult GameTest::ShowsBitmap(int id, int x, int y, bool keyed,
                                                 bool inverted) {
  HBITMAP bitmap = LoadBitmapW(ce::Device::Current().Modules().ProgramInstance(),
                               MAKEINTRESOURCEW(id));
  if (bitmap == nullptr) return ::testing::AssertionFailure() << "no bitmap " << id;
  auto pixels = ce::gdi::CopyPixels(bitmap);
  DeleteObject(bitmap);
  int differ = 0;
  for (int by = 0; by < pixels->height; ++by)
    for (int bx = 0; bx < pixels->width; ++bx) {
      uint32_t want = pixels->At(bx, by);
      if (keyed && want == 0x00FF00FF) continue;
      if (inverted) want = ~want & 0x00FFFFFF;
      if (Pixel(x + bx, y + by) != want) ++differ;
    }
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " pixels of bitmap " << id << " differ at ("
                                       << x << ", " << y << ")";
}

std::wstring GameTest::BoxText() const {
  auto boxes = Boxes();
  EXPECT_EQ(boxes.size(), 1u);
  return boxes.empty() ? L"" : boxes.back().text;
}

void GameTest::Answer(int id) {
  auto boxes = Boxes();
  ASSERT_FALSE(boxes.empty()) << "no message box to answer";
  auto button = ce::user::MessageBoxButton(boxes.back().box, id);
  ASSERT_TRUE(button.has_value()) << "the box has no button " << id;
  Tap((button->left + button->right) / 2, (button->top + button->bottom) / 2);
}

std::wstring GameTest::String(UINT id) const {
  wchar_t text[256];
  int n = LoadStringW(ce::Device::Current().Modules().ProgramInstance(), id, text, 256);
  return std::wstring(text, static_cast<size_t>(n));
}

std::string GameTest::HiveText() const {
  std::ifstream in(HivePath());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<HWND> GameTest::TopLevelWindows() const {
  std::vector<HWND> out;
  for (ce::user::Window* w : ce::user::User().windows.TopLevel())
    if (!w->topmost) out.push_back(w->handle);
  return out;
}

RECT GameTest::ScreenRect(HWND hwnd) const {
  ce::user::Window* w = ce::user::User().windows.Find(hwnd);
  if (w == nullptr) return RECT{0, 0, 0, 0};
  POINT o = w->ScreenOrigin();
  return RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

void GameTest::TapWindow(HWND hwnd) { TapRect(ScreenRect(hwnd)); }
