// A device with a recording window class, pumped on the test's own thread.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "user/messaging.h"

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class UserTest : public ::testing::Test {
 protected:
  UserTest() {
    auto backend = std::make_unique<ce::HeadlessBackend>();
    backend_ = backend.get();
    device_ = std::make_unique<ce::Device>(std::move(backend));
    current = this;
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = L"RECORDER";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&wc);
  }
  ~UserTest() override { current = nullptr; }

  // Every message the class's windows received, and an optional answer per message.
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    current->log.push_back({hwnd, message, wParam, lParam});
    if (current->handler) {
      LRESULT result = 0;
      if (current->handler(hwnd, message, wParam, lParam, result)) return result;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  HWND MakeTop(DWORD style = WS_VISIBLE, HWND owner = nullptr) {
    return CreateWindowExW(0, L"RECORDER", L"top", style, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
  }
  HWND MakeChild(HWND parent, int x, int y, int w, int h, int id = 0) {
    return CreateWindowExW(0, L"RECORDER", nullptr, WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }

  std::vector<UINT> MessagesTo(HWND hwnd, UINT only = 0) const {
    std::vector<UINT> out;
    for (const Received& r : log)
      if (r.hwnd == hwnd && (only == 0 || r.message == only)) out.push_back(r.message);
    return out;
  }
  size_t Count(HWND hwnd, UINT message) const { return MessagesTo(hwnd, message).size(); }

  void Pump() { ce::user::PumpUntilIdle(); }

  static inline UserTest* current = nullptr;
  ce::HeadlessBackend* backend_;
  std::unique_ptr<ce::Device> device_;
  std::vector<Received> log;
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handler;
};
