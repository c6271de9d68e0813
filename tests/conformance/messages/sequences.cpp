// The message program: windows and dialogs made and driven the way the game drives its own,
// with every message their procedures receive written down, in order, with the parameters that
// matter. Built twice from this source, for the platform and for our device; a comparison of
// the two records tells where the messages differ. Each line is
//   <sequence> <window> <message> [<parameters>]
// Input is posted to the windows as the platform's own mouse messages, the same on both.
#include "tests/conformance/messages/sequences.h"
#include "tests/conformance/random.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The names of the messages by their documented numbers; others are written in hex.
const char* MessageName(UINT message) {
  static const std::map<UINT, const char*> kNames = {
      {0x0001, "WM_CREATE"},        {0x0002, "WM_DESTROY"},       {0x0003, "WM_MOVE"},
      {0x0005, "WM_SIZE"},          {0x0006, "WM_ACTIVATE"},      {0x0007, "WM_SETFOCUS"},
      {0x0008, "WM_KILLFOCUS"},     {0x000A, "WM_ENABLE"},        {0x000C, "WM_SETTEXT"},
      {0x000D, "WM_GETTEXT"},       {0x000E, "WM_GETTEXTLENGTH"}, {0x000F, "WM_PAINT"},
      {0x0010, "WM_CLOSE"},         {0x0012, "WM_QUIT"},          {0x0014, "WM_ERASEBKGND"},
      {0x0018, "WM_SHOWWINDOW"},    {0x001C, "WM_ACTIVATEAPP"},   {0x001F, "WM_CANCELMODE"},
      {0x0020, "WM_SETCURSOR"},     {0x0021, "WM_MOUSEACTIVATE"}, {0x0024, "WM_GETMINMAXINFO"},
      {0x0028, "WM_NEXTDLGCTL"},    {0x002B, "WM_DRAWITEM"},      {0x002C, "WM_MEASUREITEM"},
      {0x0030, "WM_SETFONT"},       {0x0031, "WM_GETFONT"},       {0x0046, "WM_WINDOWPOSCHANGING"},
      {0x0047, "WM_WINDOWPOSCHANGED"}, {0x004E, "WM_NOTIFY"},     {0x0055, "WM_NOTIFYFORMAT"},
      {0x007F, "WM_GETICON"},       {0x0081, "WM_NCCREATE"},      {0x0082, "WM_NCDESTROY"},
      {0x0083, "WM_NCCALCSIZE"},    {0x0084, "WM_NCHITTEST"},     {0x0085, "WM_NCPAINT"},
      {0x0086, "WM_NCACTIVATE"},    {0x0087, "WM_GETDLGCODE"},    {0x0100, "WM_KEYDOWN"},
      {0x0101, "WM_KEYUP"},         {0x0102, "WM_CHAR"},          {0x0110, "WM_INITDIALOG"},
      {0x0111, "WM_COMMAND"},       {0x0112, "WM_SYSCOMMAND"},    {0x0113, "WM_TIMER"},
      {0x0114, "WM_HSCROLL"},       {0x0115, "WM_VSCROLL"},       {0x0116, "WM_INITMENU"},
      {0x0127, "WM_CHANGEUISTATE"}, {0x0128, "WM_UPDATEUISTATE"}, {0x0129, "WM_QUERYUISTATE"},
      {0x0133, "WM_CTLCOLOREDIT"},  {0x0134, "WM_CTLCOLORLISTBOX"}, {0x0135, "WM_CTLCOLORBTN"},
      {0x0136, "WM_CTLCOLORDLG"},   {0x0138, "WM_CTLCOLORSTATIC"}, {0x0200, "WM_MOUSEMOVE"},
      {0x0201, "WM_LBUTTONDOWN"},   {0x0202, "WM_LBUTTONUP"},     {0x0210, "WM_PARENTNOTIFY"},
      {0x0215, "WM_CAPTURECHANGED"}, {0x0281, "WM_IME_SETCONTEXT"}, {0x0282, "WM_IME_NOTIFY"},
      {0x0285, "WM_IME_SELECT"},    {0x02A3, "WM_MOUSELEAVE"},    {0x030F, "WM_QUERYNEWPALETTE"},
      {0x031F, "WM_DWMNCRENDERINGCHANGED"},
  };
  auto it = kNames.find(message);
  if (it != kNames.end()) return it->second;
  static char hex[32];
  if (message >= WM_USER && message < WM_USER + 0x100)
    std::snprintf(hex, sizeof hex, "WM_USER+%u", message - WM_USER);
  else
    std::snprintf(hex, sizeof hex, "0x%04X", message);
  return hex;
}

