// fontbake: rasterises typefaces at the sizes the device offers into a C++ source file of 1-bit
// glyph images and metrics (see platform/text/baked_font.h), compiled into the device.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GASP_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: fontbake --out FILE --regular FONT --bold FONT --sizes N[,N...]\n"
    "\n"
    "Writes FILE, a C++ source defining ce::text::BakedFaces(): every size (pixels per em) of\n"
    "the regular and the bold font file: in black-and-white from the file's embedded strikes\n"
    "where it has them, else from its outlines, auto-hinted; smoothed in 16 shades at the\n"
    "sizes the file's gasp table asks for greys.\n";

// The characters baked: ASCII from the space, Latin-1 and the typographic marks texts use.
std::vector<char32_t> Repertoire() {
  std::vector<char32_t> codes;
  for (char32_t c = 0x20; c <= 0x7F; ++c) codes.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                     0x2122})
    codes.push_back(c);
  return codes;
}

void Check(FT_Error error, const std::string& what) {
  if (error != 0)
    throw std::runtime_error("FreeType: " + what + " failed (" + std::to_string(error) + ")");
}

struct Glyph {
  char32_t code = 0;
  int left = 0, top = 0, width = 0, height = 0, advance = 0, penAdvance = 0;
  uint32_t bits = 0;
};

struct Face {
  std::string family;
  int weight = 400;
  int pixelsPerEm = 0;
  bool smooth = false;
  int ascent = 0, descent = 0, externalLeading = 0, averageWidth = 0, maxWidth = 0;
  int underlinePosition = 0, underlineThickness = 1, strikeOutPosition = 0;
  std::vector<Glyph> glyphs;
  Glyph fallback;
  std::vector<uint8_t> bits;
};

// Font units scaled to pixels at a size, rounded to the nearest pixel.
int Scale(long units, int pixelsPerEm, int unitsPerEm) {
  return static_cast<int>(std::lround(static_cast<double>(units) * pixelsPerEm / unitsPerEm));
}

