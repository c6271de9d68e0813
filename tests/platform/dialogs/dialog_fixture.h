// Dialogs driven as a player drives them: the program (a main window and what the test gives it
// to run) on a headless device's own thread, in lock-step with the test, which taps, presses
// keys and reads the screen.
#pragma once

#include <aygshell.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/headless/headless_program.h"
#include "gdi/surface.h"
#include "user/window.h"

namespace dialog_test {

// A dialog template in the platform's binary form, built in memory.
class TemplateBuilder {
 public:
  // With a point size, DS_SETFONT and that font ("System").
  TemplateBuilder(DWORD style, int cx, int cy, std::optional<int> pointSize = 8,
                  const std::u16string& title = u"");
  // A control of a class given by name, with a text or (textOrdinal) a resource ordinal.
  TemplateBuilder& Control(const std::u16string& cls, const std::u16string& text, int id,
                           DWORD style, int x, int y, int cx, int cy);
  TemplateBuilder& ImageControl(const std::u16string& cls, uint16_t ordinal, int id, DWORD style,
                                int x, int y, int cx, int cy);
  // Controls are WS_CHILD | WS_VISIBLE and their style; this takes WS_VISIBLE off the last one.
  TemplateBuilder& Hidden();
  LPCDLGTEMPLATEW Get();

 private:
  void U16(unsigned v);
  void U32(uint32_t v);
  void Text(const std::u16string& s);
  void Align();
  void Item(DWORD style, int x, int y, int cx, int cy, int id, const std::u16string& cls);

  std::vector<uint8_t> bytes_;
  size_t lastStyle_ = 0;
  std::vector<uint32_t> aligned_;
};

// The dialog templates of the game's resources.
LPCDLGTEMPLATEW GameTemplate(HINSTANCE instance, int id);

// What the program's windows and procedures were sent, in order.
struct Event {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class DialogTest : public ::testing::Test {
 protected:
  DialogTest();
  ~DialogTest() override;

  // Starts the program: a shown main window, then `body` (with the main window) on the
  // program's thread; the program's result is what `body` returns.
  void Run(std::function<int(HWND main)> body);
  ce::HeadlessProgram& Program() { return *program_; }
  HINSTANCE Instance() const { return instance_; }
  HWND Main() const { return main_; }

  // ---- As a player ----
  void Tap(POINT p) { program_->Tap(p.x, p.y); }
  void Tap(int x, int y) { program_->Tap(x, y); }
  void Key(int vk, int modifiers = 0) { program_->Key(vk, modifiers); }
  void TapOk();  // the navigation bar's "ok"
  // Runs `action` on the program's thread, as the program's own code, and lets the program go
  // on until it waits again.
  void Do(std::function<void()> action);
  // The centre of a window on the screen.
  POINT CentreOf(HWND hwnd) const;
  POINT CentreOf(const RECT& r) const { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  uint32_t Pixel(int x, int y) const { return program_->Screen().At(x, y); }
  // Writes the screen as <name>.png into $ZORVAT_SHOTS when that is set.
  void Shot(const std::string& name) const;

  // ---- The device's records ----
  ce::user::Window* Find(HWND hwnd) const;
  RECT ScreenRect(HWND hwnd) const;
  HWND Active() const;
  // The messages recorded for a window, of one kind or all.
  std::vector<Event> EventsOf(HWND hwnd, UINT message = 0) const;

  // A dialog procedure that records what it gets and answers by `answer` (0 when unset).
  static INT_PTR CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // A message loop for the program's body, until the quit message; returns its code.
  static int MessageLoop();

  std::vector<Event> events;
  std::function<void()> pending;
  std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)> answer;
  static inline DialogTest* current = nullptr;

 private:
  std::unique_ptr<ce::HeadlessProgram> program_;
  HINSTANCE instance_ = nullptr;
  HWND main_ = nullptr;
};

// A page header as the game paints it: a white strip, a bold title, a rule along its bottom,
// painted from the parent's WM_PAINT with BeginPaint on the strip itself, every GDI object
// deleted again.
void PaintHeader(HWND header, const wchar_t* title);

bool Ink(uint32_t pixel);

}  // namespace dialog_test