constexpr UINT kDrained = 99;         // the timer that ends a drain
constexpr UINT kDrive = WM_USER + 50;  // a dialog's cue to drive its controls

// What was received, and the names of the windows.
class Record {
 public:
  void Begin(const char* sequence) { sequence_ = sequence; }
  void Name(HWND window, const std::string& name) { names_[window] = name; }
  // The name of the next window not yet named that receives a message: a window being made.
  void Expect(const std::string& name) { expected_ = name; }
  std::string NameOf(HWND window) const {
    if (window == NULL) return "none";
    auto it = names_.find(window);
    return it != names_.end() ? it->second : "unnamed";
  }
  void Add(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kDrained) return;
    if (window != NULL && !expected_.empty() && names_.find(window) == names_.end()) {
      names_[window] = expected_;
      expected_.clear();
    }
    std::string line = sequence_ + " " + NameOf(window) + " " + MessageName(message);
    line += Parameters(message, wParam, lParam);
    lines_.push_back(line);
  }
  void Note(const std::string& what) { lines_.push_back(sequence_ + " program " + what); }
  bool Write(const char* path) const {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    for (const std::string& line : lines_) std::fprintf(file, "%s\n", line.c_str());
    return std::fclose(file) == 0;
  }

 private:
  std::string Parameters(UINT message, WPARAM wParam, LPARAM lParam) const {
    char text[160] = "";
    const unsigned low = static_cast<unsigned>(wParam & 0xFFFF),
                   high = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    switch (message) {
      case WM_ACTIVATE:
        std::snprintf(text, sizeof text, " state=%u other=%s", low,
                      NameOf(reinterpret_cast<HWND>(lParam)).c_str());
        break;
      case WM_COMMAND:
        std::snprintf(text, sizeof text, " id=%u code=%u", low, high);
        break;
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        std::snprintf(text, sizeof text, " id=%u action=%u selected=%u", item->CtlID,
                      item->itemAction, item->itemState & ODS_SELECTED);
        break;
      }
      case WM_TIMER:
        std::snprintf(text, sizeof text, " id=%u", static_cast<unsigned>(wParam));
        break;
      case WM_HSCROLL:
        std::snprintf(text, sizeof text, " code=%u from=%s", low,
                      NameOf(reinterpret_cast<HWND>(lParam)).c_str());
        break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_MOUSEMOVE:
        std::snprintf(text, sizeof text, " x=%d y=%d keys=%u",
                      static_cast<short>(lParam & 0xFFFF),
                      static_cast<short>((lParam >> 16) & 0xFFFF), low);
        break;
      case WM_SHOWWINDOW:
        std::snprintf(text, sizeof text, " shown=%u", static_cast<unsigned>(wParam));
        break;
      case WM_QUIT:
        std::snprintf(text, sizeof text, " code=%u", static_cast<unsigned>(wParam));
        break;
      default:
        break;
    }
    return text;
  }

  std::string sequence_;
  std::map<HWND, std::string> names_;
  std::string expected_;
  std::vector<std::string> lines_;
};

Record record;

LPARAM Point(int x, int y) {
  return static_cast<LPARAM>((static_cast<unsigned>(y) & 0xFFFF) << 16 |
                             (static_cast<unsigned>(x) & 0xFFFF));
}

LRESULT CALLBACK RecordingWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  record.Add(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      record.Note(std::string("painted erase=") + (ps.fErase ? "1" : "0"));
      EndPaint(window, &ps);
      return 0;
    }
    case WM_DRAWITEM:
      return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Runs the loop until every message so far, paints included, has been handled.
void Drain(HWND window) {
  SetTimer(window, kDrained, 1, NULL);
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == kDrained) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(window, kDrained);
}

const wchar_t kClass[] = L"RecordedWindow";

