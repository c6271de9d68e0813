// The soak: one run of the program on the headless device, played for a long time by random
// stylus strokes over many games, with returns, restarts, the clock, losing and regaining the
// focus, message boxes, the About dialog and the Options sheet in between. The game's state is
// checked after every event; at the end the graphics objects and the live heap are back where
// they were after the first game, and the resident memory has grown by less than 1 MB.
//
//   soak [--events N] [--games N] [--seed N]     (defaults: a million events, a thousand games)
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "app/app.h"
#include "device/device.h"
#include "game_driver.h"
#include "gdi/inspect.h"
#include "shell/nav_bar.h"
#include "user/dialogs/property_sheet.h"
#include "user/message_box.h"
#include "user/messaging.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

using zorvat_fuzz::Event;

#ifdef SOAK_ASAN
size_t LiveHeap() { return __sanitizer_get_current_allocated_bytes(); }
#else
// What the device and the game hold through new, on every thread (the allocator's own figures
// cover one arena only).
std::atomic<size_t> liveBytes{0};
size_t LiveHeap() { return liveBytes.load(); }
#endif

long ResidentKb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The event that taps a point of the screen.
Event TapAt(int x, int y) {
  return Event{Event::TapAnywhere, static_cast<uint8_t>((x * 256 + 255) / 240),
               static_cast<uint8_t>((y * 256 + 319) / 320)};
}

// The event that puts the stylus at the centre of a cell of the maze.
Event AtCell(uint8_t kind, LONG column, LONG row) {
  float size = 228.0f / static_cast<float>(maze::grid.cols);
  int x = 6 + static_cast<int>((static_cast<float>(column) + 0.5f) * size);
  int y = 26 + 34 + static_cast<int>((static_cast<float>(row) + 0.5f) * size);
  return Event{kind, static_cast<uint8_t>((x * 256 + 255) / 240),
               static_cast<uint8_t>(((y - 54) * 256 + 239) / 240)};
}

constexpr int kBar = 320 - 13;

class Soak {
 public:
  Soak(const std::filesystem::path& hive, uint32_t seed)
      : driver_(hive, zorvat_fuzz::Settings{}), random_(seed) {}

  // Plays one event; stops the soak with a message when the game's state is wrong.
  void Play(const Event& e) {
    std::string wrong = driver_.Apply(e);
    ++events_;
    // The device keeps what it presented and played for those who look; the soak does not.
    driver_.Program().Backend().ClearPresented();
    driver_.Program().Backend().ClearSounds();
    if (!wrong.empty()) {
      std::fprintf(stderr, "soak: after %ld events: %s\n", events_, wrong.c_str());
      std::exit(1);
    }
  }

