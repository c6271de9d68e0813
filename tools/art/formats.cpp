#include "formats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace art {

namespace {

class Writer {
public:
    explicit Writer(Bytes& out) : out_(out) {}
    void u8(unsigned v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void tag(const char (&t)[5]) {
        for (int i = 0; i < 4; ++i) u8(static_cast<unsigned char>(t[i]));
    }

private:
    Bytes& out_;
};

constexpr std::uint32_t kInfoHeaderSize = 40;

void infoHeader(Writer& w, int width, int height, int bits, std::uint32_t imageSize) {
    w.u32(kInfoHeaderSize);
    w.u32(static_cast<std::uint32_t>(width));
    w.u32(static_cast<std::uint32_t>(height));  // positive: bottom-up
    w.u16(1);                                   // planes
    w.u16(static_cast<unsigned>(bits));
    w.u32(0);  // BI_RGB
    w.u32(imageSize);
    w.u32(2835);  // 72 dpi
    w.u32(2835);
    w.u32(0);  // colours used
    w.u32(0);  // colours important
}

std::uint32_t rowBytes(int width, int bits) { return static_cast<std::uint32_t>((width * bits + 31) / 32 * 4); }

}  // namespace

Bytes encodeBmp(const Image& image) {
    const std::uint32_t stride = rowBytes(image.width(), 24);
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(image.height());
    const std::uint32_t offset = 14 + kInfoHeaderSize;
    Bytes out;
    Writer w(out);
    w.u8('B');
    w.u8('M');
    w.u32(offset + pixels);
    w.u16(0);
    w.u16(0);
    w.u32(offset);
    infoHeader(w, image.width(), image.height(), 24, pixels);
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb8 p = image(x, y);
            w.u8(p.b);
            w.u8(p.g);
            w.u8(p.r);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(image.width()) * 3; pad < stride; ++pad) w.u8(0);
    }
    return out;
}

Bytes encodeIco(std::span<const IconImage> images) {
    Bytes out;
    Writer w(out);
    w.u16(0);  // reserved
    w.u16(1);  // icon
    w.u16(static_cast<unsigned>(images.size()));

    auto dibSize = [](const IconImage& im) {
        return kInfoHeaderSize + rowBytes(im.size, 32) * im.size + rowBytes(im.size, 1) * im.size;
    };
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const auto& im : images) {
        w.u8(static_cast<unsigned>(im.size));
        w.u8(static_cast<unsigned>(im.size));
        w.u8(0);  // no palette
        w.u8(0);
        w.u16(1);   // planes
        w.u16(32);  // bits
        w.u32(dibSize(im));
        w.u32(offset);
        offset += dibSize(im);
    }
    for (const auto& im : images) {
        const int n = im.size;
        const std::uint32_t maskStride = rowBytes(n, 1);
        // The DIB's height counts the colour image and the AND mask together.
        infoHeader(w, n, 2 * n, 32, rowBytes(n, 32) * n + maskStride * n);
        auto transparent = [&](int x, int y) { return im.pixels[static_cast<std::size_t>(y) * n + x].a < 0.5f; };
        for (int y = n - 1; y >= 0; --y) {
            for (int x = 0; x < n; ++x) {
                // Under a set mask bit the colour is black with alpha 0, so that readers that
                // use the mask (screen AND mask XOR colour) and readers that use alpha agree.
                const Color c = im.pixels[static_cast<std::size_t>(y) * n + x];
                const Rgb8 p = transparent(x, y) ? Rgb8{} : toRgb8(c);
                w.u8(p.b);
                w.u8(p.g);
                w.u8(p.r);
                w.u8(transparent(x, y) ? 0 : static_cast<unsigned>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255)));
            }
        }
        for (int y = n - 1; y >= 0; --y) {
            std::vector<std::uint8_t> row(maskStride, 0);
            for (int x = 0; x < n; ++x)
                if (transparent(x, y)) row[static_cast<std::size_t>(x) >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
            for (auto b : row) w.u8(b);
        }
    }
    return out;
}

Bytes encodeWav8(std::span<const std::uint8_t> samples, int sampleRate) {
    const auto n = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t pad = n & 1;  // chunks are word-aligned
    Bytes out;
    Writer w(out);
    w.tag("RIFF");
    w.u32(4 + (8 + 16) + (8 + n + pad));
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);
    w.u16(1);  // PCM
    w.u16(1);  // mono
    w.u32(static_cast<std::uint32_t>(sampleRate));
    w.u32(static_cast<std::uint32_t>(sampleRate));  // bytes per second
    w.u16(1);                                       // block align
    w.u16(8);                                       // bits per sample
    w.tag("data");
    w.u32(n);
    out.insert(out.end(), samples.begin(), samples.end());
    if (pad) w.u8(0x80);
    return out;
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace art