HWND TopLevel(const char* name, DWORD style = 0) {
  record.Expect(name);
  HWND window = CreateWindowExW(0, kClass, L"recorded", WS_OVERLAPPED | WS_CAPTION | style,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL,
                                NULL, NULL, NULL);
  record.Name(window, name);
  return window;
}

HWND Child(HWND parent, const char* name, const wchar_t* className, DWORD style, int id,
           RECT at) {
  record.Expect(name);
  HWND window = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, at.left,
                                at.top, at.right - at.left, at.bottom - at.top, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), NULL, NULL);
  record.Name(window, name);
  return window;
}

void CreationAndDestruction() {
  record.Begin("create-destroy");
  HWND top = TopLevel("top");
  record.Note(top != NULL ? "made top" : "no top");
  HWND child = Child(top, "child", kClass, 0, 7, RECT{10, 10, 60, 40});
  record.Note(child != NULL ? "made child" : "no child");
  DestroyWindow(top);
  record.Note(IsWindow(child) ? "child lives" : "child gone");
}

void ShowAndPaint() {
  record.Begin("show-paint");
  HWND top = TopLevel("top");
  ShowWindow(top, SW_SHOW);
  record.Note("shown");
  UpdateWindow(top);
  record.Note("updated");
  InvalidateRect(top, NULL, FALSE);
  UpdateWindow(top);
  record.Note("updated without erasing");
  InvalidateRect(top, NULL, TRUE);
  UpdateWindow(top);
  record.Note("updated with erasing");
  InvalidateRect(top, NULL, FALSE);
  Drain(top);
  record.Note("drained");
  DestroyWindow(top);
}