class FontFile {
 public:
  FontFile(FT_Library library, const std::string& path) : path_(path) {
    Check(FT_New_Face(library, path.c_str(), 0, &face_), "opening " + path);
    if (!FT_IS_SCALABLE(face_)) throw std::runtime_error(path + " is not a scalable font");
  }
  ~FontFile() { FT_Done_Face(face_); }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  Face Bake(int weight, int pixelsPerEm, const std::vector<char32_t>& codes) const {
    Check(FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelsPerEm)), "setting the size");
    Face out;
    out.family = face_->family_name != nullptr ? face_->family_name : "";
    out.weight = weight;
    out.pixelsPerEm = pixelsPerEm;
    out.smooth = (FT_Get_Gasp(face_, static_cast<FT_UInt>(pixelsPerEm)) & FT_GASP_DO_GRAY) != 0;
    SetMetrics(out);
    for (char32_t code : codes) {
      FT_UInt index = FT_Get_Char_Index(face_, code);
      if (index == 0) continue;
      out.glyphs.push_back(Render(index, code, out.smooth, out.bits));
    }
    out.fallback = Render(0, 0, out.smooth, out.bits);
    if (out.fallback.width == 0) out.fallback = Box(out, out.fallback.advance);
    for (const Glyph& g : out.glyphs) out.maxWidth = std::max(out.maxWidth, g.advance);
    out.averageWidth = AverageWidth(out);
    return out;
  }

 private:
  // The character cell as the platform lays it out: the Windows ascent and descent of the OS/2
  // table (falling back to the horizontal header), scaled and rounded.
  void SetMetrics(Face& out) const {
    const int em = face_->units_per_EM, ppem = out.pixelsPerEm;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face_, FT_SFNT_POST));
    long ascent = face_->ascender, descent = -face_->descender;
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
      ascent = os2->usWinAscent;
      descent = os2->usWinDescent;
    }
    out.ascent = Scale(ascent, ppem, em);
    out.descent = Scale(descent, ppem, em);
    if (out.ascent + out.descent < ppem) out.ascent = ppem - out.descent;
    if (hhea != nullptr) {
      long gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
      out.externalLeading = std::max(0, Scale(gap, ppem, em));
    }
    long underline = post != nullptr ? -post->underlinePosition : em / 10;
    long thickness = post != nullptr ? post->underlineThickness : em / 20;
    // The platform rounds the underline's place as it is: at small sizes on the baseline's row.
    out.underlinePosition = std::max(0, Scale(underline, ppem, em));
    out.underlineThickness = std::max(1, Scale(thickness, ppem, em));
    long strike = os2 != nullptr ? os2->yStrikeoutPosition : em / 4;
    out.strikeOutPosition = std::max(1, Scale(strike, ppem, em));
  }

  // The advance of a glyph as the platform sets text: that of its outline hinted for the
  // screen, rounded to whole pixels, whether or not the file has a strike at the size (the
  // strikes' own advances are narrower at some sizes, and the platform does not use them).
  int Advance(FT_UInt index) const {
    Check(FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP), "loading a glyph of " + path_);
    return static_cast<int>((face_->glyph->advance.x + 32) >> 6);
  }

  // Renders one glyph by its index and appends its image. In black-and-white: from the file's
  // own strike when it has one at the size (hand-tuned pixels), else from the outline,
  // auto-hinted for black-and-white; one bit a pixel. Smoothed: the outline hinted for the
  // screen, its coverage in 17 levels (level 1 sets nothing, as on the platform), four bits a
  // pixel holding the level less one.
  Glyph Render(FT_UInt index, char32_t code, bool smooth, std::vector<uint8_t>& bits) const {
    const int advance = Advance(index);
    Check(FT_Load_Glyph(face_, index,
                        smooth ? FT_LOAD_NO_BITMAP : FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_MONO),
          "loading a glyph of " + path_);
    Check(FT_Render_Glyph(face_->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO),
          "rendering a glyph of " + path_);
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.code = code;
    g.advance = advance;
    g.penAdvance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.bits = static_cast<uint32_t>(bits.size());
    if (bm.rows > 0 && bm.pixel_mode != (smooth ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO))
      throw std::runtime_error(path_ + ": a glyph came out in another pixel mode");
    // The shade of a pixel: 0 for none, 15 for solid.
    const auto shade = [&bm, smooth](int x, int y) -> int {
      const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
      if (!smooth) return (row[x / 8] & (0x80 >> (x % 8))) != 0 ? 15 : 0;
      const int level = row[x] * 17 / 256;
      return level >= 2 ? level - 1 : 0;
    };
    // The image is cut to the pixels it sets; blank rows and columns around them go.
    const int columns = static_cast<int>(bm.width), rows = static_cast<int>(bm.rows);
    int left = columns, right = -1, top = rows, bottom = -1;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        if (shade(x, y) != 0) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0) return g;
    g.left = slot->bitmap_left + left;
    g.top = slot->bitmap_top - top;
    g.width = right - left + 1;
    g.height = bottom - top + 1;
    const int perByte = smooth ? 2 : 8, stride = (g.width + perByte - 1) / perByte;
    for (int y = top; y <= bottom; ++y) {
      std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
      for (int x = 0; x < g.width; ++x) {
        const int s = shade(left + x, y);
        if (s == 0) continue;
        uint8_t& byte = row[static_cast<size_t>(x / perByte)];
        byte |= smooth ? static_cast<uint8_t>(x % 2 == 0 ? s << 4 : s)
                       : static_cast<uint8_t>(0x80 >> (x % 8));
      }
      bits.insert(bits.end(), row.begin(), row.end());
    }
    return g;
  }

  // The average width of English text: the advances of the lowercase letters and the space,
  // weighted by how often they occur (the weights of the classic OS/2 average), rounded.
  static int AverageWidth(const Face& face) {
    static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                     56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
    long sum = 0;
    for (int i = 0; i < 27; ++i) {
      const char32_t code = i < 26 ? U'a' + i : U' ';
      for (const Glyph& g : face.glyphs)
        if (g.code == code) sum += static_cast<long>(g.advance) * kWeights[i];
    }
    return static_cast<int>((sum + 500) / 1000);
  }

  // A hollow box for a face whose missing-character glyph is blank.
  static Glyph Box(Face& face, int advance) {
    Glyph g;
    g.width = std::max(3, face.pixelsPerEm / 2 - 1);
    g.height = std::max(3, face.ascent - face.ascent / 4);
    g.left = 1;
    g.top = g.height;
    g.advance = std::max(advance, g.width + 2);
    g.penAdvance = g.advance;
    g.bits = static_cast<uint32_t>(face.bits.size());
    const int perByte = face.smooth ? 2 : 8, stride = (g.width + perByte - 1) / perByte;
    for (int y = 0; y < g.height; ++y) {
      std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
      for (int x = 0; x < g.width; ++x)
        if (y == 0 || y == g.height - 1 || x == 0 || x == g.width - 1)
          row[static_cast<size_t>(x / perByte)] |=
              face.smooth ? static_cast<uint8_t>(x % 2 == 0 ? 0xF0 : 0x0F)
                          : static_cast<uint8_t>(0x80 >> (x % 8));
      face.bits.insert(face.bits.end(), row.begin(), row.end());
    }
    return g;
  }

  std::string path_;
  FT_Face face_ = nullptr;
};

