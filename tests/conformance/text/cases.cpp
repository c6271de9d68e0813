// The text program: glyphs, advances, extents and DrawTextW's layouts, each drawn into a memory
// bitmap of its own and measured. Built twice from this source, for the platform and for our
// device; conformance_compare_text tells which pixels and values differ.
// Three kinds of case:
//   chart-...:  every character of the faces' repertoire at one size and weight, drawn on a
//               grid, with each one's advance and the cell's height;
//   stock-...:  a line in a context's own font and in the stock system font;
//   wrap-...:   words wider than the rectangle they are broken in;
//   control-..: control characters and one the font lacks, between two letters;
//   game-...:   the texts the game and the device's shell and dialogs show, in the fonts,
//               rectangles and formats they use;
//   gen-N:      a font, a text, a rectangle, a format and colours drawn from a seeded generator.
// Each case writes its picture to pictures.bin, its values to values.txt and the calls that made
// it to calls.txt, one line each.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/conformance/canvas.h"

namespace {

// The generator of the cases: the same sequence on both systems for the same seed.
class Random {
 public:
  // The product is taken modulo 2^64, which spreads neighbouring seeds far apart. The added 1
  // gives seed 0 a starting state of 1.
  explicit Random(unsigned seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  unsigned Next() {
    // A linear congruential step; the unsigned wraparound is the modulus, so it is the same on
    // both systems.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // Dropping 33 bits keeps the upper 31, so a result lies in 0..2^31-1. The low bits of such a
    // generator repeat after short periods and are left out.
    return static_cast<unsigned>(state_ >> 33);
  }
  // n must be above zero, as it is the divisor. Each call takes exactly one number from the
  // sequence.
  int Below(int n) { return static_cast<int>(Next() % static_cast<unsigned>(n)); }
  // Both ends are included: Between(8, 24) is 8 + Below(17), so 8 to 24.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // 0 is never true and 100 always is, yet a number is consumed in either case, so changing a
  // percentage does not by itself shift the numbers drawn after it.
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  unsigned long long state_;
};

// Encodes text for the record files. Line breaks become the two characters of their escape, which
// keeps a case on one line, and a backslash is doubled so that it can't be mistaken for the start
// of an escape. Other control characters, such as a tab, pass through as they are.
std::string Utf8(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    // wchar_t differs in width and sign between systems; the mask leaves the same 16-bit value on
    // both.
    const unsigned u = static_cast<unsigned>(c) & 0xFFFF;
    if (c == L'\n') {
      out += "\\n";
    } else if (c == L'\r') {
      out += "\\r";
    } else if (c == L'\\') {
      out += "\\\\";
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      // Two bytes up to 0x7FF: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // Three bytes for the rest of the 16-bit range: U+4E00 gives E4 B8 80.
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// Declared apart from its definition because GCC takes the attribute only on a declaration. It
// lets the compiler check the arguments against the format string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  // A result holds at most 511 bytes: vsnprintf stops there and still terminates the buffer.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Owns the three record files from construction to destruction. The writing methods use the
// handles unchecked, so Open() must have returned true before the first of them is called. A case
// uses one name in all three files, which is what ties its picture, values and calls together.
class Output {
 public:
  // The folder must exist already, since fopen creates only the file. Binary mode keeps \n a
  // single byte on Windows too, and keeps pixel bytes from being altered as line ends.
  explicit Output(const std::string& folder)
      : pictures_(std::fopen((folder + "/pictures.bin").c_str(), "wb")),
        values_(std::fopen((folder + "/values.txt").c_str(), "wb")),
        calls_(std::fopen((folder + "/calls.txt").c_str(), "wb")) {}
  ~Output() {
    // Opening may have succeeded for some of the files only, so each handle is tested by itself.
    for (FILE* f : {pictures_, values_, calls_})
      if (f != nullptr) std::fclose(f);
  }
  // A copy would close the same files a second time.
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool Open() const { return pictures_ != nullptr && values_ != nullptr && calls_ != nullptr; }
  // A picture: a line "<name> <width> <height>", then its pixels, 3 bytes each, rows top-down.
  void Picture(const std::string& name, HBITMAP bitmap, int width, int height) {
    const std::vector<uint32_t> pixels = ReadCanvasBitmap(bitmap, width, height);
    // The size in the header tells a reader where the binary part ends: 3 * width * height bytes
    // follow, and the next picture's name comes directly after them without a line break.
    std::fprintf(pictures_, "%s %d %d\n", name.c_str(), width, height);
    std::vector<unsigned char> bytes(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
      // The bytes are taken from the high end down and the top one is dropped: 0x000CC863 is
      // written as 0C C8 63. Shifting instead of copying memory makes the file independent of byte
      // order.
      bytes[3 * i] = (pixels[i] >> 16) & 0xFF;
      bytes[3 * i + 1] = (pixels[i] >> 8) & 0xFF;
      bytes[3 * i + 2] = pixels[i] & 0xFF;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), pictures_);
  }
  void Values(const std::string& name, const std::string& values) {
    std::fprintf(values_, "%s %s\n", name.c_str(), values.c_str());
  }
  void Calls(const std::string& name, const std::string& calls) {
    std::fprintf(calls_, "%s %s\n", name.c_str(), calls.c_str());
  }

 private:
  FILE* pictures_;
  FILE* values_;
  FILE* calls_;
};

// A memory context drawing into a bitmap of its own, filled with one colour, released when done.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF background)
      : width_(width),
        height_(height),
        dc_(CreateCompatibleDC(NULL)),
        bitmap_(NewCanvasBitmap(width, height)),
        old_(SelectObject(dc_, bitmap_)) {
    // FillRect leaves out the right and bottom edges, so these bounds cover exactly the whole
    // bitmap. Without the fill, pixels the text doesn't touch would not have a defined colour to
    // compare.
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    // The order matters: a bitmap can't be deleted while it is selected into a context, so the
    // previous one goes back first, then the context is deleted, then the bitmap.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  // Two copies would release the same context and bitmap twice.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  void Write(Output& out, const std::string& name) const {
    out.Picture(name, bitmap_, width_, height_);
  }

 private:
  int width_, height_;
  // Members are initialised in the order they are declared here, and old_ comes from selecting
  // bitmap_ into dc_. It therefore has to stay below both.
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// What a case asks of a font.
struct FontRequest {
  // Follows lfHeight: a negative value asks for the height of the em, a positive one for that of
  // the cell, and 0 leaves a default size to the font mapper.
  LONG height = 0;
  LONG weight = FW_NORMAL;
  BYTE underline = 0, strikeOut = 0, charSet = DEFAULT_CHARSET, pitchAndFamily = 0;
  // Not owned, and it must not be null, because Describe builds a string from it. An empty name
  // leaves the choice of face to the mapper.
  const wchar_t* face = L"Tahoma";

  // Gives the font part of a calls.txt line, in the order of the fields above, so that a differing
  // case can be repeated by hand.
  std::string Describe() const {
    return Format("CreateFontIndirectW(lfHeight=%ld lfWeight=%ld lfUnderline=%d lfStrikeOut=%d "
                  "lfCharSet=%d lfPitchAndFamily=0x%02X lfFaceName=\"%s\")",
                  static_cast<long>(height), static_cast<long>(weight), underline, strikeOut,
                  charSet, pitchAndFamily, Utf8(face).c_str());
  }
};

// A font made from a request and selected into a context for the lifetime of this.
class SelectedFont {
 public:
  // Declare it after the Canvas it draws on: locals are destroyed in reverse, so the font leaves
  // the context while that context still exists.
  SelectedFont(HDC dc, const FontRequest& request) : dc_(dc) {
    LOGFONTW logFont;
    // Zeroes the fields not set below, among them the width, the escapement, the orientation and
    // italic, and provides the terminator of the face name.
    std::memset(&logFont, 0, sizeof logFont);
    logFont.lfHeight = request.height;
    logFont.lfWeight = request.weight;
    logFont.lfUnderline = request.underline;
    logFont.lfStrikeOut = request.strikeOut;
    logFont.lfCharSet = request.charSet;
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = request.pitchAndFamily;
    // Copies at most 31 characters into the 32 of lfFaceName; wcsncpy doesn't terminate a name of
    // that length, so the zero left by memset does.
    std::wcsncpy(logFont.lfFaceName, request.face, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&logFont);
    old_ = SelectObject(dc, font_);
  }
  ~SelectedFont() {
    // The font has to be out of the context before it is deleted.
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// Returns "<ok>:<width>x<height>", for example 1:35x13. The count is passed on as it is, so it
// must not exceed the text's length.
std::string Extent(HDC dc, const std::wstring& text, int count) {
  // Starting from -1 makes a failed call that leaves the size alone show as 0:-1x-1, distinct from
  // a text measured as empty.
  SIZE size = {-1, -1};
  const BOOL ok = GetTextExtentPoint32W(dc, text.c_str(), count, &size);
  return Format("%d:%ldx%ld", ok ? 1 : 0, static_cast<long>(size.cx), static_cast<long>(size.cy));
}

// ---- The charts ----

// The characters of a chart: printable ASCII and the printable Latin-1 supplement.
std::wstring ChartCharacters() {
  std::wstring chars;
  // 95 characters here and 95 in the next loop, 190 in all. DEL, the C1 controls and the no-break
  // space U+00A0 fall between the two ranges.
  for (wchar_t c = 0x20; c <= 0x7E; ++c) chars += c;
  for (wchar_t c = 0xA1; c <= 0xFF; ++c) chars += c;
  return chars;
}

// Every character at one request: its advance and the cell's height as the extents give them,
// the extent of the whole alphabet, and each drawn alone on a grid of 16 columns.
void Chart(Output& out, const std::string& name, const FontRequest& request,
           COLORREF ink = RGB(0, 0, 0), COLORREF paper = RGB(255, 255, 255)) {
  const std::wstring chars = ChartCharacters();
  // Only the magnitude sets the grid, so -18 and 18 get cells of the same size. A height of 0
  // would give a canvas without width; callers pass a nonzero one.
  const int size = request.height < 0 ? -request.height : request.height;
  // Room for a wide glyph and for ascent and descent: size 8 gives cells of 16 by 16, size 24
  // cells of 48 by 40.
  const int cellWidth = size * 2, cellHeight = size * 3 / 2 + 4, columns = 16;
  // Rounds up so that a partly filled last row counts: (190 + 15) / 16 is 12 rows, the last
  // holding 14 characters.
  const int rows = (static_cast<int>(chars.size()) + columns - 1) / columns;
  Canvas canvas(cellWidth * columns, cellHeight * rows, paper);
  SelectedFont font(canvas.Dc(), request);
  SetBkMode(canvas.Dc(), TRANSPARENT);
  SetTextColor(canvas.Dc(), ink);
  std::string values;
  for (size_t i = 0; i < chars.size(); ++i) {
    const std::wstring one(1, chars[i]);
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(canvas.Dc(), one.c_str(), 1, &extent);
    values += Format("%ld,", static_cast<long>(extent.cx));
    // The operators group from the left, so this is the column times the cell width. With size 8,
    // character 17 is in column 1 and row 1 and is drawn at x 16 + 2, y 16 + 2. The inset leaves
    // room for strokes reaching left of the origin.
    const int x = static_cast<int>(i) % columns * cellWidth + size / 4;
    const int y = static_cast<int>(i) / columns * cellHeight + 2;
    RECT at = {x, y, x + cellWidth, y + cellHeight};
    // Without DT_NOPREFIX the ampersand would be taken as an underline mark instead of being
    // drawn. DT_NOCLIP keeps the parts of a glyph that reach outside its rectangle.
    DrawTextW(canvas.Dc(), one.c_str(), 1, &at, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  }
  SIZE cell = {0, 0};
  GetTextExtentPoint32W(canvas.Dc(), L"x", 1, &cell);
  // The advances gathered in the loop are put last, after the fixed fields. They stand in chart
  // order, each followed by a comma, so the position in the list tells the character.
  values = Format("height=%ld ", static_cast<long>(cell.cy)) + "alphabet=" +
           Extent(canvas.Dc(), L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52) +
           " advances=" + values;
  out.Values(name, values);
  out.Calls(name, request.Describe() +
                      Format("; SetTextColor(0x%06lX) on 0x%06lX", static_cast<unsigned long>(ink),
                             static_cast<unsigned long>(paper)) +
                      "; GetTextExtentPoint32W and DrawTextW(DT_SINGLELINE | DT_NOPREFIX | "
                      "DT_NOCLIP) of each character");
  canvas.Write(out, name);
}

// Draws 34 charts by em height (17 sizes, two weights), 4 in colour pairs and 22 by cell height
// (11 sizes, two weights). The names carry size and weight or the colours, which keeps them
// distinct.
void Charts(Output& out) {
  for (int size = 8; size <= 24; ++size)
    for (LONG weight : {FW_NORMAL, FW_BOLD}) {
      FontRequest request;
      request.height = -size;
      request.weight = weight;
      Chart(out, Format("chart-em%02d-%s", size, weight == FW_BOLD ? "bold" : "regular"),
            request);
    }
  // Smoothed glyphs blend the text's colour into what is below: a few pairs of colours.
  const COLORREF kPairs[][2] = {{RGB(255, 255, 255), RGB(0, 0, 0)},
                                {RGB(255, 0, 0), RGB(0, 128, 0)},
                                {RGB(0, 0, 255), RGB(255, 255, 255)},
                                {RGB(12, 200, 99), RGB(128, 128, 128)}};
  for (const auto& pair : kPairs) {
    FontRequest request;
    request.height = -18;
    // A COLORREF holds red in its lowest byte, so the names read blue, green, red: red on green
    // becomes chart-colour-0000FF-on-008000.
    Chart(out, Format("chart-colour-%06lX-on-%06lX", static_cast<unsigned long>(pair[0]),
                      static_cast<unsigned long>(pair[1])),
          request, pair[0], pair[1]);
  }
  // Cell heights: a positive height asks for the cell.
  for (int size = 8; size <= 28; size += 2)
    for (LONG weight : {FW_NORMAL, FW_BOLD}) {
      FontRequest request;
      request.height = size;
      request.weight = weight;
      Chart(out, Format("chart-cell%02d-%s", size, weight == FW_BOLD ? "bold" : "regular"),
            request);
    }
}

// The stock fonts: a context's own font, and the system font selected from the stock.
void StockFonts(Output& out) {
  const wchar_t* text = L"The quick brown fox jumps over the lazy dog. 0123456789";
  for (bool stock : {false, true}) {
    const std::string name = stock ? "stock-system-font" : "stock-context-font";
    Canvas canvas(400, 40, RGB(255, 255, 255));
    // In the first pass nothing is selected, so the text shows the font a new memory context
    // starts with.
    HGDIOBJ old = stock ? SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT)) : NULL;
    SetBkMode(canvas.Dc(), TRANSPARENT);
    RECT rect = {2, 2, 398, 38};
    const int drawn = DrawTextW(canvas.Dc(), text, -1, &rect, DT_LEFT | DT_NOPREFIX);
    out.Values(name, Format("drawn=%d extent=", drawn) +
                         Extent(canvas.Dc(), text, static_cast<int>(std::wcslen(text))));
    out.Calls(name, std::string(stock ? "SelectObject(GetStockObject(SYSTEM_FONT)); " : "") +
                        "DrawTextW(\"" + Utf8(text) + "\", rect 2,2,398,38, DT_LEFT | DT_NOPREFIX)");
    canvas.Write(out, name);
    // Puts the context's first font back before the canvas is released. The stock font itself
    // needs no deletion.
    if (stock) SelectObject(canvas.Dc(), old);
  }
}

// Words wider than the rectangle they are broken in, each drawn and measured.
void LongWords(Output& out) {
  struct Wrap {
    const wchar_t* text;
    int width;
  };
  static const Wrap kWraps[] = {{L"supercalifragilistic", 40}, {L"supercalifragilistic", 10},
                                {L"a supercalifragilistic b", 60}, {L"mmmmmmmmmm\r\nab", 30},
                                {L"one two three", 1}, {L"Wolf\tTap", 30}};
  // Names are numbered by position in the table, so an entry inserted in the middle renames the
  // ones after it; add new ones at the end.
  int n = 0;
  for (const Wrap& w : kWraps) {
    const std::string name = Format("wrap-%d", n++);
    Canvas canvas(120, 120, RGB(255, 255, 255));
    FontRequest request;
    request.height = -11;
    SelectedFont font(canvas.Dc(), request);
    // The yellow background makes visible how far each drawn line extends, including spaces and
    // parts without ink.
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), RGB(255, 255, 0));
    RECT rect = {10, 4, 10 + w.width, 116};
    const int drawn = DrawTextW(canvas.Dc(), w.text, -1, &rect, DT_WORDBREAK | DT_NOPREFIX);
    // Measuring gets a rectangle of its own because DT_CALCRECT writes its result into the one
    // passed. It draws nothing, so the picture is still that of the first call.
    RECT calc = {10, 4, 10 + w.width, 116};
    const int measured = DrawTextW(canvas.Dc(), w.text, -1, &calc,
                                   DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    out.Values(name, Format("drawn=%d calc=%d:%ld,%ld,%ld,%ld", drawn, measured,
                            static_cast<long>(calc.left), static_cast<long>(calc.top),
                            static_cast<long>(calc.right), static_cast<long>(calc.bottom)));
    out.Calls(name, request.Describe() + Format("; DrawTextW(\"%s\", rect 10,4,%d,116, "
                                                "DT_WORDBREAK | DT_NOPREFIX), opaque",
                                                Utf8(w.text).c_str(), 10 + w.width));
    canvas.Write(out, name);
  }
}

// Control characters on one line, between two letters, over an opaque background.
void Controls(Output& out) {
  // The code is part of the name in four hex digits: the tab is control-0009.
  for (wchar_t c : {L'\t', L'\r', L'\n', L'\x01', L'\x1F', L'\x7F', L'\x4E00'}) {
    const std::string name = Format("control-%04X", static_cast<unsigned>(c));
    Canvas canvas(80, 24, RGB(255, 255, 255));
    FontRequest request;
    request.height = -11;
    SelectedFont font(canvas.Dc(), request);
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), RGB(255, 255, 0));
    const wchar_t text[] = {L'x', c, L'x', L'\0'};
    RECT rect = {4, 4, 76, 20};
    // DT_SINGLELINE keeps a carriage return or line feed from starting a new line, so what is seen
    // is how the character itself is drawn and how far it moves the second x.
    const int drawn = DrawTextW(canvas.Dc(), text, 3, &rect, DT_SINGLELINE | DT_NOPREFIX);
    // Measured alone and then between the letters, so a width that depends on the neighbours shows
    // as a difference between the two.
    out.Values(name, Format("drawn=%d one=", drawn) + Extent(canvas.Dc(), std::wstring(1, c), 1) +
                         " three=" + Extent(canvas.Dc(), text, 3));
    out.Calls(name, request.Describe() + Format("; DrawTextW(\"x\\x%04X x\", 3, rect 4,4,76,20, "
                                                "DT_SINGLELINE | DT_NOPREFIX), opaque",
                                                static_cast<unsigned>(c)));
    canvas.Write(out, name);
  }
}

// ---- The game's texts ----

std::wstring Resource(UINT id) {
  WCHAR text[256];
  // A string that can't be loaded becomes an empty text; the case is still drawn and recorded.
  if (LoadStringW(ProgramInstance(), id, text, 255) == 0) return L"";
  return text;
}

// One drawing for the loop at the end of GameTexts. The text is held as a string of its own
// because Resource returns a temporary; the name lacks the "game-" that the loop puts in front.
struct GameText {
  const char* name;
  std::wstring text;
  FontRequest font;
  RECT rect;
  UINT format;
  COLORREF ink, paper;
};

// A dialog's static texts are in dialog units of the dialog font: 4 to an average character
// across, 8 to a line down. The average is the platform's: the extent of the alphabet.
RECT DialogRect(HDC dc, int x, int y, int width, int height) {
  // The dialog's font must already be selected into dc, since both units come from its
  // measurements.
  SIZE extent = {0, 0};
  GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &extent);
  // The 52 letters' width is halved with rounding: 338 / 26 = 13, and (13 + 1) / 2 = 7 for an
  // average of 6.5.
  const int unitX = (extent.cx / 26 + 1) / 2, unitY = extent.cy;
  // Right and bottom are scaled from the sums, not from the scaled sizes. With units 6 and 13, the
  // box 30, 20, 105, 22 becomes 45, 32, 202, 68, the fractions being dropped.
  return RECT{x * unitX / 4, y * unitY / 8, (x + width) * unitX / 4, (y + height) * unitY / 8};
}

