// The program's start in the browser: the web backend, and on it what every entry does
// (installing on a fresh device, whose hive lives in the page's local storage, the resources,
// WinMain; the page has the program's icon already, drawn from it when the site is built). When
// WinMain returns, the page says that the program has ended.
#include <memory>
#include <string>

#include "device/device.h"
#include "device/entry/program_start.h"
#include "device/web/web_backend.h"
#include "registry/registry.h"

// web_backend.js
extern "C" void zorvat_web_ended(int code);
extern "C" void zorvat_web_settings_unreadable(const char* hive);

namespace {

// Message 500 ends a start whose stored settings cannot be read, and every start after it,
// and the browser has no command that puts them right: the page is told which item holds them,
// so that it can offer to put them aside once the program has ended.
void ReportUnreadableSettings(ce::Device& device) {
  ce::WatchForUnreadableSettings([hive = device.Registry().Hive().Path().string()] {
    zorvat_web_settings_unreadable(hive.c_str());
  });
}

int Run() {
  ce::Device device(ce::CreateWebBackend());
  ReportUnreadableSettings(device);
  return ce::StartProgram(device);
}

}  // namespace

int main() {
  int code = Run();  // the device is gone by the time the page hears of the end
  zorvat_web_ended(code);
  return code;
}
