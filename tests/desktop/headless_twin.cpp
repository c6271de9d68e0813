#include "headless_twin.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "device/device.h"
#include "device/png.h"
#include "game_state.h"
#include "registry/registry.h"
#include "resource/module_table.h"
#include "resource/program_module.h"

HeadlessTwin::HeadlessTwin(const std::filesystem::path& hive) : hive_(hive) {
  // The twin's device finds its hive here for as long as it runs.
  if (const char* old = std::getenv("ZORVAT_HIVE")) oldHive_ = old;
  ::setenv("ZORVAT_HIVE", hive.c_str(), 1);
  zorvat::RestoreGameState();  // the twin starts as a new process of the program
  program_ = std::make_unique<ce::HeadlessProgram>(
      [] {
        wchar_t commandLine[] = L"";
        return WinMain(ce::Device::Current().Modules().ProgramInstance(), nullptr, commandLine,
                       SW_SHOW);
      },
      [](ce::Device& device, ce::HeadlessBackend& backend) {
        ce::registry::Registry& registry = device.Registry();
        if (!registry.Hive().Exists()) registry.Install(ce::registry::InstallScript());
        ce::resource::RegisterProgramModule();
        backend.SetMilliseconds(kStoppedClock);
      });
}

HeadlessTwin::~HeadlessTwin() {
  program_.reset();
  if (oldHive_)
    ::setenv("ZORVAT_HIVE", oldHive_->c_str(), 1);
  else
    ::unsetenv("ZORVAT_HIVE");
}

namespace {

std::filesystem::path FailedScreensFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name)
    if (c == '/') c = '-';
  return std::filesystem::path(ZORVAT_FAILED_SCREENS) / name;
}

// The wanted picture dimmed, with the pixels that differ in red.
ce::gdi::Surface Difference(const ce::gdi::Surface& got, const ce::gdi::Surface& want) {
  ce::gdi::Surface out(want.width, want.height);
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x) {
      uint32_t w = want.At(x, y);
      bool same = x < got.width && y < got.height && got.At(x, y) == w;
      out.Row(y)[x] = same ? (w >> 2) & 0x003F3F3F : 0x00FF0000;
    }
  return out;
}

template <typename Take>
::testing::AssertionResult WaitForPicture(Take take, const ce::gdi::Surface& want,
                                          const std::string& name) {
  ce::gdi::Surface got = take();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto same = [&] {
    return got.width == want.width && got.height == want.height && got.pixels == want.pixels;
  };
  while (!same() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    got = take();
  }
  std::filesystem::path folder = FailedScreensFolder();
  const std::filesystem::path files[] = {folder / (name + "-window.png"),
                                         folder / (name + "-headless.png"),
                                         folder / (name + "-difference.png")};
  if (same()) {
    // Pictures of an earlier run that failed here would only mislead.
    std::error_code ignored;
    for (const auto& file : files) std::filesystem::remove(file, ignored);
    return ::testing::AssertionSuccess();
  }

  int differ = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (x >= got.width || y >= got.height || got.At(x, y) != want.At(x, y)) ++differ;
  std::filesystem::create_directories(folder);
  ce::WritePng(files[0].string(), got);
  ce::WritePng(files[1].string(), want);
  ce::WritePng(files[2].string(), Difference(got, want));
  return ::testing::AssertionFailure()
         << name << ": the window (" << got.width << " x " << got.height << ") differs from the "
         << "headless device (" << want.width << " x " << want.height << ") in " << differ
         << " pixels; both pictures are in " << folder.string();
}

}  // namespace

::testing::AssertionResult ShowsTheSame(XSession& window, const ce::gdi::Surface& want,
                                        const std::string& name) {
  return WaitForPicture([&] { return window.Capture(); }, want, name);
}

::testing::AssertionResult WindowShows(XSession& window, const ce::gdi::Surface& want,
                                       const std::string& name) {
  return WaitForPicture([&] { return window.CaptureWindow(); }, want, name);
}

ce::gdi::Surface Enlarged(const ce::gdi::Surface& screen, int scale, int width, int height) {
  ce::gdi::Surface out(width, height);
  int left = (width - screen.width * scale) / 2, top = (height - screen.height * scale) / 2;
  for (int y = 0; y < screen.height * scale; ++y)
    for (int x = 0; x < screen.width * scale; ++x)
      out.Row(top + y)[left + x] = screen.At(x / scale, y / scale);
  return out;
}

void BothSides::Tap(int x, int y) {
  window_.Click(x, y);
  twin_.Program().Tap(x, y);
}

void BothSides::Drag(const std::vector<std::pair<int, int>>& points) {
  window_.Drag(points);
  ce::HeadlessProgram& program = twin_.Program();
  program.Press(points.front().first, points.front().second);
  for (size_t i = 1; i < points.size(); ++i) program.Move(points[i].first, points[i].second);
  program.Release(points.back().first, points.back().second);
}

void BothSides::Key(const std::string& keys, int code, int modifiers) {
  window_.Key(keys);
  twin_.Program().Key(code, modifiers);
}