void CALLBACK AnswerMessageBox(HWND window, UINT message, UINT_PTR id, DWORD time) {
  (void)message;
  (void)time;
  KillTimer(window, id);
  HWND box = GetActiveWindow();
  record.Note(std::string("answering ") + record.NameOf(box));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

void ActivationAndMessageBox() {
  record.Begin("activation");
  HWND first = TopLevel("first");
  HWND second = TopLevel("second");
  ShowWindow(first, SW_SHOW);
  Drain(first);
  record.Note("first shown");
  ShowWindow(second, SW_SHOW);
  Drain(second);
  record.Note("second shown");
  SetForegroundWindow(first);
  Drain(first);
  record.Note("first brought forward");
  SetFocus(second);
  record.Note("focus on second: " + record.NameOf(GetFocus()));
  SetTimer(first, 5, 20, AnswerMessageBox);
  const int answer = MessageBoxW(first, L"Recorded", L"Recorded", MB_OK);
  record.Note("message box answered " + std::to_string(answer) + ", active " +
              record.NameOf(GetActiveWindow()));
  Drain(first);
  DestroyWindow(second);
  Drain(first);
  record.Note("second destroyed, active " + record.NameOf(GetActiveWindow()));
  DestroyWindow(first);
}

void TimerPostsAndQuit() {
  record.Begin("loop");
  HWND top = TopLevel("top");
  SetTimer(top, 7, 30, NULL);
  PostMessageW(top, WM_USER + 1, 0, 0);
  MSG msg;
  int timers = 0;
  for (;;) {
    const BOOL got = GetMessageW(&msg, NULL, 0, 0);
    record.Add(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (got <= 0) break;
    if (msg.message == WM_TIMER && msg.wParam == 7 && ++timers == 2) {
      KillTimer(top, 7);
      PostQuitMessage(3);
      PostMessageW(top, WM_USER + 2, 0, 0);
    }
    DispatchMessageW(&msg);
  }
  record.Note("quit " + std::to_string(static_cast<int>(msg.wParam)));
  DestroyWindow(top);
}

void OwnerDrawnButton() {
  record.Begin("button");
  HWND top = TopLevel("top");
  HWND button = Child(top, "button", L"button", BS_OWNERDRAW, 21, RECT{10, 10, 90, 40});
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  Drain(top);
  record.Note("shown");
  struct Step {
    const char* what;
    UINT message;
    int x, y;
    WPARAM keys;
  };
  static const Step kSteps[] = {
      {"pressed", WM_LBUTTONDOWN, 20, 10, MK_LBUTTON},
      {"held", WM_MOUSEMOVE, 22, 12, MK_LBUTTON},
      {"moved off", WM_MOUSEMOVE, 150, 100, MK_LBUTTON},
      {"moved back", WM_MOUSEMOVE, 30, 15, MK_LBUTTON},
      {"moved off again", WM_MOUSEMOVE, 150, 100, MK_LBUTTON},
      {"released off", WM_LBUTTONUP, 150, 100, 0},
      {"pressed again", WM_LBUTTONDOWN, 20, 10, MK_LBUTTON},
      {"released on", WM_LBUTTONUP, 20, 10, 0},
  };
  for (const Step& step : kSteps) {
    PostMessageW(button, step.message, step.keys, Point(step.x, step.y));
    Drain(top);
    record.Note(step.what);
  }
  DestroyWindow(top);
}

// A dialog template in the platform's binary form, built in memory: the dialog, then each
// control, every one on a DWORD boundary.
class Template {
 public:
  Template(DWORD style, short cx, short cy, const wchar_t* title) {
    Dword(style);
    Dword(0);           // extended style
    count_ = Size();    // the control count, filled in as controls are added
    Word(0);
    Word(0), Word(0), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
    Word(0);            // no menu
    Word(0);            // the dialog class
    Text(title);
  }
  void Control(const wchar_t* className, DWORD style, short x, short y, short cx, short cy,
               WORD id, const wchar_t* text) {
    Align();
    Dword(WS_CHILD | WS_VISIBLE | style);
    Dword(0);
    Word(static_cast<WORD>(x)), Word(static_cast<WORD>(y)), Word(static_cast<WORD>(cx)),
        Word(static_cast<WORD>(cy));
    Word(id);
    Text(className);
    Text(text);
    Word(0);  // no creation data
    ++words_[count_ / 2];
  }
  LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

 private:
  size_t Size() const { return words_.size() * 2; }
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void Text(const wchar_t* text) {
    for (; *text != 0; ++text) Word(static_cast<WORD>(*text));
    Word(0);
  }
  void Align() {
    if (words_.size() % 2 != 0) Word(0);
  }
  size_t count_;
  std::vector<WORD> words_;
};

constexpr WORD kCheck = 101, kFirstRadio = 102, kSecondRadio = 103, kList = 104, kSlider = 105;

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    record.Name(GetDlgItem(dialog, kCheck), "check");
    record.Name(GetDlgItem(dialog, kFirstRadio), "radio1");
    record.Name(GetDlgItem(dialog, kSecondRadio), "radio2");
    record.Name(GetDlgItem(dialog, kList), "list");
    record.Name(GetDlgItem(dialog, kSlider), "slider");
    record.Name(GetDlgItem(dialog, IDOK), "ok");
  }
  record.Add(dialog, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG: {
      HWND list = GetDlgItem(dialog, kList);
      for (const wchar_t* item : {L"one", L"two", L"three"})
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      SendMessageW(list, CB_SETCURSEL, 1, 0);
      SendMessageW(GetDlgItem(dialog, kSlider), TBM_SETRANGE, FALSE, Point(0, 10));
      SendMessageW(GetDlgItem(dialog, kSlider), TBM_SETPOS, TRUE, 5);
      PostMessageW(dialog, kDrive, 0, 0);
      return TRUE;
    }
    case kDrive: {
      // A tap on each button and on the slider's right end, then the dialog is answered.
      const WORD taps[] = {kCheck, kSecondRadio, kFirstRadio, kCheck};
      for (WORD id : taps) {
        PostMessageW(GetDlgItem(dialog, id), WM_LBUTTONDOWN, MK_LBUTTON, Point(4, 4));
        PostMessageW(GetDlgItem(dialog, id), WM_LBUTTONUP, 0, Point(4, 4));
      }
      HWND slider = GetDlgItem(dialog, kSlider);
      RECT area;
      GetClientRect(slider, &area);
      PostMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, Point(area.right - 3, area.bottom / 2));
      PostMessageW(slider, WM_LBUTTONUP, 0, Point(area.right - 3, area.bottom / 2));
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      return TRUE;
    }
    case WM_COMMAND:
      if ((wParam & 0xFFFF) == IDOK) {
        HWND list = GetDlgItem(dialog, kList);
        record.Note("check " + std::to_string(SendMessageW(GetDlgItem(dialog, kCheck),
                                                           BM_GETCHECK, 0, 0)) +
                    ", radios " +
                    std::to_string(SendMessageW(GetDlgItem(dialog, kFirstRadio), BM_GETCHECK, 0,
                                                0)) +
                    std::to_string(SendMessageW(GetDlgItem(dialog, kSecondRadio), BM_GETCHECK,
                                                0, 0)) +
                    ", list " + std::to_string(SendMessageW(list, CB_GETCURSEL, 0, 0)) +
                    ", slider " +
                    std::to_string(SendMessageW(GetDlgItem(dialog, kSlider), TBM_GETPOS, 0, 0)));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      return TRUE;
  }
  return FALSE;
}

