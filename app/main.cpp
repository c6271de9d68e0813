// Entry point, start-up sequence and the main window.
#include <aygshell.h>

#include "app/app.h"
#include "app/bar.h"
#include "maze/maze_window.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "title/title_window.h"

HINSTANCE appInstance = NULL;
WCHAR appName[NAME_LENGTH];
WCHAR appTitle[NAME_LENGTH];
WCHAR makerName[NAME_LENGTH];
WCHAR menuClassName[NAME_LENGTH];
WCHAR titleClassName[NAME_LENGTH];
WCHAR mazeClassName[NAME_LENGTH];
HWND mainWindow = NULL;
HWND barWindow = NULL;
HWND titleWindow = NULL;
HWND mazeWindow = NULL;
int clientWidth = 0;
int clientHeight = 0;
int paused = 0;
HBITMAP digitFont = NULL;

static int OnMainCreate(HWND window);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
  MSG msg;

  (void)previous;
  (void)commandLine;
  (void)showCommand;
  if (!InitInstance(instance)) return 0;
  while (GetMessageW(&msg, NULL, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return (int)msg.wParam;
}

// Registers one window class of the program; 0 when the platform refuses it.
static ATOM RegisterWindowClass(LPCWSTR name, WNDPROC proc, LPCWSTR cursor, int background) {
  WNDCLASSW wc;

  wc.style = 0;
  wc.lpfnWndProc = proc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = appInstance;
  wc.hIcon = NULL;
  wc.hCursor = LoadCursorW(NULL, cursor);
  wc.hbrBackground = (HBRUSH)GetStockObject(background);
  wc.lpszMenuName = NULL;
  wc.lpszClassName = name;
  return RegisterClassW(&wc);
}

int InitInstance(HINSTANCE instance) {
  HWND running;

  appInstance = instance;
  LoadStringW(appInstance, IDS_APP_NAME, appName, NAME_LENGTH);
  LoadStringW(appInstance, IDS_APP_TITLE, appTitle, NAME_LENGTH);
  LoadStringW(appInstance, IDS_MAKER_NAME, makerName, NAME_LENGTH);

  if (!LoadSettings()) {
    ShowMessage(NULL, IDS_ERR_SETTINGS, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }

  running = FindWindowW(appName, appTitle);
  if (running != NULL) {
    SetForegroundWindow(running);
    return 0;
  }

  if (!LoadDigitFont()) return 0;

  LoadStringW(appInstance, IDS_TITLE_CLASS, titleClassName, NAME_LENGTH);
  LoadStringW(appInstance, IDS_MENU_CLASS, menuClassName, NAME_LENGTH);
  LoadStringW(appInstance, IDS_MAZE_CLASS, mazeClassName, NAME_LENGTH);

  if (!RegisterWindowClass(appName, MainWndProc, IDC_ARROW, WHITE_BRUSH)) {
    ShowMessage(NULL, IDS_ERR_REGISTER_MAIN, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }
  if (!RegisterWindowClass(menuClassName, MenuWndProc, IDC_CROSS, BLACK_BRUSH)) {
    ShowMessage(NULL, IDS_ERR_REGISTER_MENU, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }
  if (!RegisterWindowClass(titleClassName, TitleWndProc, IDC_CROSS, BLACK_BRUSH)) {
    ShowMessage(NULL, IDS_ERR_REGISTER_TITLE, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }
  if (!RegisterWindowClass(mazeClassName, MazeWndProc, IDC_CROSS, BLACK_BRUSH)) {
    ShowMessage(NULL, IDS_ERR_REGISTER_MAZE, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }

  mainWindow = CreateWindowExW(0, appName, appTitle, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, appInstance, NULL);
  if (mainWindow == NULL) {
    ShowMessage(NULL, IDS_ERR_CREATE_MAIN, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }

  SHFullScreen(mainWindow, SHFS_HIDESIPBUTTON);
  ShowWindow(mainWindow, SW_SHOW);
  UpdateWindow(mainWindow);
  return 1;
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnMainCreate(window) ? 0 : -1;

    case WM_DESTROY:
      SaveSettings();
      FreeDigitFont();
      PostQuitMessage(0);
      return 0;

    case WM_ACTIVATE:
      switch (LOWORD(wParam)) {
        case WA_INACTIVE:
          PauseApp();
          return DefWindowProcW(window, message, wParam, lParam);
        case WA_ACTIVE:
        case WA_CLICKACTIVE:
          ResumeApp();
          return 0;
        default:
          return 0;
      }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Splits the client area into the button bar along the bottom and the title screen above it.
static int OnMainCreate(HWND window) {
  RECT client;

  GetClientRect(window, &client);
  clientWidth = client.right;
  clientHeight = client.bottom;
  SetBarState(BAR_TITLE);

  barWindow = CreateWindowExW(0, menuClassName, NULL, WS_CHILD | WS_VISIBLE, 0,
                              clientHeight - BAR_HEIGHT, clientWidth, BAR_HEIGHT, window, NULL,
                              appInstance, NULL);
  if (barWindow == NULL) {
    ShowMessage(NULL, IDS_ERR_CREATE_MENU, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }

  titleWindow = CreateWindowExW(0, titleClassName, NULL, WS_CHILD | WS_VISIBLE, 0, 0, clientWidth,
                                clientHeight - BAR_HEIGHT, window, NULL, appInstance, NULL);
  if (titleWindow == NULL) {
    ShowMessage(NULL, IDS_ERR_CREATE_TITLE, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }
  return 1;
}

int LoadDigitFont(void) {
  digitFont = LoadBitmapW(appInstance, MAKEINTRESOURCEW(IDB_DIGITS));
  if (digitFont == NULL) {
    ShowMessage(NULL, IDS_ERR_FONT_BITMAP, MB_ICONHAND, MESSAGE_ERROR);
    return 0;
  }
  return 1;
}

void FreeDigitFont(void) { DeleteObject(digitFont); }

void PauseApp(void) { paused = 1; }

void ResumeApp(void) {
  SHFullScreen(mainWindow, SHFS_HIDESIPBUTTON);
  paused = 0;
}
