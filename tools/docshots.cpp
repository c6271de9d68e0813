// zorvat-docshots: pictures of each screen for the README, taken from the headless device as a
// player reaches them: the title screen, a game with a trail, a won game, the About dialog and
// the three pages of the Options sheet.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/headless/headless_program.h"
#include "maze/grid.h"
#include "resource/module_table.h"
#include "resource/program_module.h"
#include "shell/nav_bar.h"
#include "tools/way_out.h"
#include "user/dialogs/property_sheet.h"

namespace {

constexpr int kTop = 26;  // the main window starts below the navigation bar
constexpr int kBar = 320 - 13;  // the middle of the button bar at the bottom

void TapMiddle(ce::HeadlessProgram& program, const RECT& r) {
  program.Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Drags the trail along the first `cells` cells of the way out.
void DrawTrail(ce::HeadlessProgram& program, size_t cells) {
  std::vector<GridPos> path = zorvat::WayOut();
  POINT p = zorvat::CellCentre(path[0]);
  program.Press(p.x, p.y);
  for (size_t i = 1; i < std::min(cells, path.size()); ++i) {
    p = zorvat::CellCentre(path[i]);
    program.Move(p.x, p.y);
  }
  program.Release(p.x, p.y);
}

bool Save(ce::HeadlessProgram& program, const std::filesystem::path& dir, const char* name) {
  std::string path = (dir / name).string();
  if (!program.Backend().SaveFrame(path, 2)) {
    std::fprintf(stderr, "zorvat-docshots: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: zorvat-docshots OUTDIR\n"
               "  writes pictures of the program's screens into OUTDIR, as PNG files\n",
               argc == 2 && std::string(argv[1]) == "--help" ? stdout : stderr);
    return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  // A device of its own: a hive with the installed values in a scratch folder.
  std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                  ("zorvat-docshots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  ::setenv("ZORVAT_HIVE", (scratch / "registry.reg").c_str(), 1);
  std::ofstream(scratch / "registry.reg")
      << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n"
         "\"EnableSound\"=dword:00000001\n\"Size\"=dword:0000000f\n"
         "\"TimerMode\"=dword:00000000\n\"TimerLimit\"=dword:00000000\n";

  bool ok = true;
  {
    ce::HeadlessProgram program(
        [] {
          wchar_t commandLine[] = L"";
          return WinMain(ce::Device::Current().Modules().ProgramInstance(), nullptr, commandLine,
                         SW_SHOW);
        },
        [](ce::Device& device, ce::HeadlessBackend& backend) {
          ce::resource::RegisterProgramModule();
          // A tick count that gives a maze with a good long way out.
          backend.SetMilliseconds(20021222);
          (void)device;
        });
    ok = ok && Save(program, dir, "title.png");

    program.Tap(100, kBar);  // About
    ok = ok && Save(program, dir, "about.png");
    TapMiddle(program, ce::shell::NavBar::OkButton());

    program.Tap(30, kBar);  // Options
    HWND sheet = ce::user::OpenPropertySheet();
    const char* pages[] = {"options-general.png", "options-maze-size.png", "options-timer.png"};
    for (int page = 0; page < 3 && sheet != nullptr; ++page) {
      if (auto tab = ce::user::SheetTab(sheet, page)) TapMiddle(program, *tab);
      ok = ok && Save(program, dir, pages[page]);
    }
    ok = ok && sheet != nullptr;
    TapMiddle(program, ce::shell::NavBar::OkButton());

    program.Tap(120, kTop + 120);
    for (int i = 0; i < 42; ++i) program.Advance(1000);
    DrawTrail(program, zorvat::WayOut().size() / 2);
    ok = ok && Save(program, dir, "game.png");
    DrawTrail(program, zorvat::WayOut().size());
    ok = ok && Save(program, dir, "won.png");
    program.Close();
  }
  std::filesystem::remove_all(scratch);
  return ok ? 0 : 1;
}