void GameTexts(Output& out) {
  FontRequest header;  // the page headers of the About and Options pages
  header.height = 13;
  header.weight = FW_BOLD;
  header.pitchAndFamily = FF_MODERN | VARIABLE_PITCH;
  FontRequest caption;  // the navigation bar's title and a message box's caption
  caption.height = -13;
  caption.weight = FW_BOLD;
  FontRequest body;  // the dialog font, "System" at 8 points, and a message box's text
  body.height = -11;
  body.face = L"System";
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), blue = RGB(0, 0, 153);
  const COLORREF bar = RGB(0, 0, 128);
  std::vector<GameText> texts = {
      {"header-about", Resource(IDS_ABOUT_TITLE), header, {8, 0, 232, 24},
       DT_SINGLELINE | DT_VCENTER, blue, white},
      {"header-options", Resource(IDS_OPTIONS_TITLE), header, {8, 0, 232, 24},
       DT_SINGLELINE | DT_VCENTER, blue, white},
      {"nav-title", L"Zorvat", caption, {8, 0, 190, 26}, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
       white, bar},
      {"nav-clock", L"12:34", body, {190, 0, 232, 26}, DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
       white, bar},
      {"nav-ok", L"ok", body, {200, 3, 236, 23}, DT_CENTER | DT_VCENTER | DT_SINGLELINE, white,
       bar},
  };
  // The About page's texts and the Options pages' labels, as the dialog templates place them.
  struct Static {
    const char* name;
    const wchar_t* text;
    int x, y, width, height;
    UINT format;
  };
  static const Static kStatics[] = {
      {"about-version", L"Zorvat Version 1.0\nCopyright \x00A9 2003 VORKAL", 30, 20, 105, 22,
       DT_LEFT | DT_WORDBREAK},
      {"about-goal", L"Find the way out of the maze\nbefore the time runs out!", 5, 58, 130, 25,
       DT_CENTER | DT_WORDBREAK},
      {"about-report", L"Report any comments, bugs to:\nzorvat@vorkal.example", 5, 100, 130, 40,
       DT_CENTER | DT_WORDBREAK},
      {"options-sound", L"Enable sound effects", 30, 25, 85, 10, DT_LEFT | DT_VCENTER |
       DT_SINGLELINE},
      {"options-small", L"Small", 10, 45, 40, 15, DT_LEFT | DT_WORDBREAK},
      {"options-large", L"Large", 90, 45, 40, 15, DT_RIGHT | DT_WORDBREAK},
      {"options-stopwatch", L"Stopwatch", 5, 20, 55, 15, DT_LEFT | DT_VCENTER | DT_SINGLELINE},
      {"options-count-down", L"Count Down", 5, 40, 55, 15, DT_LEFT | DT_VCENTER |
       DT_SINGLELINE},
      {"options-description", L"Description", 5, 65, 125, 70, DT_LEFT | DT_TOP | DT_SINGLELINE},
  };
  {
    // This small canvas is there only to give a context in which the dialog font can be measured;
    // no picture is written from it. The block releases it before the cases are drawn.
    Canvas measure(4, 4, white);
    SelectedFont font(measure.Dc(), body);
    for (const Static& s : kStatics)
      texts.push_back({s.name, s.text, body, DialogRect(measure.Dc(), s.x, s.y, s.width,
                                                        s.height), s.format, black, white});
    // Both descriptions take the same place, so they share one rectangle.
    const RECT description = DialogRect(measure.Dc(), 10, 80, 110, 50);
    texts.push_back({"options-stopwatch-text", Resource(IDS_STOPWATCH_TEXT), body, description,
                     DT_LEFT | DT_WORDBREAK, black, white});
    texts.push_back({"options-count-down-text", Resource(IDS_COUNT_DOWN_TEXT), body,
                     description, DT_LEFT | DT_WORDBREAK, black, white});
  }
  // The message boxes: the caption on the bar, the text in the box's width.
  static const UINT kMessages[] = {IDS_QUIT_GAME, IDS_GAME_WON, IDS_GAME_OVER,
                                   IDS_ERR_COMMAND, IDS_ERR_FONT_BITMAP, IDS_ERR_MAZE_TIMER};
  // These share the name "message" and are told apart by the number the loop below adds, which
  // follows the order of kMessages.
  for (UINT id : kMessages)
    texts.push_back({"message", Resource(id), body, {8, 8, 224, 120}, DT_LEFT | DT_WORDBREAK,
                     black, white});
  texts.push_back({"message-caption", L"Zorvat", caption, {8, 0, 232, 26},
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE, white, bar});

  int message = 0;
  for (const GameText& t : texts) {
    std::string name = std::string("game-") + t.name;
    // Compares the whole name, so game-message-caption gets no number; the six texts become
    // game-message-1 to game-message-6.
    if (name == "game-message") name += Format("-%d", ++message);
    // Leaves 8 rows below the rectangle and never less than 40 in all: a bottom of 26 gives 40, a
    // bottom of 120 gives 128.
    Canvas canvas(240, t.rect.bottom + 8 > 40 ? t.rect.bottom + 8 : 40, t.paper);
    SelectedFont font(canvas.Dc(), t.font);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), t.ink);
    RECT rect = t.rect;
    const int drawn = DrawTextW(canvas.Dc(), t.text.c_str(), -1, &rect, t.format);
    // A fresh copy for the measuring call, so the rectangle recorded as rect= stays the one asked
    // for and calc= is the one returned.
    RECT calc = t.rect;
    const int calculated = DrawTextW(canvas.Dc(), t.text.c_str(), -1, &calc,
                                     t.format | DT_CALCRECT);
    out.Values(name, Format("drawn=%d calc=%d:%ld,%ld,%ld,%ld rect=%ld,%ld,%ld,%ld extent=", drawn,
                            calculated, static_cast<long>(calc.left),
                            static_cast<long>(calc.top), static_cast<long>(calc.right),
                            static_cast<long>(calc.bottom), static_cast<long>(t.rect.left),
                            static_cast<long>(t.rect.top), static_cast<long>(t.rect.right),
                            static_cast<long>(t.rect.bottom)) +
                         Extent(canvas.Dc(), t.text, static_cast<int>(t.text.size())));
    out.Calls(name, t.font.Describe() + Format("; DrawTextW(\"%s\", rect %ld,%ld,%ld,%ld, "
                                               "format 0x%X)",
                                               Utf8(t.text).c_str(),
                                               static_cast<long>(t.rect.left),
                                               static_cast<long>(t.rect.top),
                                               static_cast<long>(t.rect.right),
                                               static_cast<long>(t.rect.bottom), t.format));
    canvas.Write(out, name);
  }
}

