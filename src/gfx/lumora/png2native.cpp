// The framework's own PNG decoder: grey, RGB and RGBA of 8 and 16 bits and
// palette images of 1 to 8 bits, not interlaced. Other colour types and depths
// decode to a transparent picture of the right size. Sizes, chunk lengths and
// palette indices are checked against the data; a truncated or corrupt image
// stream leaves the missing part transparent.

#include "gfx/lumora/ImageLoaders.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace Lumora {
namespace {

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t colourType = 0;
    bool interlaced = false;
    bool seen = false;
};

struct PngChunks {
    PngHeader header;
    std::vector<uint8_t> compressed;
    uint32_t palette[256] = {};
    uint32_t paletteSize = 0;
    const uint8_t* alpha = nullptr;
    uint32_t alphaSize = 0;
};

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void ReadHeader(const uint8_t* data, PngHeader& header)
{
    header.width = BigEndian32(data);
    header.height = BigEndian32(data + 4);
    header.depth = data[8];
    header.colourType = data[9];
    header.interlaced = data[12] != 0;
    header.seen = true;
}

void ReadPalette(const uint8_t* data, uint32_t length, PngChunks& chunks)
{
    chunks.paletteSize = length / 3 > 256 ? 256 : length / 3;
    for (uint32_t i = 0; i < chunks.paletteSize; ++i) {
        const uint8_t* rgb = data + i * 3;
        chunks.palette[i] = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
    }
}

// Walks the chunks; a chunk that claims more bytes than remain ends the walk.
void WalkChunks(const uint8_t* data, size_t size, PngChunks& chunks)
{
    size_t offset = 8;
    while (offset + 8 <= size) {
        const uint32_t length = BigEndian32(data + offset);
        const uint8_t* type = data + offset + 4;
        const uint8_t* body = data + offset + 8;
        if (length > size - offset - 8)
            break;
        if (std::memcmp(type, "IHDR", 4) == 0 && length == 13)
            ReadHeader(body, chunks.header);
        else if (std::memcmp(type, "PLTE", 4) == 0 && length % 3 == 0)
            ReadPalette(body, length, chunks);
        else if (std::memcmp(type, "IDAT", 4) == 0)
            chunks.compressed.insert(chunks.compressed.end(), body, body + length);
        else if (std::memcmp(type, "tRNS", 4) == 0) {
            chunks.alpha = body;
            chunks.alphaSize = length;
        } else if (std::memcmp(type, "IEND", 4) == 0)
            break;
        if (size - offset - 8 - length < 4)
            break;
        offset += size_t(length) + 12;
    }
}

// Bytes of one scanline including its filter byte; 0 for an unknown colour type.
uint64_t ScanlineLength(const PngHeader& h)
{
    const uint64_t bits = uint64_t(h.width) * h.depth;
    switch (h.colourType) {
    case 0:
        return bits / 8 + 1;
    case 2:
        return bits / 8 * 3 + 1;
    case 3:
        return (bits + 7) / 8 + 1;
    case 4:
        return bits / 8 * 2 + 1;
    case 6:
        return bits / 8 * 4 + 1;
    default:
        return 0;
    }
}

uint32_t BytesPerPixel(const PngHeader& h)
{
    uint32_t bytes = h.depth < 8 ? 1 : h.depth / 8;
    if (h.colourType == 2)
        bytes *= 3;
    else if (h.colourType == 6)
        bytes *= 4;
    return bytes;
}

uint8_t Paeth(int left, int up, int upperLeft)
{
    const int p = left + up - upperLeft;
    const int pl = std::abs(p - left);
    const int pu = std::abs(p - up);
    const int pul = std::abs(p - upperLeft);
    if (pl <= pu && pl <= pul)
        return uint8_t(left);
    return uint8_t(pu <= pul ? up : upperLeft);
}

// Undoes the filter of `row` (data bytes after the filter byte) in place.
void Unfilter(uint8_t filter, uint8_t* row, const uint8_t* above, size_t length, uint32_t distance)
{
    for (size_t i = 0; i < length; ++i) {
        const int left = i >= distance ? row[i - distance] : 0;
        const int up = above ? above[i] : 0;
        const int upperLeft = above && i >= distance ? above[i - distance] : 0;
        switch (filter) {
        case 1:
            row[i] = uint8_t(row[i] + left);
            break;
        case 2:
            row[i] = uint8_t(row[i] + up);
            break;
        case 3:
            row[i] = uint8_t(row[i] + (left + up) / 2);
            break;
        case 4:
            row[i] = uint8_t(row[i] + Paeth(left, up, upperLeft));
            break;
        default:
            return;
        }
    }
}

uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Converts one unfiltered scanline's data bytes into `out` (width words).
void ConvertRow(const PngChunks& chunks, const uint8_t* row, uint32_t* out)
{
    const PngHeader& h = chunks.header;
    const uint32_t step = h.depth == 16 ? 2 : 1; // 16-bit samples keep their high byte
    const bool deep = h.depth == 8 || h.depth == 16;
    for (uint32_t x = 0; x < h.width; ++x) {
        if (h.colourType == 0 && deep) {
            const uint8_t v = row[x * step];
            out[x] = Argb(255, v, v, v);
        } else if (h.colourType == 2 && deep) {
            const uint8_t* p = row + x * 3 * step;
            out[x] = Argb(255, p[0], p[step], p[2 * step]);
        } else if (h.colourType == 6 && deep) {
            const uint8_t* p = row + x * 4 * step;
            out[x] = Argb(p[3 * step], p[0], p[step], p[2 * step]);
        } else if (h.colourType == 3
            && (h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8)) {
            const uint32_t bit = x * h.depth;
            const uint32_t index
                = (row[bit / 8] >> (8 - h.depth - bit % 8)) & ((1u << h.depth) - 1);
            out[x] = index < chunks.paletteSize ? chunks.palette[index] : 0;
        } else {
            return; // not decoded: stays transparent black
        }
    }
}

void ApplyPaletteAlpha(PngChunks& chunks)
{
    if (chunks.header.colourType != 3)
        return;
    for (uint32_t i = 0; i < chunks.alphaSize && i < chunks.paletteSize; ++i)
        chunks.palette[i] = (chunks.palette[i] & 0x00FFFFFFu) | uint32_t(chunks.alpha[i]) << 24;
}

bool HeaderUsable(const PngHeader& h)
{
    return h.seen && !h.interlaced && h.width > 0 && h.height > 0 && h.width <= kMaxImageSide
        && h.height <= kMaxImageSide && h.depth > 0 && h.depth <= 16;
}

void DecodeRows(const PngChunks& chunks, std::vector<uint8_t>& raw, uint64_t scanline,
    uint32_t* pixels, uint32_t paddedWidth)
{
    const PngHeader& h = chunks.header;
    const uint32_t distance = BytesPerPixel(h);
    for (uint32_t y = 0; y < h.height; ++y) {
        uint8_t* line = raw.data() + y * scanline;
        const uint8_t* above = y > 0 ? line - scanline + 1 : nullptr;
        Unfilter(line[0], line + 1, above, size_t(scanline - 1), distance);
        ConvertRow(chunks, line + 1, pixels + size_t(y) * paddedWidth);
    }
}

} // namespace

uint32_t RoundUpToPowerOfTwo(uint32_t value)
{
    uint32_t power = 1;
    while (power < value && power < 0x80000000u)
        power <<= 1;
    return power;
}

int png2native(unsigned char* data, int size, unsigned** pixels, unsigned* paddedWidth,
    unsigned* paddedHeight, unsigned* width, unsigned* height, unsigned* bitsPerPixel)
{
    if (data == nullptr || size < 9 || std::memcmp(data, kSignature, 8) != 0)
        return -1;
    auto chunks = std::make_unique<PngChunks>();
    WalkChunks(data, size_t(size), *chunks);
    const PngHeader& h = chunks->header;
    if (!HeaderUsable(h))
        return -1;
    ApplyPaletteAlpha(*chunks);
    const uint64_t scanline = ScanlineLength(h);
    const uint32_t padW = RoundUpToPowerOfTwo(h.width);
    const uint32_t padH = RoundUpToPowerOfTwo(h.height);
    auto* out = new (std::nothrow) unsigned[size_t(padW) * padH]();
    if (out == nullptr)
        return -1;
    if (scanline > 1) {
        std::vector<uint8_t> raw(size_t(scanline * h.height), 0);
        uLongf rawLength = uLongf(raw.size());
        uncompress(
            raw.data(), &rawLength, chunks->compressed.data(), uLong(chunks->compressed.size()));
        DecodeRows(*chunks, raw, scanline, out, padW);
    }
    *pixels = out;
    *paddedWidth = padW;
    *paddedHeight = padH;
    *width = h.width;
    *height = h.height;
    *bitsPerPixel = BytesPerPixel(h) * 8;
    return 0;
}

} // namespace Lumora
