// The common controls: the trackbar and property sheets.
#pragma once

#include "windows.h"

// The version a property sheet callback answers to PSCB_GETVERSION to get the handheld's style
// of sheet, with its tabs along the bottom.
#define COMCTL32_VERSION 0x020C

// ---- Trackbar ----

#define TRACKBAR_CLASSW L"msctls_trackbar32"

// Styles: horizontal, with its ticks below; TBS_AUTOTICKS puts a tick at every TBM_SETTICFREQ
// step, TBS_NOTICKS draws none.
#define TBS_HORZ 0x0000
#define TBS_BOTTOM 0x0000
#define TBS_AUTOTICKS 0x0001
#define TBS_NOTICKS 0x0010

#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)        // wParam: redraw; lParam: the position
#define TBM_SETRANGE (WM_USER + 6)      // wParam: redraw; lParam: minimum (low), maximum (high)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_GETNUMTICS (WM_USER + 16)   // the ticks drawn, both ends included
#define TBM_SETTICFREQ (WM_USER + 20)   // wParam: positions from one tick to the next
#define TBM_SETPAGESIZE (WM_USER + 21)  // lParam: the move of a tap beside the thumb
#define TBM_GETPAGESIZE (WM_USER + 22)

// WM_HSCROLL codes (low word of wParam; the high word holds the position for THUMBPOSITION and
// THUMBTRACK; lParam is the trackbar).
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// ---- Property sheets ----

struct _PROPSHEETPAGEW;
typedef UINT (CALLBACK* LPFNPSPCALLBACKW)(HWND hwnd, UINT message, struct _PROPSHEETPAGEW* page);

// One page. The sheet walks an array of these by the record's own size on this platform,
// whatever dwSize says.
typedef struct _PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCWSTR pszTemplate;        // a dialog resource of hInstance
    LPCDLGTEMPLATEW pResource;  // with PSP_DLGINDIRECT: a template in memory
  };
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszTitle;  // with PSP_USETITLE: the tab's title, a string or a string resource id
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKW pfnCallback;  // with PSP_USECALLBACK
  UINT* pcRefParent;
} PROPSHEETPAGEW, *LPPROPSHEETPAGEW;
typedef const PROPSHEETPAGEW* LPCPROPSHEETPAGEW;

typedef int (CALLBACK* PFNPROPSHEETCALLBACK)(HWND sheet, UINT message, LPARAM lParam);

typedef struct _PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszCaption;  // a string or a string resource id of hInstance
  UINT nPages;
  UINT nStartPage;
  LPCPROPSHEETPAGEW ppsp;  // with PSH_PROPSHEETPAGE: an array of nPages records
  PFNPROPSHEETCALLBACK pfnCallback;  // with PSH_USECALLBACK
} PROPSHEETHEADERW, *LPPROPSHEETHEADERW;
typedef const PROPSHEETHEADERW* LPCPROPSHEETHEADERW;

// Header flags.
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_USECALLBACK 0x00000100
#define PSH_MAXIMIZE 0x00002000

// Page flags.
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USETITLE 0x00000008
#define PSP_USECALLBACK 0x00000080

// The sheet callback's messages.
#define PSCB_INITIALIZED 1  // the sheet exists; lParam 0
#define PSCB_GETVERSION 3   // answered with the version of sheet wanted

// The page callback's messages.
#define PSPCB_RELEASE 1  // the sheet is done with the page
#define PSPCB_CREATE 2   // the page is about to be made: nonzero makes it

// Notifications to the pages (WM_NOTIFY; lParam points to a PSHNOTIFY).
#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)

typedef struct _PSHNOTIFY {
  NMHDR hdr;     // hwndFrom: the sheet; idFrom 0
  LPARAM lParam; // PSN_APPLY, PSN_RESET: TRUE when the sheet closes
} PSHNOTIFY;

// Runs a modal property sheet, full screen with "ok" in the navigation bar; pages are made when
// first shown, starting with nStartPage. Returns 1 when closed with OK, 0 when cancelled, -1
// when it cannot be made.
INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header);
