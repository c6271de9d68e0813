// The static control: text (SS_LEFT, SS_CENTER, SS_RIGHT) wrapped at word boundaries and line
// feeds on white, an icon (SS_ICON) or a bitmap (SS_BITMAP) named by the control's text, which a
// dialog template gives as a resource ordinal; WS_BORDER adds a black frame. An image control
// takes the size of its image. The control paints itself only when its own update region asks
// for it, so a parent that paints it (BeginPaint on the control) is left alone.
#include "user/controls/static.h"

#include <optional>
#include <string>

#include "device/device.h"
#include "gdi/color.h"
#include "gdi/gdi_state.h"
#include "resource/dib.h"
#include "resource/module_table.h"
#include "user/controls/control_base.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

constexpr int kIconSize = 32;

struct StaticState final : ControlBase {
  HICON icon = nullptr;  // shared with every load of the icon: never deleted here
  std::optional<resource::DibImage> bitmap;
};

DWORD Kind(const Window& w) { return w.style & 0x1F; }

// The resource the control shows: an ordinal (0xFFFF and the id, as a dialog passes it) or a
// name.
std::optional<resource::ResourceName> ImageName(LPCWSTR text) {
  if (text == nullptr || text[0] == L'\0') return std::nullopt;
  if (text[0] == 0xFFFF) return resource::ResourceName(static_cast<uint16_t>(text[1]));
  return resource::ResourceName::FromPointer(text);
}

void LoadImage(Window& w, StaticState& s, LPCWSTR text) {
  auto name = ImageName(text);
  if (!name) return;
  w.text.clear();
  resource::ModuleTable& modules = Device::Current().Modules();
  int width = 0, height = 0;
  if (Kind(w) == SS_ICON) {
    s.icon = modules.LoadIcon(w.instance, *name);
    if (s.icon == nullptr) return;
    width = height = kIconSize;
  } else {
    auto data = modules.Data(w.instance, resource::kTypeBitmap, *name);
    if (data) s.bitmap = resource::DecodeBitmap(*data);
    if (!s.bitmap) return;
    width = s.bitmap->width;
    height = s.bitmap->height;
  }
  MoveWindow(w.handle, w.rect.left, w.rect.top, width, height, FALSE);
}

// Pixels onto what the context draws into: `image` rows top-down with its top-left corner at
// (x, y); with `alpha`, each pixel's top byte is its straight alpha, blended over what is there.
void DrawPixels(HDC hdc, int x, int y, const resource::DibImage& image, bool alpha) {
  gdi::DeviceContext* dc = Device::Current().Gdi().FindDC(hdc);
  if (dc == nullptr) return;
  gdi::Canvas canvas = dc->Target();
  gdi::Surface& target = canvas.Target();
  RECT clip = canvas.Clip();
  POINT origin = canvas.Origin();
  for (int row = 0; row < image.height; ++row) {
    int sy = origin.y + y + row;
    if (sy < clip.top || sy >= clip.bottom) continue;
    for (int col = 0; col < image.width; ++col) {
      int sx = origin.x + x + col;
      if (sx < clip.left || sx >= clip.right) continue;
      uint32_t src = image.pixels[static_cast<size_t>(row) * image.width + col];
      uint32_t& dst = target.Row(sy)[sx];
      if (!alpha) {
        dst = src & 0xFFFFFF;
        continue;
      }
      uint32_t a = src >> 24;
      uint32_t out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
      }
      dst = out;
    }
  }
}

void Paint(Window& w, StaticState& s, HDC hdc) {
  RECT r = w.ClientRect();
  FillBox(hdc, r, kPaper);
  bool border = (w.style & WS_BORDER) != 0;
  if (border) FrameBox(hdc, r, kInk);
  switch (Kind(w)) {
    case SS_ICON:
      if (const resource::Icon* icon = Device::Current().Modules().FindIcon(s.icon))
        DrawPixels(hdc, 0, 0, icon->Best(kIconSize), true);
      return;
    case SS_BITMAP:
      if (s.bitmap) DrawPixels(hdc, 0, 0, *s.bitmap, false);
      return;
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT: {
      UINT align = Kind(w) == SS_CENTER ? DT_CENTER : Kind(w) == SS_RIGHT ? DT_RIGHT : DT_LEFT;
      if (border) r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      DrawControlText(hdc, s.font, w.text, r, align | DT_WORDBREAK, InkOf(w));
      return;
    }
    default:
      return;
  }
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = User().windows.Find(hwnd);
  if (w == nullptr) return 0;
  StaticState& s = StateOf<StaticState>(*w);
  LRESULT result = 0;
  if (HandleFontMessage(*w, s, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_CREATE:
      if (Kind(*w) == SS_ICON || Kind(*w) == SS_BITMAP)
        LoadImage(*w, s, reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpszName);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(*w, s, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
      DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace ce::user