void ModalDialog() {
  record.Begin("dialog");
  HWND owner = TopLevel("owner");
  ShowWindow(owner, SW_SHOW);
  Drain(owner);
  Template dialog(WS_POPUP | WS_CAPTION | WS_VISIBLE, 140, 120, L"Recorded");
  dialog.Control(L"button", BS_AUTOCHECKBOX | WS_TABSTOP, 4, 4, 80, 12, kCheck, L"Check");
  dialog.Control(L"button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 20, 80, 12,
                 kFirstRadio, L"First");
  dialog.Control(L"button", BS_AUTORADIOBUTTON, 4, 34, 80, 12, kSecondRadio, L"Second");
  dialog.Control(L"combobox", CBS_DROPDOWNLIST | WS_GROUP | WS_TABSTOP, 4, 50, 80, 60, kList,
                 L"");
  dialog.Control(L"msctls_trackbar32", TBS_HORZ | TBS_BOTTOM | WS_TABSTOP, 4, 70, 120, 20,
                 kSlider, L"");
  dialog.Control(L"button", BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 96, 50, 14, IDOK, L"OK");
  record.Expect("dialog");
  const INT_PTR result =
      DialogBoxIndirectParamW(NULL, dialog.Get(), owner, RecordingDialogProc, 0);
  record.Note("dialog returned " + std::to_string(static_cast<int>(result)) + ", active " +
              record.NameOf(GetActiveWindow()));
  DestroyWindow(owner);
}

// Waits in the loop until the window's timer `id` (of the shortest period) has arrived once.
void AwaitTimer(HWND window, UINT id) {
  SetTimer(window, id, 1, NULL);
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    const bool ours = msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == id;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (ours) break;
  }
  KillTimer(window, id);
}

