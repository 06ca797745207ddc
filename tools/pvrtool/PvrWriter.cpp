/*
 * Builds a PVR version 3 container in memory: a header of 32-bit little-endian words, then the
 * pixel data. BuildPvr writes the header, then for each mip level writes every face through
 * putPixels before replacing it with HalveImage's result. The data is therefore level-major, with
 * the faces in order inside each level. put32 and putPixels only append to the output vector.
 */
#include "PvrWriter.h"

#include <algorithm>

namespace {

// Least significant byte first, so 0x01020304 becomes 04 03 02 01.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Returns the 64-bit pixel format word, which BuildPvr writes as its low and then its high 32
// bits. Any format without its own case, including kRGBA8888, gets the last value.
uint64_t formatCode(PvrFormat format)
{
    switch (format) {
    case PvrFormat::kRGB888:
        return 0x0008080800626772ull;
    case PvrFormat::kRGB565:
        return 0x0005060500626772ull;
    default:
        return 0x0808080861626772ull;
    }
}

void putPixels(std::vector<uint8_t>& out, const RgbaImage& image, PvrFormat format)
{
    // Steps four bytes at a time; a trailing partial pixel is skipped.
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const uint8_t r = image.pixels[i], g = image.pixels[i + 1], b = image.pixels[i + 2];
        switch (format) {
        case PvrFormat::kRGBA8888:
            out.insert(out.end(), {r, g, b, image.pixels[i + 3]});
            break;
        case PvrFormat::kRGB888:
            out.insert(out.end(), {r, g, b});
            break;
        case PvrFormat::kRGB565: {
            // Keeps the top 5, 6 and 5 bits of red, green and blue, stored low byte first. For
            // example, r=255, g=128, b=0 gives 0xFC00, written as 00 FC.
            const uint16_t v = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
            break;
        }
        }
    }
}

} // namespace

RgbaImage HalveImage(const RgbaImage& image)
{
    RgbaImage half;
    // Each side halves, rounding down but never below 1, so 5 x 1 becomes 2 x 1. The clamping in
    // `at` matters when a side is 1: both samples of a pair are then the same row or column.
    half.width = std::max(image.width / 2, 1u);
    half.height = std::max(image.height / 2, 1u);
    half.pixels.resize(static_cast<size_t>(half.width) * half.height * 4);
    auto at = [&](uint32_t x, uint32_t y, int c) {
        x = std::min(x, image.width - 1);
        y = std::min(y, image.height - 1);
        return image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + c];
    };
    for (uint32_t y = 0; y < half.height; ++y) {
        for (uint32_t x = 0; x < half.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c)
                    + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                half.pixels[(static_cast<size_t>(y) * half.width + x) * 4 + c]
                    = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

std::vector<uint8_t> BuildPvr(const std::vector<RgbaImage>& faces, const PvrOptions& options)
{
    const uint32_t width = faces.front().width;
    const uint32_t height = faces.front().height;
    // Counts levels until both sides shift down to 1 or less. For 8 x 2 the levels are 8x2, 4x1,
    // 2x1 and 1x1, so 4. faces must not be empty, since front() is read.
    uint32_t levels = 1;
    while (options.mipmaps && ((width >> (levels - 1)) > 1 || (height >> (levels - 1)) > 1))
        ++levels;
    std::vector<uint8_t> out;
    put32(out, 0x03525650u);
    // In the flags word, 2 marks premultiplied alpha and 0 marks none.
    put32(out, options.premultiplied ? 2u : 0u);
    const uint64_t format = formatCode(options.format);
    put32(out, static_cast<uint32_t>(format));
    put32(out, static_cast<uint32_t>(format >> 32));
    put32(out, 0); // linear colour space
    put32(out, 0); // unsigned normalised bytes
    // In this header, height comes before width.
    put32(out, height);
    put32(out, width);
    put32(out, 1); // depth
    put32(out, 1); // surfaces
    put32(out, static_cast<uint32_t>(faces.size()));
    put32(out, levels);
    put32(out, 0); // no metadata
    // The faces are copied so each can be replaced by its halved version once written. The result
    // of the last halving is never written.
    std::vector<RgbaImage> current = faces;
    for (uint32_t level = 0; level < levels; ++level) {
        for (RgbaImage& face : current) {
            putPixels(out, face, options.format);
            face = HalveImage(face);
        }
    }
    return out;
}