// ---- The generated cases ----

const wchar_t* const kFaces[] = {L"Tahoma", L"Tahoma", L"Tahoma", L"", L"System", L"tahoma",
                                 L"Nonesuch"};
// Pick chooses by index from this and the other tables, so adding, removing or moving an entry
// changes the cases that a given seed produces.
const LONG kWeights[] = {FW_DONTCARE, FW_THIN, FW_LIGHT, FW_NORMAL, FW_MEDIUM, 550, 551,
                         FW_SEMIBOLD, FW_BOLD, FW_HEAVY};
const BYTE kFamilies[] = {0, FF_SWISS | VARIABLE_PITCH, FF_ROMAN, FF_MODERN | VARIABLE_PITCH,
                          FF_DONTCARE | DEFAULT_PITCH};
const UINT kFlags[] = {DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM, DT_WORDBREAK, DT_SINGLELINE,
                       DT_NOCLIP, DT_CALCRECT, DT_NOPREFIX};
// The ampersands matter when DT_NOPREFIX is not drawn: they then mark an underline or, doubled,
// stand for one. A \x escape takes in all hex digits after it, so a letter placed behind one here
// must not be a to f.
const wchar_t* const kWords[] = {
    L"maze", L"Zorvat", L"the", L"exit", L"Time", L"WWW", L"iiii", L"a", L"Options",
    L"&About", L"&&", L"&", L"r&un", L"12:34", L"...", L"(x)", L"Tap", L"to", L"start",
    L"\x00E9t\x00E9", L"\x00C6gir", L"\x00DF", L"fi", L"AVATAR", L"Wolf", L"jig-saw",
    L"Copyright \x00A9", L"\x00BFQu\x00E9?", L"mmmmmmmmmmmmmmmmmmmm", L"LT", L"yj"};
