// What a program written for the handheld expects of its platform and a desktop Windows lacks,
// for such programs built with the Windows toolchain. handheld_program.h, included before every
// source of the program, puts these in place of the platform's own calls.
#pragma once

#include <windows.h>
#include <commctrl.h>

// The handheld's screen below its navigation bar: the client area of a top-level window made
// with CW_USEDEFAULT, and of a dialog or sheet that fills the screen.
#define HANDHELD_SCREEN_WIDTH 240
#define HANDHELD_SCREEN_HEIGHT 294

// ---- GDI ----

// Copies a rectangle from a source, which is either a device context or a bitmap, leaving out
// every source pixel of the key colour (on the platform's TransparentBlt).
BOOL TransparentImage(HDC dest, LONG x, LONG y, LONG width, LONG height, HANDLE src, LONG srcX,
                      LONG srcY, LONG srcWidth, LONG srcHeight, COLORREF transparent);

// ---- Property sheets ----

// Header flag: the sheet fills the screen, with no Apply button.
#define PSH_MAXIMIZE 0x00002000
// The sheet callback's question for the style of sheet wanted, asked once before the sheet is
// made; the answer is the version of the handheld's sheet that the program knows.
#define PSCB_GETVERSION 3
#ifndef COMCTL32_VERSION
#define COMCTL32_VERSION 0x020C
#endif

// PropertySheetW with the handheld's flags and callback messages: a modal sheet over the
// program's screen with OK and Cancel, the callback asked PSCB_GETVERSION first and told
// PSCB_INITIALIZED, never a message the handheld does not send.
INT_PTR HandheldPropertySheetW(LPCPROPSHEETHEADERW header);

// ---- Windows ----

// CreateWindowExW, where a top-level window of CW_USEDEFAULT size gets the handheld's screen as
// its client area, in a small fixed frame with a caption, a close box and the program's icon.
HWND HandheldCreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                             int x, int y, int width, int height, HWND parent, HMENU menu,
                             HINSTANCE instance, LPVOID param);

// ---- Registry ----

// The handheld's programs keep their settings under HKEY_LOCAL_MACHINE, which a standard user of
// a desktop cannot write: that root is kept in the user's own part of the registry,
// HKEY_CURRENT_USER, under the same path. Every other root is the platform's.
LONG HandheldRegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG HandheldRegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                             DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                             PHKEY result, LPDWORD disposition);

// Applies a REGEDIT4 text of DWORD values, as installing a program onto the handheld does: each
// key of it that is not there yet is created with its values; keys that are there are left as
// they are. Returns 1 when every key is in place.
int HandheldInstall(const char* regedit);

// ---- Start ----

// The start's turn at the program's search for a running instance: a named lock of the program,
// taken before its entry point runs and given up once its screen window exists or the program
// ends. Held() is false when the start before it did not get as far as its window within a few
// seconds; such a start ends.
class StartLock {
 public:
  explicit StartLock(const wchar_t* programName);
  ~StartLock();
  StartLock(const StartLock&) = delete;
  StartLock& operator=(const StartLock&) = delete;
  bool Held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};
// Gives up the start's lock, if this process holds it: the program's screen window exists.
void HandheldStartDone();

// The program's entry point in the handheld's form, which the platform's start-up code
// (wWinMain) calls once the program's installation is in place.
int WINAPI HandheldWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine,
                           int showCommand);
// The program's installation: the REGEDIT4 text of its registry defaults, empty for none
// (written by the build, add_handheld_program in platform/win32/CMakeLists.txt).
extern "C" const char handheldInstallation[];
// The program's name, which names its start's lock (written by the build as well).
extern "C" const wchar_t handheldProgramName[];