// A sequence of window operations drawn from `random`: windows made, shown, hidden, moved,
// sized, activated, focused, enabled and destroyed, timers, posted and sent messages and message
// boxes, in any order, each followed by a drain of the loop and a note of the state.
void GeneratedSequence(const std::string& name, Random& random) {
  record.Begin(name.c_str());
  std::vector<std::pair<HWND, std::string>> windows;  // living ones
  std::map<HWND, bool> shown, disabled;
  int made = 0;
  auto pick = [&]() -> std::pair<HWND, std::string> {
    if (windows.empty()) return {NULL, "none"};
    return windows[static_cast<size_t>(random.Between(0, static_cast<int>(windows.size()) - 1))];
  };
  auto forget = [&]() {
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [](const auto& w) { return !IsWindow(w.first); }),
                  windows.end());
  };
  const int steps = random.Between(4, 12);
  for (int step = 0; step < steps; ++step) {
    const int op = windows.empty() ? 0 : random.Between(0, 11);
    auto [window, wname] = pick();
    // A window that is disabled, or whose parent is, is named so in the notes of what is done
    // to it, so that the comparison can tell what the platform does with such windows.
    HWND parent = window != NULL ? GetParent(window) : NULL;
    if (window != NULL && (disabled[window] || (parent != NULL && disabled[parent])))
      wname += " (disabled)";
    std::string what;
    switch (op) {
      case 0: {  // a top-level window, or a child of one
        const std::string made_name = "w" + std::to_string(++made);
        HWND top = NULL;
        for (const auto& w : windows)
          if (GetParent(w.first) == NULL) top = w.first;
        HWND created;
        if (top != NULL && random.Between(0, 2) == 0) {
          created = Child(top, made_name.c_str(), kClass, 0, 10 + made,
                          RECT{random.Between(0, 40), random.Between(0, 40), 90, 80});
          what = "made child " + made_name + " of " + record.NameOf(top);
        } else {
          created = TopLevel(made_name.c_str());
          what = "made " + made_name;
        }
        if (created != NULL) {
          windows.emplace_back(created, made_name);
          shown[created] = GetParent(created) != NULL;  // children are made visible
          disabled[created] = false;
        }
        break;
      }
      case 1:
        ShowWindow(window, SW_SHOW);
        shown[window] = true;
        what = "showed " + wname;
        break;
      case 2:
        ShowWindow(window, SW_HIDE);
        shown[window] = false;
        what = "hid " + wname;
        break;
      case 3: {
        const int x = random.Between(0, 60), y = random.Between(0, 60);
        const int w = random.Between(20, 200), h = random.Between(20, 200);
        MoveWindow(window, x, y, w, h, TRUE);
        what = "moved " + wname;
        break;
      }
      case 4:
        SetForegroundWindow(window);
        what = "brought forward " + wname;
        break;
      case 5:
        SetFocus(window);
        what = "focused " + wname;
        break;
      case 6: {
        const BOOL enable = random.Between(0, 1);
        EnableWindow(window, enable);
        disabled[window] = !enable;
        what = std::string(enable ? "enabled " : "disabled ") + wname;
        break;
      }
      case 7:
        AwaitTimer(window, 40 + static_cast<UINT>(step));
        what = "timer on " + wname;
        break;
      case 8:
        PostMessageW(window, WM_USER + 10 + static_cast<UINT>(step), 0, 0);
        what = "posted to " + wname;
        break;
      case 9: {
        const LRESULT result = SendMessageW(window, WM_USER + 30 + static_cast<UINT>(step), 0, 0);
        what = "sent to " + wname + ", result " + std::to_string(static_cast<long>(result));
        break;
      }
      case 10: {
        // Over a shown, enabled top-level window brought forward, so that the box becomes the
        // active window that its answer is posted to.
        if (GetParent(window) != NULL || !shown[window] || disabled[window]) {
          what = "no message box over " + wname;
          break;
        }
        SetForegroundWindow(window);
        SetTimer(window, 5, 20, AnswerMessageBox);
        const int answer = MessageBoxW(window, L"Recorded", L"Recorded", MB_OK);
        what = "message box over " + wname + " answered " + std::to_string(answer);
        break;
      }
      default:
        DestroyWindow(window);
        what = "destroyed " + wname;
        break;
    }
    forget();
    if (!windows.empty()) Drain(windows.front().first);
    record.Note(what + ", active " + record.NameOf(GetActiveWindow()) + ", focus " +
                record.NameOf(GetFocus()));
  }
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (IsWindow(it->first)) DestroyWindow(it->first);
}

}  // namespace

int RunAllSequences(const char* path, uint64_t seed, int count) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = RecordingWndProc;
  windowClass.lpszClassName = kClass;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  if (!RegisterClassW(&windowClass)) return 1;
  CreationAndDestruction();
  ShowAndPaint();
  ActivationAndMessageBox();
  TimerPostsAndQuit();
  OwnerDrawnButton();
  ModalDialog();
  for (int n = 0; n < count; ++n) {
    // Each sequence from a generator of its own, so that one can be run again alone.
    Random random(seed * 1000003u + static_cast<uint64_t>(n));
    GeneratedSequence("generated-" + std::to_string(n), random);
  }
  return record.Write(path) ? 0 : 1;
}

bool ParseSequenceOptions(int argc, char** argv, const char** path, uint64_t* seed, int* count) {
  *path = nullptr;
  *seed = 1;
  *count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    char* end = nullptr;
    if (arg == "--seed" && i + 1 < argc) {
      *seed = std::strtoull(argv[++i], &end, 10);
      if (*end != '\0') return false;
    } else if (arg == "--count" && i + 1 < argc) {
      const long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 0 || n > 100000) return false;
      *count = static_cast<int>(n);
    } else if (*path == nullptr && arg.compare(0, 2, "--") != 0) {
      *path = argv[i];
    } else {
      return false;
    }
  }
  return *path != nullptr;
}

