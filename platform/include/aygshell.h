// The handheld shell: full-screen control and shell-aware dialogs.
#pragma once

#include <windows.h>

// SHFullScreen states.
#define SHFS_SHOWTASKBAR 0x0001
#define SHFS_HIDETASKBAR 0x0002
#define SHFS_SHOWSIPBUTTON 0x0004
#define SHFS_HIDESIPBUTTON 0x0008
#define SHFS_SHOWSTARTICON 0x0010
#define SHFS_HIDESTARTICON 0x0020

BOOL SHFullScreen(HWND hwnd, DWORD state);

// SHInitDialog: a dialog made at home on the handheld's screen.
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001        // "ok" in the navigation bar sends the dialog IDOK
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004 // the dialog fills the screen below the navigation bar
#define SHIDIF_SIPDOWN 0x0008           // the input panel is lowered

typedef struct tagSHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

// Called from a dialog's WM_INITDIALOG. False for a null record or a dialog that is no
// top-level window.
BOOL SHInitDialog(PSHINITDLGINFO info);
