// textsample: a 240 x 320 page of the device's baked fonts, drawn by the device's text code and
// written as a PNG, for judging the glyphs by eye.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gdi/canvas.h"
#include "gdi/surface.h"
#include "text/font.h"
#include "text/text_block.h"

namespace {

using ce::text::Font;

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kDarkBlue = 0x000080,
                   kGrey = 0xD6D3CE;

// libpng reports errors by a long jump; nothing with a destructor lives in this function.
bool WriteRows(FILE* file, int width, int height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(const ce::gdi::Surface& surface, int scale, const std::string& path) {
  const int width = surface.width * scale, height = surface.height * scale;
  std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep row = rgb.data() + static_cast<size_t>(y) * width * 3;
    rows[static_cast<size_t>(y)] = row;
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = surface.At(x / scale, y / scale);
      row[3 * x + 0] = static_cast<png_byte>(pixel >> 16);
      row[3 * x + 1] = static_cast<png_byte>(pixel >> 8);
      row[3 * x + 2] = static_cast<png_byte>(pixel);
    }
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = WriteRows(file, width, height, rows.data());
  return std::fclose(file) == 0 && written;
}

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
  if (!WritePng(page, scale, argv[1])) {
    std::fprintf(stderr, "textsample: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
