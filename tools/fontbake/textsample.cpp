// textsample: a 240 x 320 page of the device's baked fonts, drawn by the device's text code and
// written as a PNG, for judging the glyphs by eye.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/png.h"
#include "gdi/canvas.h"
#include "gdi/surface.h"
#include "text/font.h"
#include "text/text_block.h"

namespace {

using ce::text::Font;

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kDarkBlue = 0x000080,
                   kGrey = 0xD6D3CE;


// Draws `text` in `rect` and returns the rectangle's bottom after it.
int Draw(const ce::gdi::Canvas& canvas, const Font& font, const std::wstring& text, RECT rect,
         UINT format, uint32_t pixel) {
  RECT measured = rect;
  ce::text::DrawTextBlock(canvas, font, text, measured, format | DT_CALCRECT, {});
  ce::text::DrawTextBlock(canvas, font, text, rect, format, {pixel, std::nullopt});
  return measured.bottom;
}

void DrawPage(ce::gdi::Surface& page) {
  const ce::gdi::Canvas canvas(page, POINT{0, 0}, page.Bounds());
  // A page header: white strip, bold dark-blue title, the rule on its last row.
  canvas.Fill(RECT{0, 0, 240, 24}, kWhite);
  RECT title{8, 0, 232, 24};
  ce::text::DrawTextBlock(canvas, Font::Match(13, 700), L"Options", title,
                          DT_SINGLELINE | DT_VCENTER, {kDarkBlue, std::nullopt});
  canvas.Fill(RECT{0, 23, 240, 24}, kBlack);

  const Font dialog = Font::System(), dialogBold = Font::Match(-11, 700);
  int y = 28;
  y = Draw(canvas, dialog, L"Zorvat Version 1.0\n\u00A9 2002 VORKAL. All rights reserved.",
           RECT{8, y, 232, 320}, DT_LEFT, kBlack) + 4;
  y = Draw(canvas, dialog,
           L"Timer counts down from the number of seconds you specify.\n\nCan you complete the "
           L"maze before the time runs out? If not it's Game Over!",
           RECT{16, y, 181, 320}, DT_WORDBREAK, kBlack) + 4;
  y = Draw(canvas, dialogBold, L"Enable sound effects   Count Down   ok", RECT{8, y, 232, 320},
           DT_SINGLELINE, kBlack) + 4;
  y = Draw(canvas, dialog, L"Report any comments, bugs to:\nzorvat@vorkal.example",
           RECT{8, y, 232, 320}, DT_CENTER, kBlack) + 6;
  const wchar_t* sample =
      L"Quick brown fox \u2190 \u2026 0123456789 \u201CA\u201D it\u2019s \u00C4\u00E9\u00DF";
  for (const ce::text::BakedFace& face : ce::text::BakedFaces()) {
    const Font font(face);
    y = Draw(canvas, font, sample, RECT{4, y, 240, 320}, DT_SINGLELINE | DT_NOPREFIX, kBlack);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: textsample OUT.png [SCALE]\n", stderr);
    return 2;
  }
  const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
  if (scale < 1 || scale > 8) {
    std::fputs("textsample: the scale is 1 to 8\n", stderr);
    return 2;
  }
  ce::gdi::Surface page(240, 320, kGrey);
  DrawPage(page);
  if (!ce::WritePng(argv[1], page, scale)) {
    std::fprintf(stderr, "textsample: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