  bool InGame() const { return mazeWindow != nullptr && IsWindow(mazeWindow); }
  bool BoxOpen() const { return !ce::user::OpenMessageBoxes().empty(); }
  bool SheetOpen() const { return ce::user::OpenPropertySheet() != nullptr; }
  // A message box, the About dialog or the Options sheet: a window over the main window.
  bool SomethingOpen() const {
    for (ce::user::Window* w : ce::user::User().windows.TopLevel())
      if (!w->topmost && w->handle != mainWindow) return true;
    return false;
  }
  int Chance(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // A stroke: down on a cell, through neighbouring cells, up.
  void Stroke() {
    LONG n = maze::grid.cols;
    LONG x = Chance(static_cast<int>(n)), y = Chance(static_cast<int>(n));
    if (Chance(2)) {
      x = maze::player.x;  // from the head of the trail, mostly
      y = maze::player.y;
    }
    Play(AtCell(Event::Press, x, y));
    for (int steps = 1 + Chance(24); steps > 0 && InGame(); --steps) {
      switch (Chance(4)) {
        case 0: y = std::max<LONG>(0, y - 1); break;
        case 1: y = std::min<LONG>(n - 1, y + 1); break;
        case 2: x = std::min<LONG>(n - 1, x + 1); break;
        default: x = std::max<LONG>(0, x - 1); break;
      }
      Play(AtCell(Event::Move, x, y));
    }
    Play(AtCell(Event::Release, x, y));
  }

  // The trail from the entrance to the exit in one stroke: a win.
  void Solve() {
    const LONG n = maze::grid.cols;
    std::vector<int> from(GRID_SIDE * GRID_SIDE, -1);
    std::vector<GridPos> queue{maze::start};
    from[maze::start.x * GRID_SIDE + maze::start.y] = maze::start.x * GRID_SIDE + maze::start.y;
    const struct {
      int dx, dy;
      WORD closed;
    } sides[] = {{0, -1, CELL_CLOSED_TOP}, {0, 1, CELL_CLOSED_BOTTOM}, {1, 0, CELL_CLOSED_RIGHT},
                 {-1, 0, CELL_CLOSED_LEFT}};
    for (size_t i = 0; i < queue.size(); ++i) {
      GridPos p = queue[i];
      for (const auto& side : sides) {
        GridPos next{p.x + side.dx, p.y + side.dy};
        if ((maze::grid.cells[p.x * GRID_SIDE + p.y] & side.closed) || next.x < 0 ||
            next.y < 0 || next.x >= n || next.y >= n || from[next.x * GRID_SIDE + next.y] >= 0)
          continue;
        from[next.x * GRID_SIDE + next.y] = p.x * GRID_SIDE + p.y;
        queue.push_back(next);
      }
    }
    std::vector<GridPos> path;
    for (int at = maze::exit.x * GRID_SIDE + maze::exit.y;; at = from[at]) {
      path.insert(path.begin(), GridPos{at / GRID_SIDE, at % GRID_SIDE});
      if (at == from[at]) break;
    }
    Play(AtCell(Event::Press, path.front().x, path.front().y));  // on the entrance: a restart
    for (size_t i = 1; i < path.size() && InGame() && !SomethingOpen(); ++i)
      Play(AtCell(Event::Move, path[i].x, path[i].y));
    if (!SomethingOpen()) Play(AtCell(Event::Release, path.back().x, path.back().y));
  }

  // One event or a few of a game in play.
  void PlayGame() {
    int what = Chance(100);
    if (solveThis_ && gameEvents_ > 20) {
      solveThis_ = false;
      Solve();
    } else if (what < 70) {
      Stroke();
    } else if (what < 85) {
      Play(AtCell(Event::Tap, Chance(static_cast<int>(maze::grid.cols)),
                  Chance(static_cast<int>(maze::grid.cols))));
    } else if (what < 90) {
      Play(Event{Event::Wait, static_cast<uint8_t>(Chance(256)), 0});
    } else if (what < 93) {
      Play(Event{static_cast<uint8_t>(Chance(256)), static_cast<uint8_t>(Chance(256)),
                 static_cast<uint8_t>(Chance(256))});  // anything at all
    } else if (what < 95) {
      ++restarts_;
      Play(TapAt(90, kBar));  // Restart
    } else if (what < 96) {
      Play(Event{Event::Focus, 0, 0});
      Play(Event{Event::Wait, static_cast<uint8_t>(Chance(256)), 0});
      Play(Event{Event::Focus, 0, 0});
    } else if (gameEvents_ > gameLength_ || what < 97) {
      Play(TapAt(30, kBar));  // Return; the question, if any, is answered below
    }
  }

  // Answers the box on top: OK mostly, Cancel now and then.
  void AnswerBox() {
    auto boxes = ce::user::OpenMessageBoxes();
    if (!boxes.empty()) {
      const std::wstring& text = boxes.back().text;
      ++(text.starts_with(L"CONGRATULATIONS") ? wins_
         : text.starts_with(L"GAME OVER")     ? timeOuts_
                                              : questions_);
    }
    Play(Event{Event::Answer, static_cast<uint8_t>(Chance(4) == 0), 0});
  }

  // On the title screen: the About dialog, the Options sheet with a few taps on it, or a game.
  void OnTitle() {
    int what = Chance(20);
    if (what == 0) {
      ++abouts_;
      Play(TapAt(100, kBar));  // About
      Play(Event{Event::Answer, 0, 0});
    } else if (what == 1) {
      ++sheets_;
      Play(TapAt(30, kBar));  // Options
      for (int taps = Chance(6); taps > 0 && SheetOpen(); --taps)
        Play(TapAt(Chance(240), 26 + Chance(294)));
      if (SheetOpen()) Play(Event{Event::Answer, 0, 0});
    } else if (what == 2) {
      // The Timer page: a count-down now and then, of the shortest limit, or the stopwatch.
      ++sheets_;
      Play(TapAt(30, kBar));
      HWND sheet = ce::user::OpenPropertySheet();
      if (auto tab = ce::user::SheetTab(sheet, 2)) {
        Play(TapAt((tab->left + tab->right) / 2, (tab->top + tab->bottom) / 2));
        HWND choice = GetDlgItem(ce::user::SheetPage(sheet, 2), Chance(3) == 0 ? 1007 : 1006);
        if (ce::user::Window* w = ce::user::User().windows.Find(choice)) {
          POINT o = w->ScreenOrigin();
          Play(TapAt(o.x + 5, o.y + w->Height() / 2));
        }
      }
      if (SheetOpen()) Play(Event{Event::Answer, 0, 0});
    } else {
      Play(TapAt(120, 150));
      gameEvents_ = 0;
      gameLength_ = 200 + Chance(1800);
      solveThis_ = Chance(8) == 0;
    }
  }

  void Step() {
    if (!driver_.Focused())
      Play(Event{Event::Focus, 0, 0});  // nothing answers the stylus in the background
    else if (SomethingOpen())
      AnswerBox();
    else if (InGame()) {
      ++gameEvents_;
      PlayGame();
    } else {
      OnTitle();
    }
  }

  // Back to the title screen, with nothing open.
  void ToTitle() {
    for (int i = 0; i < 100 && (InGame() || SomethingOpen()); ++i) {
      if (SomethingOpen())
        Play(Event{Event::Answer, 0, 0});
      else
        Play(TapAt(30, kBar));
    }
  }

  zorvat_fuzz::GameDriver& Driver() { return driver_; }
  long Events() const { return events_; }
  void Report() const {
    std::printf("soak: %ld questions, %ld wins, %ld time-outs answered; %ld restarts, %ld About, "
                "%ld Options\n",
                questions_, wins_, timeOuts_, restarts_, abouts_, sheets_);
  }

 private:
  zorvat_fuzz::GameDriver driver_;
  std::mt19937 random_;
  long events_ = 0;
  long gameEvents_ = 0;
  long gameLength_ = 0;
  bool solveThis_ = false;
  long questions_ = 0, wins_ = 0, timeOuts_ = 0, restarts_ = 0, abouts_ = 0, sheets_ = 0;
};

}  // namespace

