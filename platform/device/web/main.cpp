// The program's start in the browser: the web backend, and on it what every entry does
// (installing on a fresh device, whose hive lives in the page's local storage, the resources,
// WinMain; the page has the program's icon already, drawn from it when the site is built). When
// WinMain returns, the page says that the program has ended.
#include <memory>

#include "device/device.h"
#include "device/entry/program_start.h"
#include "device/web/web_backend.h"

extern "C" void zorvat_web_ended(int code);  // web_backend.js

namespace {

int Run() {
  ce::Device device(ce::CreateWebBackend());
  return ce::StartProgram(device);
}

}  // namespace

int main() {
  int code = Run();  // the device is gone by the time the page hears of the end
  zorvat_web_ended(code);
  return code;
}