// Repeated entries set the odds: a single space is 3 of 9, some form of line break 4 of 9, a
// double space and a tab 1 each.
const wchar_t* const kGaps[] = {L" ", L" ", L" ", L"  ", L"\n", L"\r\n", L"\r", L"\n\n", L"\t"};

std::wstring GeneratedText(Random& random) {
  // About 4 texts in 100 are empty, and such a case takes just this one number from the generator.
  if (random.Chance(4)) return L"";
  std::wstring text;
  const int words = random.Chance(15) ? random.Between(12, 40) : random.Between(1, 8);
  if (random.Chance(10)) text += L" ";
  for (int i = 0; i < words; ++i) {
    // Gaps go only between words; one before the first or after the last comes from the separate
    // 10 percent chances around this loop.
    if (i > 0) text += random.Pick(kGaps);
    text += random.Pick(kWords);
  }
  if (random.Chance(10)) text += random.Pick(kGaps);
  return text;
}

FontRequest GeneratedFont(Random& random) {
  FontRequest font;
  const int kind = random.Below(10);
  // One number picks the kind of height: 0 gives the default, 1 to 5 an em height from -8 to -24,
  // 6 to 9 a cell height from 8 to 30, so 10, 50 and 40 percent.
  font.height = kind == 0 ? 0 : kind < 6 ? -random.Between(8, 24) : random.Between(8, 30);
  font.weight = random.Pick(kWeights);
  font.underline = random.Chance(20) ? 1 : 0;
  font.strikeOut = random.Chance(10) ? 1 : 0;
  font.charSet = random.Chance(50) ? ANSI_CHARSET : DEFAULT_CHARSET;
  font.pitchAndFamily = random.Pick(kFamilies);
  font.face = random.Pick(kFaces);
  return font;
}