#ifndef SOAK_ASAN
// The replaced new takes its memory from malloc, so the replaced delete gives it back there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  liveBytes += malloc_usable_size(p);
  return p;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
#endif

int main(int argc, char** argv) {
  long events = 1000000, games = 1000;
  uint32_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--events") == 0) events = std::atol(argv[i + 1]);
    else if (std::strcmp(argv[i], "--games") == 0) games = std::atol(argv[i + 1]);
    else if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<uint32_t>(std::atol(argv[i + 1]));
  }
  auto folder = std::filesystem::temp_directory_path() / ("zorvat-soak-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ::setenv("ZORVAT_HIVE", (folder / "registry.reg").c_str(), 1);
  ::setenv("ZORVAT_RUNTIME_DIR", (folder / "run").c_str(), 1);
  int status = 0;
  {
    Soak soak(folder / "registry.reg", seed);
    // A first game, an About and an Options, so that what the device keeps once made is made.
    while (soak.Driver().Watch().Games() < 2) soak.Step();
    soak.ToTitle();
    soak.Play(TapAt(100, kBar));
    soak.ToTitle();
    soak.Play(TapAt(30, kBar));
    soak.ToTitle();
    // The headless device records what it presents and plays, for tests to look at; the soak
    // clears the records after every event, and gives them their room before it measures.
    ce::HeadlessBackend& backend = soak.Driver().Program().Backend();
    for (int i = 0; i < 64; ++i) {
      backend.Present(backend.Frame(), ce::Rect{0, 0, 1, 1});
      MessageBeep(MB_OK);
    }
    backend.ClearPresented();
    backend.ClearSounds();
    const int objects = ce::gdi::LiveObjectCount();
    const size_t heap = LiveHeap();
    const long resident = ResidentKb();
    auto began = std::chrono::steady_clock::now();

    while (soak.Events() < events || soak.Driver().Watch().Games() < games) soak.Step();
    soak.ToTitle();

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const int objectsAfter = ce::gdi::LiveObjectCount();
    const size_t heapAfter = LiveHeap();
    const long residentAfter = ResidentKb();
    std::printf("soak: %ld events, %d games in %.1f s\n", soak.Events(),
                soak.Driver().Watch().Games(), seconds);
    soak.Report();
    std::printf("soak: graphics objects %d -> %d, live heap %zu -> %zu bytes, resident %ld -> %ld kB\n",
                objects, objectsAfter, heap, heapAfter, resident, residentAfter);
    if (objectsAfter != objects) status = 1;
    if (heapAfter != heap) status = 1;
#ifndef SOAK_ASAN
    // AddressSanitizer keeps freed memory aside on purpose, so only a plain build can tell.
    if (residentAfter - resident >= 1024) status = 1;
#endif
  }
  std::filesystem::remove_all(folder);
  if (status != 0) std::fputs("soak: FAILED\n", stderr);
  return status;
}
