// The button bar: four owner-drawn picture buttons, the bar state and the command handler.
#include "app/bar.h"

#include "app/app.h"
#include "maze/navigation.h"
#include "resources/resource.h"
#include "settings/about.h"
#include "settings/options.h"
#include "title/sprite.h"

int BarState = 0;
RECT barRect;
HWND optionsButton = NULL;
HWND aboutButton = NULL;
HWND returnButton = NULL;
HWND restartButton = NULL;

// Place, bitmap and failure message of each button, in the order of creation.
typedef struct tagBarButton {
  HWND* handle;
  UINT id;
  int x, y, width, height;
  UINT bitmap;
  UINT failureMessage;
} BarButton;

static const BarButton barButtons[4] = {
    {&optionsButton, CMD_OPTIONS, 0, 3, 61, 20, IDB_OPTIONS_BUTTON, IDS_ERR_OPTIONS_BUTTON},
    {&aboutButton, CMD_ABOUT, 69, 3, 61, 20, IDB_ABOUT_BUTTON, IDS_ERR_ABOUT_BUTTON},
    {&returnButton, CMD_RETURN, 2, 3, 57, 20, IDB_RETURN_BUTTON, IDS_ERR_RETURN_BUTTON},
    {&restartButton, CMD_RESTART, 67, 3, 61, 20, IDB_RESTART_BUTTON, IDS_ERR_RESTART_BUTTON},
};

// Which buttons each state shows, in the order Options, About, Return, Restart.
static const int barShows[4][4] = {
    {0, 0, 0, 0},  // BAR_NONE
    {1, 1, 0, 0},  // BAR_TITLE
    {0, 0, 1, 1},  // BAR_PLAYING
    {0, 0, 1, 0},  // BAR_OVER
};

LRESULT CALLBACK MenuWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      GetClientRect(window, &barRect);
      return CreateMenuButtons(window) ? 0 : -1;

    case WM_DESTROY:
      return 0;

    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      PatBlt(dc, barRect.left, barRect.top, barRect.right, barRect.bottom, BLACKNESS);
      EndPaint(window, &ps);
      return 0;
    }

    case WM_ERASEBKGND:
      return 1;

    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
      if (item->itemState & ODS_SELECTED)
        DrawButtonPressed(appInstance, item->hDC, item->CtlID);
      else
        DrawButtonNormal(appInstance, item->hDC, item->CtlID);
      return 0;
    }

    case WM_COMMAND:
      if (!DoCommand(LOWORD(wParam))) {
        ShowMessage(NULL, IDS_ERR_COMMAND, MB_ICONHAND, MESSAGE_ERROR);
        PostQuitMessage(0);
      }
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int CreateMenuButtons(HWND bar) {
  int i;

  for (i = 0; i < 4; i++) {
    const BarButton* b = &barButtons[i];
    *b->handle = CreateWindowExW(0, L"button", NULL, WS_CHILD | BS_OWNERDRAW, b->x, b->y, b->width,
                                 b->height, bar, (HMENU)(UINT_PTR)b->id, appInstance, NULL);
    if (*b->handle == NULL) {
      ShowMessage(NULL, b->failureMessage, MB_ICONHAND, MESSAGE_ERROR);
      return 0;
    }
  }
  return 1;
}

// Copies the button's picture to the context with a raster operation. A picture that cannot
// be loaded leaves the button as it was drawn before.
static void DrawButton(HINSTANCE instance, HDC dc, UINT id, DWORD rop) {
  HBITMAP bitmap;
  BITMAP info;
  int i;

  for (i = 0; i < 4; i++) {
    if (barButtons[i].id == id) break;
  }
  if (i == 4) return;
  bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(barButtons[i].bitmap));
  if (bitmap == NULL) return;
  GetObjectW(bitmap, sizeof(info), &info);
  CopyBitmap(dc, 0, 0, bitmap, 0, 0, info.bmWidth, info.bmHeight, rop);
  DeleteObject(bitmap);
}

void DrawButtonNormal(HINSTANCE instance, HDC dc, UINT id) { DrawButton(instance, dc, id, SRCCOPY); }

void DrawButtonPressed(HINSTANCE instance, HDC dc, UINT id) {
  DrawButton(instance, dc, id, NOTSRCCOPY);
}

void SetBarState(int state) {
  int i;

  BarState = state;
  if (state < BAR_NONE || state > BAR_OVER) return;
  for (i = 0; i < 4; i++)
    ShowWindow(*barButtons[i].handle, barShows[state - BAR_NONE][i] ? SW_SHOWNORMAL : SW_HIDE);
}

// Creates a screen window of the given class over the area above the bar.
static HWND CreateScreenWindow(LPCWSTR className) {
  return CreateWindowExW(0, className, NULL, WS_CHILD | WS_VISIBLE, 0, 0, clientWidth,
                         clientHeight - BAR_HEIGHT, mainWindow, NULL, appInstance, NULL);
}

static int StartGame(void) {
  mazeWindow = CreateScreenWindow(mazeClassName);
  if (mazeWindow == NULL) {
    ShowMessage(mainWindow, IDS_ERR_CREATE_MAZE, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }
  DestroyWindow(titleWindow);
  return 1;
}

static int ShowOptions(void) {
  SetBarState(BAR_NONE);
  paused = 1;
  ShowOptionsSheet(mainWindow);
  paused = 0;
  SetBarState(BAR_TITLE);
  return 1;
}

static int ShowAbout(void) {
  HRSRC found;
  HGLOBAL loaded;

  SetBarState(BAR_NONE);
  paused = 1;
  found = FindResourceW(appInstance, MAKEINTRESOURCEW(IDD_ABOUT), RT_DIALOG);
  loaded = LoadResource(appInstance, found);
  DialogBoxIndirectParamW(appInstance, (LPCDLGTEMPLATEW)loaded, mainWindow, AboutDlgProc, 0);
  paused = 0;
  SetBarState(BAR_TITLE);
  return 1;
}

static int ReturnToTitle(void) {
  if (BarState == BAR_PLAYING) {
    if (ShowMessage(mainWindow, IDS_QUIT_GAME, 0, MESSAGE_QUESTION) != IDOK) return 1;
  }
  titleWindow = CreateScreenWindow(titleClassName);
  if (titleWindow == NULL) {
    ShowMessage(NULL, IDS_ERR_CREATE_TITLE, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }
  DestroyWindow(mazeWindow);
  return 1;
}

int DoCommand(UINT command) {
  switch (LOWORD(command)) {
    case CMD_START:
      return StartGame();
    case CMD_OPTIONS:
      return ShowOptions();
    case CMD_ABOUT:
      return ShowAbout();
    case CMD_RETURN:
      return ReturnToTitle();
    case CMD_RESTART:
      RestartMaze();
      return 1;
  }
  return 1;
}
