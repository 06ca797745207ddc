// Pixel conversions from glyph bitmaps into texture images, and empty
// images. 32-bit values are words in little-endian byte order. DXT3 blocks
// take their alpha from the source's coverage; from 32-bit sources their
// colour half is fitted by libsquish, elsewhere it stays the white that an
// empty image holds. Reads stay inside the width x height source area.
#include "text/GlyphCache.h"

#include <cstring>

#include <squish.h>

namespace Qorv::Text {

namespace {

constexpr uint32_t kWhiteTransparent = 0x00FFFFFF;

void StoreWord(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t LoadWord(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void StoreHalf(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// The coverage (0 to 255) of pixel k of a 1-bit or 8-bit source row.
uint32_t Coverage(const uint8_t* row, unsigned int k, unsigned int format)
{
    if (format == kTextureFormatMono) {
        return (row[k >> 3] & (0x80u >> (k & 7))) ? 0xFF : 0x00;
    }
    return row[k];
}

// A 32-bit image pixel from a 1-bit or 8-bit source pixel.
uint32_t WordFromCoverage(uint32_t coverage, unsigned int format, unsigned int imageFormat)
{
    if (format == kTextureFormatMono) {
        const bool set = coverage != 0;
        if (imageFormat == kTextureFormatRGBA) {
            return set ? 0xFFFFFFFF : 0xFFFFFF00;
        }
        return set ? 0xFFFFFFFF : kWhiteTransparent;
    }
    if (imageFormat == kTextureFormatRGBA) {
        return 0xFFFFFF00 + coverage;
    }
    return kWhiteTransparent + (coverage << 24);
}

uint32_t WordFromARGB(uint32_t word, unsigned int imageFormat)
{
    switch (imageFormat) {
    case kTextureFormatBytesRGBA:
        return (word & 0xFF00FF00) | (word >> 16 & 0xFF) | (word & 0xFF) << 16;
    case kTextureFormatRGBA:
        return word << 8 | word >> 24;
    default:
        return word;
    }
}

bool IsWordFormat(unsigned int format)
{
    return format == kTextureFormatARGB || format == kTextureFormatRGBA
        || format == kTextureFormatBytesRGBA;
}

struct Area {
    uint8_t* image;
    unsigned int x;
    unsigned int y;
    unsigned int imageStride;
    unsigned int imageFormat;
    const uint8_t* pixels;
    unsigned int width;
    unsigned int height;
    unsigned int stride;
    unsigned int format;
};

void WriteA8(const Area& a)
{
    for (unsigned int r = 0; r < a.height; ++r) {
        const uint8_t* source = a.pixels + size_t(r) * a.stride;
        uint8_t* row = a.image + size_t(a.y + r) * a.imageStride + a.x;
        if (a.format == kTextureFormatA8) {
            std::memcpy(row, source, a.width);
            continue;
        }
        for (unsigned int k = 0; k < a.width; ++k) {
            row[k] = static_cast<uint8_t>(Coverage(source, k, a.format));
        }
    }
}

void WriteWords(const Area& a)
{
    const size_t imageStride = a.imageStride & ~3u;
    const size_t stride = a.format == kTextureFormatARGB ? (a.stride & ~3u) : a.stride;
    for (unsigned int r = 0; r < a.height; ++r) {
        const uint8_t* source = a.pixels + r * stride;
        uint8_t* row = a.image + (a.y + r) * imageStride + 4 * size_t(a.x);
        for (unsigned int k = 0; k < a.width; ++k) {
            const uint32_t word = a.format == kTextureFormatARGB
                ? WordFromARGB(LoadWord(source + 4 * size_t(k)), a.imageFormat)
                : WordFromCoverage(Coverage(source, k, a.format), a.format, a.imageFormat);
            StoreWord(row + 4 * size_t(k), word);
        }
    }
}

// The alpha rows of DXT3 blocks from a 1-bit or 8-bit source; the colour
// halves are left as they are.
void WriteDxtAlphaRows(const Area& a)
{
    for (unsigned int r = 0; r < a.height; ++r) {
        const unsigned int imageRow = a.y + r;
        const uint8_t* source = a.pixels + size_t(r) * a.stride;
        uint8_t* block
            = a.image + size_t(imageRow / 4) * a.imageStride + 4 * size_t(a.x) + 2 * (imageRow % 4);
        for (unsigned int k = 0; k < a.width; k += 4, block += 16) {
            uint32_t row = 0;
            for (unsigned int j = 0; j < 4 && k + j < a.width; ++j) {
                row |= (Coverage(source, k + j, a.format) >> 4) << (4 * j);
            }
            StoreHalf(block, row);
        }
    }
}

// One block of a 32-bit source (ARGB or RGBA words) at source row r and
// column c: the alpha rows that lie in the area, and the colour fit of the
// pixels that lie in it.
void WriteDxtBlock(const Area& a, unsigned int r, unsigned int c, uint8_t* block)
{
    const bool argb = a.format == kTextureFormatARGB;
    uint8_t rgba[64] = {};
    int mask = 0;
    for (unsigned int i = 0; i < 4 && r + i < a.height; ++i) {
        const uint8_t* source = a.pixels + size_t(r + i) * (a.stride & ~3u) + 4 * size_t(c);
        uint32_t alphaRow = 0;
        for (unsigned int j = 0; j < 4 && c + j < a.width; ++j) {
            const uint8_t* p = source + 4 * j;
            uint8_t* out = rgba + 4 * (4 * i + j);
            out[0] = argb ? p[2] : p[3];
            out[1] = argb ? p[1] : p[2];
            out[2] = argb ? p[0] : p[1];
            out[3] = 0xFF;
            alphaRow |= uint32_t((argb ? p[3] : p[0]) >> 4) << (4 * j);
            mask |= 1 << (4 * i + j);
        }
        StoreHalf(block + 2 * i, alphaRow);
    }
    uint8_t compressed[16];
    squish::CompressMasked(rgba, mask, compressed, squish::kDxt3 | squish::kColourClusterFit);
    std::memcpy(block + 8, compressed + 8, 8);
}

void WriteDxtBlocks(const Area& a)
{
    for (unsigned int r = 0; r < a.height; r += 4) {
        for (unsigned int c = 0; c < a.width; c += 4) {
            uint8_t* block = a.image + size_t((a.y + r) / 4) * a.imageStride + 4 * size_t(a.x + c);
            WriteDxtBlock(a, r, c, block);
        }
    }
}

} // namespace

void GlyphCache::ClearTextureImage(
    void* image, unsigned int rows, unsigned int stride, unsigned int format)
{
    if (!image) {
        return;
    }
    auto* bytes = static_cast<uint8_t*>(image);
    if (format == kTextureFormatA8 || IsWordFormat(format)) {
        std::memset(bytes, 0, size_t(rows) * stride);
        return;
    }
    if (format != kTextureFormatDXT3) {
        return;
    }
    // Alpha 0, both colours white, every index 0.
    static constexpr uint8_t kEmptyBlock[16]
        = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    for (unsigned int blockRow = 0; blockRow < (rows + 3) / 4; ++blockRow) {
        uint8_t* row = bytes + size_t(blockRow) * stride;
        for (unsigned int block = 0; block < stride / 16; ++block) {
            std::memcpy(row + 16 * size_t(block), kEmptyBlock, sizeof kEmptyBlock);
        }
    }
}

void GlyphCache::WriteTextureArea(void* image, unsigned int x, unsigned int y,
    unsigned int imageStride, unsigned int imageFormat, const void* pixels, unsigned int width,
    unsigned int height, unsigned int stride, unsigned int format)
{
    if (!image || !pixels) {
        return;
    }
    const Area area {static_cast<uint8_t*>(image), x, y, imageStride, imageFormat,
        static_cast<const uint8_t*>(pixels), width, height, stride, format};
    const bool coverage = format == kTextureFormatMono || format == kTextureFormatA8;
    if (imageFormat == kTextureFormatA8 && coverage) {
        WriteA8(area);
    } else if (IsWordFormat(imageFormat) && (coverage || format == kTextureFormatARGB)) {
        WriteWords(area);
    } else if (imageFormat == kTextureFormatDXT3 && coverage) {
        WriteDxtAlphaRows(area);
    } else if (imageFormat == kTextureFormatDXT3
        && (format == kTextureFormatARGB || format == kTextureFormatRGBA)) {
        WriteDxtBlocks(area);
    }
}

} // namespace Qorv::Text
