// Float raster images for drawing the game's pictures: coverage masks, premultiplied
// RGBA canvases and the 24-bit images the resource files hold.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

// A straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

constexpr Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
Color mix(Color a, Color b, float t);
Color withAlpha(Color c, float a);

// One 8-bit sRGB pixel of a finished picture.
struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb8, Rgb8) = default;
};

constexpr Rgb8 kMagenta{255, 0, 255};

// Coverage per pixel, 0..1. Pixel (x, y) covers [x, x+1) x [y, y+1).
class Mask {
public:
    Mask() = default;
    Mask(int width, int height, float value = 0);

    int width() const { return w_; }
    int height() const { return h_; }
    float at(int x, int y) const;  // 0 outside
    float& operator()(int x, int y) { return v_[static_cast<std::size_t>(y) * w_ + x]; }
    float operator()(int x, int y) const { return v_[static_cast<std::size_t>(y) * w_ + x]; }

    // Grows the covered area by radius pixels, keeping anti-aliased edges.
    Mask dilated(float radius) const;
    // The mask moved by whole pixels, same size.
    Mask shifted(int dx, int dy) const;
    // Averages factor x factor blocks: renders at high resolution, then comes down.
    Mask downsampled(int factor) const;
    // Pixel-wise combinations.
    Mask unite(const Mask& other) const;       // max
    Mask subtract(const Mask& other) const;    // a * (1 - b)
    Mask intersect(const Mask& other) const;   // a * b
    Mask thresholded(float level) const;       // 0 or 1
    Mask blurred(float sigma) const;            // Gaussian; outside counts as 0

private:
    int w_ = 0, h_ = 0;
    std::vector<float> v_;
};

// A pixel rectangle; right and bottom are exclusive.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The smallest box holding every pixel above level; empty (all 0) for an empty mask.
Box inkBox(const Mask& mask, float level = 0.0f);
// Unites src into dst with src's (0, 0) at (x, y) of dst.
void stamp(Mask& dst, const Mask& src, int x, int y);

// A signed distance field: negative inside, in pixels, sampled at pixel centres.
using Sdf = std::function<float(float x, float y)>;

// Anti-aliased coverage of a shape given by its distance field.
Mask shapeMask(int width, int height, const Sdf& sdf);

// Distance fields of the primitives (all coordinates in pixels).
float sdCircle(float x, float y, float cx, float cy, float r);
float sdBox(float x, float y, float left, float top, float right, float bottom, float radius = 0);
float sdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
// A stroke of half width along a circular arc from one angle to a larger one (radians,
// measured from +x towards +y, that is clockwise on the screen).
float sdArc(float x, float y, float cx, float cy, float r, float from, float to, float halfWidth);
struct Point {
    float x, y;
};
float sdPolygon(float x, float y, const std::vector<Point>& points);

// A premultiplied RGBA canvas; painting is "source over".
class Canvas {
public:
    Canvas(int width, int height, Color background = {0, 0, 0, 0});

    int width() const { return w_; }
    int height() const { return h_; }

    void paint(const Mask& mask, Color color);
    void paint(const Mask& mask, const std::function<Color(int x, int y)>& shader);
    void paintAt(int x, int y, Color color, float coverage = 1);
    Color straightAt(int x, int y) const;  // un-premultiplied
    float alphaAt(int x, int y) const;
    // Averages factor x factor blocks of premultiplied pixels.
    Canvas downsampled(int factor) const;

private:
    int w_, h_;
    std::vector<Color> px_;  // premultiplied
};

// A finished 24-bit picture.
class Image {
public:
    Image(int width, int height, Rgb8 fill = {});

    int width() const { return w_; }
    int height() const { return h_; }
    Rgb8& operator()(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    Rgb8 operator()(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

    // Opaque canvas to pixels (the canvas must be opaque everywhere).
    static Image flatten(const Canvas& canvas);
    // Canvas over a colour key: a pixel whose alpha reaches the threshold takes its own
    // un-blended colour, every other pixel is the key exactly. Anti-aliasing is thus kept
    // only inside the figure (against its outline), never into the key.
    static Image keyed(const Canvas& canvas, Rgb8 key = kMagenta, float threshold = 0.5f);
    // Copies another image in at (x, y).
    void blit(const Image& from, int x, int y);

private:
    int w_, h_;
    std::vector<Rgb8> px_;
};

Rgb8 toRgb8(Color c);

}  // namespace art
