#include "device/entry/program_start.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "registry/registry.h"
#include "resource/module_table.h"
#include "resource/program_module.h"
#include "user/message_box.h"

namespace ce {

namespace {

// The program's icon, which the host shows for the device's window.
constexpr WORD kProgramIcon = 101;

// Shows the program's icon on the device's window, from the largest of its images.
void ShowProgramIcon(Device& device, HINSTANCE instance) {
  resource::ModuleTable& modules = device.Modules();
  const resource::Icon* icon =
      modules.FindIcon(modules.LoadIcon(instance, resource::ResourceName(kProgramIcon)));
  if (icon == nullptr) return;
  const resource::DibImage* largest = &icon->Images().front();
  for (const resource::DibImage& image : icon->Images())
    if (image.width * image.height > largest->width * largest->height) largest = &image;
  device.GetBackend().SetWindowIcon(largest->width, largest->height, largest->pixels);
}

}  // namespace

void WatchForUnreadableSettings(std::function<void()> shown) {
  constexpr UINT kSettingsUnreadable = 500;
  HINSTANCE program = resource::RegisterProgramModule();
  wchar_t text[256];
  if (program == nullptr || LoadStringW(program, kSettingsUnreadable, text, 256) == 0) return;
  user::WatchMessageBoxes([message = std::wstring(text), shown = std::move(shown)](
                              const std::wstring& box) {
    if (box == message) shown();
  });
}

int StartProgram(Device& device) {
  // A device that has never run the program installs it first.
  registry::Registry& registry = device.Registry();
  if (!registry.Hive().Exists()) registry.Install(registry::InstallScript());

  HINSTANCE instance = resource::RegisterProgramModule();
  if (instance == nullptr) {
    std::fputs("zorvat: the program's resources are damaged\n", stderr);
    return 1;
  }
  ShowProgramIcon(device, instance);
  device.ListenToPeers();
  wchar_t commandLine[] = L"";
  return WinMain(instance, nullptr, commandLine, SW_SHOW);
}

}  // namespace ce