std::string GlyphLiteral(const Glyph& g) {
  std::ostringstream s;
  s << "{0x" << std::hex << static_cast<uint32_t>(g.code) << std::dec << ", " << g.left << ", "
    << g.top << ", " << g.width << ", " << g.height << ", " << g.advance << ", " << g.penAdvance
    << ", " << g.bits << "}";
  return s.str();
}

std::string Identifier(const Face& f) {
  return std::to_string(f.pixelsPerEm) + (f.weight >= 700 ? "Bold" : "Regular");
}

void WriteSource(std::ostream& out, const std::vector<Face>& faces,
                 const std::vector<std::string>& sources) {
  out << "// Generated by tools/fontbake from";
  for (const std::string& s : sources) out << " " << s;
  out << ". Do not edit.\n#include \"text/baked_font.h\"\n\nnamespace ce::text {\n\nnamespace {\n";
  for (const Face& f : faces) {
    const std::string id = Identifier(f);
    out << "\nconstexpr uint8_t kBits" << id << "[] = {";
    for (size_t i = 0; i < f.bits.size(); ++i)
      out << (i % 24 == 0 ? "\n    " : " ") << static_cast<int>(f.bits[i]) << ",";
    out << "\n};\n\nconstexpr BakedGlyph kGlyphs" << id << "[] = {\n";
    for (const Glyph& g : f.glyphs) out << "    " << GlyphLiteral(g) << ",\n";
    out << "};\n";
  }
  out << "\nconstexpr BakedFace kFaces[] = {\n";
  for (const Face& f : faces) {
    const std::string id = Identifier(f);
    out << "    {\"" << f.family << "\", " << f.weight << ", " << f.pixelsPerEm << ", "
        << (f.smooth ? "true" : "false") << ", " << f.ascent
        << ", " << f.descent << ", " << f.externalLeading << ", " << f.averageWidth << ", "
        << f.maxWidth << ", " << f.underlinePosition << ", " << f.underlineThickness << ", "
        << f.strikeOutPosition << ", kGlyphs" << id << ", " << GlyphLiteral(f.fallback)
        << ", kBits" << id << "},\n";
  }
  out << "};\n\n}  // namespace\n\nstd::span<const BakedFace> BakedFaces() { return kFaces; }\n\n"
         "}  // namespace ce::text\n";
}

std::vector<int> ParseSizes(const std::string& list) {
  std::vector<int> sizes;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');) {
    int size = std::stoi(item);
    if (size < 4 || size > 64) throw std::runtime_error("size out of range: " + item);
    sizes.push_back(size);
  }
  if (sizes.empty()) throw std::runtime_error("no sizes given");
  return sizes;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Run(int argc, char** argv) {
  std::string out, regular, bold, sizes;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string* target = arg == "--out" ? &out
                          : arg == "--regular" ? &regular
                          : arg == "--bold" ? &bold
                          : arg == "--sizes" ? &sizes
                                             : nullptr;
    if (target == nullptr || i + 1 == argc) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    *target = argv[++i];
  }
  if (out.empty() || regular.empty() || bold.empty() || sizes.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  FT_Library library = nullptr;
  Check(FT_Init_FreeType(&library), "starting");
  std::vector<Face> faces;
  {
    const FontFile regularFile(library, regular), boldFile(library, bold);
    const std::vector<char32_t> codes = Repertoire();
    for (int size : ParseSizes(sizes)) {
      faces.push_back(regularFile.Bake(400, size, codes));
      faces.push_back(boldFile.Bake(700, size, codes));
    }
  }
  FT_Done_FreeType(library);

  std::ostringstream source;
  WriteSource(source, faces, {BaseName(regular), BaseName(bold)});
  // Written whole or not at all, so that a failed run leaves no half file for the build to use.
  const std::string temporary = out + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << source.str();
    if (!file.flush()) throw std::runtime_error("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), out.c_str()) != 0)
    throw std::runtime_error("cannot write " + out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontbake: %s\n", e.what());
    return 1;
  }
}
