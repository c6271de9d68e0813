// The platform's start-up code calls wWinMain: the program's installation is put in place, as on
// the handheld before its first start, and the program's own entry point runs in its start's
// turn.
#include "handheld.h"

extern "C" int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
  HandheldInstall(handheldInstallation);
  StartLock lock(handheldProgramName);
  if (!lock.Held()) return 0;
  return HandheldWinMain(instance, previous, commandLine, showCommand);
}
