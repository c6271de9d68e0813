#include "text/font.h"

#include <algorithm>
#include <cstdlib>

namespace ce::text {

namespace {

// 8 points at 96 dots per inch, rounded as the platform converts points to pixels.
constexpr int kSystemPixelsPerEm = 11;
// The size a request of no height gets: the platform's pixels show a 16-pixel cell.
constexpr int kDefaultPixelsPerEm = 13;

}  // namespace

Font Font::Match(int height, int weight) {
  if (height == 0) height = -kDefaultPixelsPerEm;
  const int wanted = weight > 550 ? kBoldWeight : kRegularWeight;
  // A character height asks for that many pixels per em, the nearest baked one; a cell height
  // for the largest size whose cell fits in it, as the platform's pixels show (a cell of 20 is
  // the 16-pixel face's 19, not the 17-pixel face's 21), or the smallest size when none fits.
  const BakedFace* best = nullptr;
  for (const BakedFace& face : BakedFaces()) {
    if (face.weight != wanted) continue;
    if (best == nullptr) {
      best = &face;
      continue;
    }
    bool better;
    if (height < 0) {
      const int d = std::abs(face.pixelsPerEm + height), bestD = std::abs(best->pixelsPerEm + height);
      better = d < bestD || (d == bestD && face.pixelsPerEm < best->pixelsPerEm);
    } else {
      const auto fits = [height](const BakedFace& f) { return f.ascent + f.descent <= height; };
      better = fits(face) ? !fits(*best) || face.pixelsPerEm > best->pixelsPerEm
                          : !fits(*best) && face.pixelsPerEm < best->pixelsPerEm;
    }
    if (better) best = &face;
  }
  // The baker writes both weights of every size, so a face of the weight always exists.
  if (best == nullptr) std::abort();
  return Font(*best);
}

Font Font::System() { return Match(-kSystemPixelsPerEm, kRegularWeight); }

const BakedGlyph* Font::Find(char32_t code) const {
  const auto glyphs = face_->glyphs;
  auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                             [](const BakedGlyph& g, char32_t c) { return g.code < c; });
  return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

const BakedGlyph& Font::Glyph(char32_t code) const {
  const BakedGlyph* glyph = Find(code);
  return glyph != nullptr ? *glyph : face_->fallback;
}

bool Font::Has(char32_t code) const { return Find(code) != nullptr; }

int Font::Coverage(const BakedGlyph& glyph, int x, int y) const {
  const size_t perByte = face_->smooth ? 2 : 8;
  const size_t stride = (glyph.width + perByte - 1) / perByte;
  const uint8_t byte = face_->bits[glyph.bits + static_cast<size_t>(y) * stride +
                                   static_cast<size_t>(x) / perByte];
  if (!face_->smooth) return (byte & (0x80u >> (x % 8))) != 0 ? 16 : 0;
  const int shade = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
  return shade == 0 ? 0 : shade + 1;
}

int Font::Measure(std::wstring_view text) const {
  int width = 0;
  for (wchar_t c : text) width += Advance(c);
  return width;
}

}  // namespace ce::text
