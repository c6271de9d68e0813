#include "raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Rgb8 toRgb8(Color c) {
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b)};
}

// ---- Mask ----

Mask::Mask(int width, int height, float value)
    : w_(width), h_(height), v_(static_cast<std::size_t>(width) * height, value) {}

float Mask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return (*this)(x, y);
}

Mask Mask::dilated(float radius) const {
    // Each covered pixel q reaches p with coverage(q) + radius - |p - q|: a pixel on the edge
    // (coverage 0.5) then lands exactly radius further out, which keeps the edge's sub-pixel
    // position and thus its anti-aliasing.
    Mask out(w_, h_);
    const int reach = static_cast<int>(std::ceil(radius)) + 1;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            float best = (*this)(x, y);
            for (int dy = -reach; dy <= reach && best < 1; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const float c = at(x + dx, y + dy);
                    if (c <= 0) continue;
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    best = std::max(best, clamp01(c + radius - d));
                }
            }
            out(x, y) = best;
        }
    }
    return out;
}

Mask Mask::shifted(int dx, int dy) const {
    Mask out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out(x, y) = at(x - dx, y - dy);
    return out;
}

Mask Mask::downsampled(int factor) const {
    Mask out(w_ / factor, h_ / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.h_; ++y) {
        for (int x = 0; x < out.w_; ++x) {
            float sum = 0;
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) sum += (*this)(x * factor + sx, y * factor + sy);
            out(x, y) = sum / n;
        }
    }
    return out;
}

Mask Mask::blurred(float sigma) const {
    const int reach = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) sum += kernel[static_cast<std::size_t>(i + reach)] = std::exp(-0.5f * i * i / (sigma * sigma));
    for (auto& k : kernel) k /= sum;
    Mask across(w_, h_), out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float v = 0;
            for (int i = -reach; i <= reach; ++i) v += kernel[static_cast<std::size_t>(i + reach)] * at(x + i, y);
            across(x, y) = v;
        }
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float v = 0;
            for (int i = -reach; i <= reach; ++i) v += kernel[static_cast<std::size_t>(i + reach)] * across.at(x, y + i);
            out(x, y) = v;
        }
    return out;
}

namespace {

template <typename Op>
Mask combine(const Mask& a, const Mask& b, Op op) {
    Mask out(a.width(), a.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) out(x, y) = op(a(x, y), b.at(x, y));
    return out;
}

}  // namespace

Mask Mask::unite(const Mask& other) const {
    return combine(*this, other, [](float a, float b) { return std::max(a, b); });
}

Mask Mask::subtract(const Mask& other) const {
    return combine(*this, other, [](float a, float b) { return a * (1 - b); });
}

Mask Mask::intersect(const Mask& other) const {
    return combine(*this, other, [](float a, float b) { return a * b; });
}

Mask Mask::thresholded(float level) const {
    Mask out(w_, h_);
    for (std::size_t i = 0; i < v_.size(); ++i) out.v_[i] = v_[i] >= level ? 1.0f : 0.0f;
    return out;
}

Box inkBox(const Mask& mask, float level) {
    Box box{mask.width(), mask.height(), 0, 0};
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask(x, y) > level)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box.right > box.left ? box : Box{};
}

void stamp(Mask& dst, const Mask& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx >= 0 && dy >= 0 && dx < dst.width() && dy < dst.height())
                dst(dx, dy) = std::max(dst(dx, dy), src(sx, sy));
        }
}

// ---- distance fields ----

Mask shapeMask(int width, int height, const Sdf& sdf) {
    Mask out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out(x, y) = clamp01(0.5f - sdf(x + 0.5f, y + 0.5f));
    return out;
}

float sdCircle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float sdBox(float x, float y, float left, float top, float right, float bottom, float radius) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const float len2 = vx * vx + vy * vy;
    const float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - vx * t, py - vy * t) - halfWidth;
}

float sdArc(float x, float y, float cx, float cy, float r, float from, float to, float halfWidth) {
    const float a = std::atan2(y - cy, x - cx);
    const float mid = (from + to) / 2, span = (to - from) / 2;
    if (std::abs(std::remainder(a - mid, 2 * std::numbers::pi_v<float>)) <= span)
        return std::abs(std::hypot(x - cx, y - cy) - r) - halfWidth;
    const float d0 = std::hypot(x - cx - r * std::cos(from), y - cy - r * std::sin(from));
    const float d1 = std::hypot(x - cx - r * std::cos(to), y - cy - r * std::sin(to));
    return std::min(d0, d1) - halfWidth;
}

float sdPolygon(float x, float y, const std::vector<Point>& p) {
    // Distance to the nearest edge, negative where the crossing count says inside.
    float d = (x - p[0].x) * (x - p[0].x) + (y - p[0].y) * (y - p[0].y);
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const float ex = p[j].x - p[i].x, ey = p[j].y - p[i].y;
        const float wx = x - p[i].x, wy = y - p[i].y;
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

// ---- Canvas ----

Canvas::Canvas(int width, int height, Color background)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height) {
    for (auto& p : px_)
        p = {background.r * background.a, background.g * background.a, background.b * background.a,
             background.a};
}

void Canvas::paintAt(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    Color& d = px_[static_cast<std::size_t>(y) * w_ + x];
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

void Canvas::paint(const Mask& mask, Color color) {
    for (int y = 0; y < std::min(h_, mask.height()); ++y)
        for (int x = 0; x < std::min(w_, mask.width()); ++x) paintAt(x, y, color, mask(x, y));
}

void Canvas::paint(const Mask& mask, const std::function<Color(int, int)>& shader) {
    for (int y = 0; y < std::min(h_, mask.height()); ++y)
        for (int x = 0; x < std::min(w_, mask.width()); ++x)
            if (mask(x, y) > 0) paintAt(x, y, shader(x, y), mask(x, y));
}

Color Canvas::straightAt(int x, int y) const {
    const Color& p = px_[static_cast<std::size_t>(y) * w_ + x];
    if (p.a <= 0) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

float Canvas::alphaAt(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x].a; }

Canvas Canvas::downsampled(int factor) const {
    Canvas out(w_ / factor, h_ / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) {
                    const Color& p = px_[static_cast<std::size_t>(y * factor + sy) * w_ + x * factor + sx];
                    sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                }
            out.px_[static_cast<std::size_t>(y) * out.w_ + x] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    return out;
}

// ---- Image ----

Image::Image(int width, int height, Rgb8 fill)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, fill) {}

Image Image::flatten(const Canvas& canvas) {
    Image out(canvas.width(), canvas.height());
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) out(x, y) = toRgb8(canvas.straightAt(x, y));
    return out;
}

Image Image::keyed(const Canvas& canvas, Rgb8 key, float threshold) {
    Image out(canvas.width(), canvas.height(), key);
    for (int y = 0; y < out.h_; ++y) {
        for (int x = 0; x < out.w_; ++x) {
            if (canvas.alphaAt(x, y) < threshold) continue;
            Rgb8 c = toRgb8(canvas.straightAt(x, y));
            if (c == key) c.g = 1;  // a figure pixel never reads as the key
            out(x, y) = c;
        }
    }
    return out;
}

void Image::blit(const Image& from, int x, int y) {
    for (int sy = 0; sy < from.h_; ++sy)
        for (int sx = 0; sx < from.w_; ++sx)
            if (x + sx >= 0 && y + sy >= 0 && x + sx < w_ && y + sy < h_)
                (*this)(x + sx, y + sy) = from(sx, sy);
}

}  // namespace art
