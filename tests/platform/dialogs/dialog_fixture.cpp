#include "dialog_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "resource/program_module.h"
#include "shell/nav_bar.h"
#include "user/messaging.h"

namespace dialog_test {

// The message that carries an action of Do to the main window.
constexpr UINT kDoMessage = WM_USER + 1;

TemplateBuilder::TemplateBuilder(DWORD style, int cx, int cy, std::optional<int> pointSize,
                                 const std::u16string& title) {
  if (pointSize) style |= DS_SETFONT;
  U32(style);
  U32(0);  // extended style
  U16(0);  // the control count, counted as controls are added
  U16(0);
  U16(0);
  U16(static_cast<unsigned>(cx));
  U16(static_cast<unsigned>(cy));
  U16(0);  // no menu
  U16(0);  // the dialog class
  Text(title);
  if (pointSize) {
    U16(static_cast<unsigned>(*pointSize));
    Text(u"System");
  }
}

void TemplateBuilder::U16(unsigned v) {
  bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
  bytes_.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void TemplateBuilder::U32(uint32_t v) {
  U16(v & 0xFFFF);
  U16(v >> 16);
}

void TemplateBuilder::Text(const std::u16string& s) {
  for (char16_t c : s) U16(c);
  U16(0);
}

void TemplateBuilder::Align() {
  while (bytes_.size() % 4 != 0) bytes_.push_back(0);
}

void TemplateBuilder::Item(DWORD style, int x, int y, int cx, int cy, int id,
                           const std::u16string& cls) {
  Align();
  lastStyle_ = bytes_.size();
  U32(WS_CHILD | WS_VISIBLE | style);
  U32(0);
  for (int v : {x, y, cx, cy}) U16(static_cast<unsigned>(v));
  U16(static_cast<unsigned>(id));
  Text(cls);
  bytes_[8]++;  // one more control
}

TemplateBuilder& TemplateBuilder::Control(const std::u16string& cls, const std::u16string& text,
                                          int id, DWORD style, int x, int y, int cx, int cy) {
  Item(style, x, y, cx, cy, id, cls);
  Text(text);
  U16(0);  // no creation data
  return *this;
}

TemplateBuilder& TemplateBuilder::ImageControl(const std::u16string& cls, uint16_t ordinal, int id,
                                               DWORD style, int x, int y, int cx, int cy) {
  Item(style, x, y, cx, cy, id, cls);
  U16(0xFFFF);
  U16(ordinal);
  U16(0);
  return *this;
}

TemplateBuilder& TemplateBuilder::Hidden() {
  bytes_[lastStyle_ + 3] &= static_cast<uint8_t>(~(WS_VISIBLE >> 24));
  return *this;
}

LPCDLGTEMPLATEW TemplateBuilder::Get() {
  aligned_.assign((bytes_.size() + 3) / 4, 0);
  std::memcpy(aligned_.data(), bytes_.data(), bytes_.size());
  return reinterpret_cast<LPCDLGTEMPLATEW>(aligned_.data());
}

LPCDLGTEMPLATEW GameTemplate(HINSTANCE instance, int id) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_DIALOG);
  return static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(instance, found)));
}

DialogTest::DialogTest() { current = this; }

DialogTest::~DialogTest() {
  program_.reset();
  current = nullptr;
}

LRESULT CALLBACK DialogTest::MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  current->events.push_back({hwnd, message, wParam, lParam});
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message == kDoMessage && current->pending) {
    auto action = std::move(current->pending);
    current->pending = nullptr;
    action();
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

INT_PTR CALLBACK DialogTest::RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  current->events.push_back({hwnd, message, wParam, lParam});
  if (current->answer)
    if (auto a = current->answer(hwnd, message, wParam, lParam)) return *a;
  return 0;
}

void DialogTest::Run(std::function<int(HWND main)> body) {
  program_.reset();  // one device at a time
  program_ = std::make_unique<ce::HeadlessProgram>(
      [this, body] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MainProc;
        wc.lpszClassName = L"MAIN";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassW(&wc);
        main_ = CreateWindowExW(0, L"MAIN", L"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, nullptr);
        return body(main_);
      },
      [this](ce::Device&, ce::HeadlessBackend&) {
        instance_ = ce::resource::RegisterProgramModule();
      });
}

int DialogTest::MessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  return static_cast<int>(msg.wParam);
}

void DialogTest::Do(std::function<void()> action) {
  pending = std::move(action);
  // Only the queue is touched from here; the program takes the message when it runs next.
  PostMessageW(main_, kDoMessage, 0, 0);
  program_->FocusGained();
}

void DialogTest::TapOk() { Tap(CentreOf(ce::shell::NavBar::OkButton())); }

ce::user::Window* DialogTest::Find(HWND hwnd) const {
  return ce::Device::Current().User().windows.Find(hwnd);
}

RECT DialogTest::ScreenRect(HWND hwnd) const {
  ce::user::Window* w = Find(hwnd);
  if (w == nullptr) return RECT{0, 0, 0, 0};
  POINT o = w->ScreenOrigin();
  return RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

POINT DialogTest::CentreOf(HWND hwnd) const { return CentreOf(ScreenRect(hwnd)); }

HWND DialogTest::Active() const {
  ce::user::Window* w = ce::Device::Current().User().windows.Active();
  return w != nullptr ? w->handle : nullptr;
}

std::vector<Event> DialogTest::EventsOf(HWND hwnd, UINT message) const {
  std::vector<Event> out;
  for (const Event& e : events)
    if (e.hwnd == hwnd && (message == 0 || e.message == message)) out.push_back(e);
  return out;
}

void DialogTest::Shot(const std::string& name) const {
  if (const char* dir = std::getenv("ZORVAT_SHOTS"))
    program_->Backend().SaveFrame(std::string(dir) + "/" + name + ".png", 2);
}

void PaintHeader(HWND header, const wchar_t* title) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(header, &ps);
  RECT client;
  GetClientRect(header, &client);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &client, white);
  DeleteObject(white);
  LOGFONTW lf{};
  lf.lfHeight = 13;
  lf.lfWeight = FW_BOLD;
  lf.lfPitchAndFamily = FF_MODERN | VARIABLE_PITCH;
  wcscpy(lf.lfFaceName, L"Tahoma");
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT text{8, 0, client.right - 8, client.bottom};
  SetTextColor(dc, RGB(0, 0, 128));
  DrawTextW(dc, title, -1, &text, DT_SINGLELINE | DT_VCENTER);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  POINT rule[2] = {{0, client.bottom - 1}, {client.right, client.bottom - 1}};
  Polyline(dc, rule, 2);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  EndPaint(header, &ps);
}

bool Ink(uint32_t pixel) { return pixel != 0xFFFFFF; }

}  // namespace dialog_test
