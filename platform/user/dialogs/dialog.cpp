#include "user/dialogs/dialog.h"

#include <algorithm>
#include <span>
#include <string>

#include "device/device.h"
#include "gdi/gdi_state.h"
#include "resource/module_table.h"
#include "user/dialogs/dialog_order.h"
#include "user/dialogs/keyboard.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

// The platform's rounding of a * b / c.
int MulDivRound(int a, int b, int c) {
  long long n = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>(n >= 0 ? (n + half) / c : (n - half) / c);
}

// Points to pixels at the device's 96 dots per inch.
int PixelsOfPoints(int points) { return MulDivRound(points, 96, 72); }

// A template in memory with no recorded size is read up to this many bytes, which is more than
// any template holds; the reader stops at the template's end.
constexpr size_t kUnboundedTemplate = 0x10000;

// What WM_CREATE of a dialog takes over: the state the dialog manager made for it.
struct CreationParams {
  std::unique_ptr<DialogState> state;
};

}  // namespace

DialogUnits::DialogUnits(const text::Font& font)
    : baseX_((font.Measure(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + 26) / 52),
      baseY_(font.Height()) {}

int DialogUnits::X(int units) const { return MulDivRound(units, baseX_, 4); }
int DialogUnits::Y(int units) const { return MulDivRound(units, baseY_, 8); }

DialogState::~DialogState() {
  if (font != nullptr && Device::Running()) DeleteObject(font);
}

DialogState* DialogOf(HWND hwnd) {
  Window* w = User().windows.Find(hwnd);
  return w != nullptr ? dynamic_cast<DialogState*>(w->control.get()) : nullptr;
}

std::optional<resource::DialogTemplate> ReadTemplate(const void* data) {
  if (data == nullptr) return std::nullopt;
  if (const resource::Resource* r = Device::Current().Modules().ResourceAt(data))
    return resource::ParseDialogTemplate(r->data);
  return resource::ParseDialogTemplate(
      std::span(static_cast<const std::byte*>(data), kUnboundedTemplate));
}

namespace {

// The dialog's font: the template's face and size with DS_SETFONT, else the system font.
void ChooseFont(DialogState& state, const resource::DialogTemplate& t) {
  if ((t.style & DS_SETFONT) == 0 || !t.pointSize) return;
  LOGFONTW lf{};
  lf.lfHeight = -PixelsOfPoints(*t.pointSize);
  lf.lfWeight = FW_NORMAL;
  t.faceName.copy(lf.lfFaceName, std::min<size_t>(t.faceName.size(), LF_FACESIZE - 1));
  state.font = CreateFontIndirectW(&lf);
  if (const gdi::Font* f = Device::Current().Gdi().Objects().Find<gdi::Font>(state.font))
    state.face = f->face;
}

// A control's text as the dialog manager passes it: a resource ordinal is 0xFFFF and the id.
std::wstring ControlText(const resource::TemplateName& text) {
  if (text.ordinal) return std::wstring{wchar_t(0xFFFF), static_cast<wchar_t>(*text.ordinal)};
  return text.text;
}

bool MakeControls(Window& dialog, const resource::DialogTemplate& t, const DialogUnits& units,
                  HFONT font) {
  for (const resource::DialogItem& item : t.items) {
    std::wstring className = item.ClassName();
    std::wstring text = ControlText(item.text);
    const void* data = item.creationData.empty() ? nullptr : item.creationData.data();
    int x = units.X(item.x), y = units.Y(item.y);
    HWND control = CreateWindowExW(
        item.exStyle, className.c_str(), text.c_str(), item.style | WS_CHILD, x, y,
        units.X(item.cx), units.Y(item.cy), dialog.handle,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), dialog.instance,
        const_cast<void*>(data));
    Window* w = User().windows.Find(control);
    if (w == nullptr) return false;
    PlaceBelowSiblings(*w);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return true;
}

}  // namespace

HWND CreateDialogWindow(const DialogSpec& request) {
  const resource::DialogTemplate& t = *request.dialogTemplate;
  auto state = std::make_unique<DialogState>();
  state->proc = request.proc;
  ChooseFont(*state, t);
  DialogUnits units(state->face);
  HFONT font = state->font;

  bool child = (request.style & WS_CHILD) != 0;
  RECT place;
  if (request.place) {
    place = *request.place;
  } else {
    // A popup's position counts from its owner's top-left corner, or the screen's.
    POINT origin{0, 0};
    if (!child && request.parent != nullptr)
      if (Window* owner = User().windows.Find(request.parent)) origin = owner->TopLevel()->ScreenOrigin();
    int x = origin.x + units.X(t.x), y = origin.y + units.Y(t.y);
    place = RECT{x, y, x + units.X(t.cx), y + units.Y(t.cy)};
  }
  CreationParams params{std::move(state)};
  HWND hwnd = CreateWindowExW(t.exStyle, kDialogClass, t.title.c_str(), request.style & ~WS_VISIBLE,
                              place.left, place.top, place.right - place.left,
                              place.bottom - place.top, request.parent, nullptr, request.instance,
                              &params);
  if (hwnd == nullptr) return nullptr;  // the state, not taken over, goes with its font
  std::shared_ptr<Window> hold = User().windows.Hold(hwnd);
  if (!MakeControls(*hold, t, units, font)) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // WM_INITDIALOG names the control that gets the focus when the procedure answers TRUE.
  HWND first = nullptr;
  for (Window* c : ChildrenFromTop(*hold))
    if ((c->style & WS_TABSTOP) != 0 && c->visible && c->enabled) {
      first = c->handle;
      break;
    }
  LRESULT focus = SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), request.param);
  if (User().windows.Find(hwnd) == nullptr) return nullptr;
  if (focus != 0 && first != nullptr && User().windows.Find(first) != nullptr) SetFocus(first);
  if ((request.style & WS_VISIBLE) != 0 && !request.modal) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = User().windows.Find(hwnd);
  if (w == nullptr) return 0;
  if (message == WM_CREATE && w->control == nullptr) {
    auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (auto* params = static_cast<CreationParams*>(cs->lpCreateParams)) w->control = std::move(params->state);
  }
  DialogState* d = dynamic_cast<DialogState*>(w->control.get());
  if (d == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);

  // The dialog procedure has the first word; nonzero means it handled the message. It is the
  // dialog's once the window is made, so that WM_INITDIALOG is the first it hears of it.
  INT_PTR handled =
      d->proc != nullptr && message != WM_CREATE ? d->proc(hwnd, message, wParam, lParam) : 0;
  if (message == WM_INITDIALOG) return handled;
  w = User().windows.Find(hwnd);
  if (w == nullptr) return 0;
  if (handled != 0) return 0;  // the message's result, which this device keeps at 0
  switch (message) {
    case WM_CLOSE:
      // Closing a dialog is its Cancel.
      SendMessageW(hwnd, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE)
        d->savedFocus = FocusWithin(*w);
      else
        RestoreFocus(*w, d->savedFocus);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_DESTROY:
      if (d->font != nullptr) {
        DeleteObject(d->font);
        d->font = nullptr;
      }
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace ce::user