// One generator runs through all the cases, so a case depends on the numbers taken before it. A
// smaller count gives the same first cases as a larger one, while an added, removed or reordered
// draw alters what follows it.
void Generated(Output& out, unsigned seed, int count) {
  Random random(seed);
  const COLORREF kColours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255),
                               RGB(255, 0, 0), RGB(0, 128, 0), RGB(128, 128, 128),
                               RGB(12, 200, 99)};
  for (int n = 0; n < count; ++n) {
    const FontRequest request = GeneratedFont(random);
    // The face asked for names the case, so that a difference of face mapping shows as one.
    const std::string face = *request.face == L'\0' ? "noname" : Utf8(request.face);
    // For example gen-1-0007-Tahoma: the seed, the case's index from 0 and the face asked for.
    const std::string name = Format("gen-%u-%04d-%s", seed, n, face.c_str());
    const std::wstring text = GeneratedText(random);
    UINT format = 0;
    // Each flag is drawn independently, so combinations are not filtered. DT_CALCRECT comes up
    // half as often because it leaves the canvas without text, and only the values then say
    // anything.
    for (UINT flag : kFlags)
      if (random.Chance(flag == DT_CALCRECT ? 15 : 30)) format |= flag;
    RECT rect;
    rect.left = random.Between(-20, 120);
    rect.top = random.Between(-20, 80);
    // One number governs both sides, so at most one of them is degenerate: 0 a width of zero or
    // below, 1 a zero width, 2 a height of zero or below, 3 a zero height. From 4 to 9 both are
    // positive.
    const int shape = random.Below(10);
    const int width = shape == 0 ? -random.Between(0, 40) : shape == 1 ? 0
                                                                       : random.Between(1, 220);
    const int height = shape == 2 ? -random.Between(0, 30) : shape == 3 ? 0
                                                                        : random.Between(1, 140);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    const int length = static_cast<int>(text.size());
    // 70 percent pass -1 and let DrawTextW find the end, 15 percent give the exact length, and 15
    // percent a count from 0 to the length, which may cut the text short.
    const int given = random.Chance(70)    ? -1
                      : random.Chance(50)  ? length
                                           : random.Between(0, length);
    // The initialisers run from left to right, so the order of the draws is fixed. As arguments of
    // one call their order would be left to the compiler, and the two builds could get different
    // colours. Equal picks are possible, and ink matching what is behind it leaves nothing to see.
    const COLORREF ink = random.Pick(kColours), paper = random.Pick(kColours),
                   background = random.Pick(kColours);
    const int mode = random.Chance(30) ? OPAQUE : TRANSPARENT;

    Canvas canvas(240, 160, background);
    SelectedFont font(canvas.Dc(), request);
    SetTextColor(canvas.Dc(), ink);
    SetBkColor(canvas.Dc(), paper);
    SetBkMode(canvas.Dc(), mode);
    // DrawTextW may change the rectangle it gets; rect keeps the original for the calls line, and
    // the changed one goes into the values.
    RECT after = rect;
    const int drawn = DrawTextW(canvas.Dc(), text.c_str(), given, &after, format);
    // GetTextExtentPoint32W takes no -1 for "up to the end", so the real length is passed instead.
    const int extentCount = given < 0 ? length : given;
    out.Values(name, Format("drawn=%d rect=%ld,%ld,%ld,%ld extent=", drawn,
                            static_cast<long>(after.left), static_cast<long>(after.top),
                            static_cast<long>(after.right), static_cast<long>(after.bottom)) +
                         Extent(canvas.Dc(), text, extentCount));
    out.Calls(name, request.Describe() +
                        Format("; SetTextColor(0x%06lX) SetBkColor(0x%06lX) SetBkMode(%s) on "
                               "0x%06lX; DrawTextW(\"%s\", %d, rect %ld,%ld,%ld,%ld, format "
                               "0x%X); GetTextExtentPoint32W(.., %d)",
                               static_cast<unsigned long>(ink),
                               static_cast<unsigned long>(paper),
                               mode == OPAQUE ? "OPAQUE" : "TRANSPARENT",
                               static_cast<unsigned long>(background), Utf8(text).c_str(), given,
                               static_cast<long>(rect.left), static_cast<long>(rect.top),
                               static_cast<long>(rect.right), static_cast<long>(rect.bottom),
                               format, extentCount));
    canvas.Write(out, name);
  }
}

}  // namespace

// <folder> [<seed> <count>]: draws and measures every case into the folder (pictures.bin,
// values.txt, calls.txt): the fixed charts, the game's texts, and `count` cases generated from
// `seed` (1 and 1000 unless told).
int RunProgram(int argc, char** argv) {
  // Seed and count come together or not at all; a seed alone is refused.
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s <folder> [<seed> <count>]\n", argv[0]);
    return 2;
  }
  const char* folder = argv[1];
  // Read as decimal; text without leading digits gives 0, for the seed as for the count.
  const unsigned seed = argc == 4 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
  // With a count of 0 or less only the fixed cases are written.
  const int count = argc == 4 ? std::atoi(argv[3]) : 1000;
  Output out(folder);
  // Checked before any case is drawn, because Output writes without testing its files. The exit
  // code 1 tells this apart from wrong arguments, which give 2.
  if (!out.Open()) {
    std::fprintf(stderr, "text: cannot write into %s\n", folder);
    return 1;
  }
  // The order of these calls is the order of the entries in all three files. The files are closed
  // when out goes out of scope on return.
  Charts(out);
  StockFonts(out);
  LongWords(out);
  Controls(out);
  GameTexts(out);
  Generated(out, seed, count);
  return 0;
}
