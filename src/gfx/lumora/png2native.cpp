// The framework's own PNG decoder: every colour type at each depth the format
// allows, not interlaced. Grey below 8 bits is scaled to 8, 16-bit samples
// keep their high byte, and a transparency chunk makes palette entries or the
// one grey or RGB colour it names transparent. The header's fields, the
// checksums of the critical chunks, chunk lengths and palette indices are
// checked against the data; a refused file is logged. A truncated or corrupt
// image stream leaves the missing part transparent.

#include "core/trace/TracePoint.h"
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

enum ColourType : uint32_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t colourType = 0;
    uint32_t compression = 0;
    uint32_t filterMethod = 0;
    bool interlaced = false;
    bool seen = false;
};

struct PngChunks {
    PngHeader header;
    std::vector<uint8_t> compressed;
    bool sawImageData = false;
    uint32_t palette[256] = {};
    uint32_t paletteSize = 0;
    const uint8_t* alpha = nullptr;
    uint32_t alphaSize = 0;
    bool damaged = false; // a critical chunk's checksum is wrong
};

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t BigEndian16(const uint8_t* p)
{
    return uint32_t(p[0]) << 8 | p[1];
}

void ReadHeader(const uint8_t* data, PngHeader& header)
{
    header.width = BigEndian32(data);
    header.height = BigEndian32(data + 4);
    header.depth = data[8];
    header.colourType = data[9];
    header.compression = data[10];
    header.filterMethod = data[11];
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

bool ChecksumMatches(const uint8_t* type, uint32_t length)
{
    const uLong crc = crc32(0, type, uInt(length) + 4);
    return uint32_t(crc) == BigEndian32(type + 4 + length);
}

// Takes one whole chunk. A critical chunk (upper-case first letter) with a
// wrong checksum ends the walk and refuses the file; an ancillary one is
// skipped. False when the walk ends here.
bool TakeChunk(const uint8_t* type, uint32_t length, PngChunks& chunks)
{
    const uint8_t* body = type + 4;
    const bool critical = (type[0] & 0x20) == 0;
    if (!ChecksumMatches(type, length)) {
        chunks.damaged = critical;
        return !critical;
    }
    if (std::memcmp(type, "IHDR", 4) == 0 && length == 13)
        ReadHeader(body, chunks.header);
    else if (std::memcmp(type, "PLTE", 4) == 0 && length % 3 == 0)
        ReadPalette(body, length, chunks);
    else if (std::memcmp(type, "IDAT", 4) == 0) {
        chunks.compressed.insert(chunks.compressed.end(), body, body + length);
        chunks.sawImageData = true;
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
        chunks.alpha = body;
        chunks.alphaSize = length;
    } else if (std::memcmp(type, "IEND", 4) == 0)
        return false;
    return true;
}

// Walks the chunks. A chunk cut short by the end of the data ends the walk;
// the image data it still holds is kept (unchecked), so that a truncated file
// decodes as far as it goes.
void WalkChunks(const uint8_t* data, size_t size, PngChunks& chunks)
{
    size_t offset = 8;
    while (offset + 8 <= size) {
        const uint32_t length = BigEndian32(data + offset);
        const uint8_t* type = data + offset + 4;
        const size_t left = size - offset - 8;
        if (length > left || left - length < 4) {
            if (std::memcmp(type, "IDAT", 4) == 0) {
                const size_t kept = length < left ? length : left;
                chunks.compressed.insert(chunks.compressed.end(), type + 4, type + 4 + kept);
                chunks.sawImageData = true;
            }
            break;
        }
        if (!TakeChunk(type, length, chunks))
            break;
        offset += size_t(length) + 12;
    }
}

uint32_t Channels(uint32_t colourType)
{
    switch (colourType) {
    case kRgb:
        return 3;
    case kGreyAlpha:
        return 2;
    case kRgba:
        return 4;
    default:
        return 1;
    }
}

// Whether the colour type and depth are one of the format's combinations.
bool FormatAllowed(const PngHeader& h)
{
    const uint32_t d = h.depth;
    switch (h.colourType) {
    case kGrey:
        return d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
    case kPalette:
        return d == 1 || d == 2 || d == 4 || d == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgba:
        return d == 8 || d == 16;
    default:
        return false;
    }
}

// Bytes of one scanline including its filter byte.
uint64_t ScanlineLength(const PngHeader& h)
{
    const uint64_t bits = uint64_t(h.width) * h.depth * Channels(h.colourType);
    return (bits + 7) / 8 + 1;
}

uint32_t BytesPerPixel(const PngHeader& h)
{
    const uint32_t bits = h.depth * Channels(h.colourType);
    return bits < 8 ? 1 : bits / 8;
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

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Sample `index` of a row of `depth`-bit samples (packed most significant
// bits first below 8 bits, big-endian at 16).
uint32_t Sample(const uint8_t* row, uint32_t index, uint32_t depth)
{
    if (depth == 16)
        return BigEndian16(row + 2 * index);
    if (depth == 8)
        return row[index];
    const uint32_t bit = index * depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// A sample at 8 bits: the high byte of a 16-bit one, a lower depth's levels
// spread over 0 to 255.
uint32_t To8(uint32_t sample, uint32_t depth)
{
    if (depth >= 8)
        return depth == 16 ? sample >> 8 : sample;
    return sample * 255 / ((1u << depth) - 1);
}

// The grey or RGB colour a transparency chunk names, compared with samples
// at the file's depth.
struct KeyColour {
    bool present = false;
    uint32_t samples[3] = {};
};

KeyColour ReadKeyColour(const PngChunks& chunks)
{
    KeyColour key;
    const uint32_t type = chunks.header.colourType;
    if (chunks.alpha == nullptr || (type != kGrey && type != kRgb))
        return key;
    const uint32_t count = type == kGrey ? 1 : 3;
    if (chunks.alphaSize < count * 2)
        return key;
    key.present = true;
    for (uint32_t i = 0; i < count; ++i)
        key.samples[i] = BigEndian16(chunks.alpha + 2 * i);
    return key;
}

// Converts one unfiltered scanline's data bytes into `out` (width words).
void ConvertRow(const PngChunks& chunks, const KeyColour& key, const uint8_t* row, uint32_t* out)
{
    const PngHeader& h = chunks.header;
    const uint32_t d = h.depth;
    const uint32_t channels = Channels(h.colourType);
    for (uint32_t x = 0; x < h.width; ++x) {
        uint32_t s[4] = {};
        for (uint32_t c = 0; c < channels; ++c)
            s[c] = Sample(row, x * channels + c, d);
        switch (h.colourType) {
        case kGrey: {
            const bool clear = key.present && s[0] == key.samples[0];
            const uint32_t v = To8(s[0], d);
            out[x] = Argb(clear ? 0 : 255, v, v, v);
            break;
        }
        case kRgb: {
            const bool clear = key.present && s[0] == key.samples[0] && s[1] == key.samples[1]
                && s[2] == key.samples[2];
            out[x] = Argb(clear ? 0 : 255, To8(s[0], d), To8(s[1], d), To8(s[2], d));
            break;
        }
        case kPalette:
            out[x] = s[0] < chunks.paletteSize ? chunks.palette[s[0]] : 0;
            break;
        case kGreyAlpha: {
            const uint32_t v = To8(s[0], d);
            out[x] = Argb(To8(s[1], d), v, v, v);
            break;
        }
        default: // RGBA
            out[x] = Argb(To8(s[3], d), To8(s[0], d), To8(s[1], d), To8(s[2], d));
            break;
        }
    }
}

void ApplyPaletteAlpha(PngChunks& chunks)
{
    if (chunks.header.colourType != kPalette)
        return;
    for (uint32_t i = 0; i < chunks.alphaSize && i < chunks.paletteSize; ++i)
        chunks.palette[i] = (chunks.palette[i] & 0x00FFFFFFu) | uint32_t(chunks.alpha[i]) << 24;
}

// Why the chunks make no picture this decoder draws; null when they do.
const char* Refusal(const PngChunks& chunks)
{
    const PngHeader& h = chunks.header;
    if (chunks.damaged)
        return "a critical chunk's checksum does not match";
    if (!h.seen)
        return "no image header";
    if (h.width == 0 || h.height == 0 || h.width > kMaxImageSide || h.height > kMaxImageSide)
        return "the picture's size is zero or too large";
    if (!FormatAllowed(h))
        return "no PNG format has this colour type and bit depth";
    if (h.compression != 0 || h.filterMethod != 0)
        return "unknown compression or filter method";
    if (h.interlaced)
        return "interlaced pictures are not decoded";
    if (!chunks.sawImageData)
        return "no image data";
    if (h.colourType == kPalette && chunks.paletteSize == 0)
        return "a palette picture without a palette";
    return nullptr;
}

void DecodeRows(const PngChunks& chunks, std::vector<uint8_t>& raw, uint64_t scanline,
    uint32_t* pixels, uint32_t paddedWidth)
{
    const PngHeader& h = chunks.header;
    const uint32_t distance = BytesPerPixel(h);
    const KeyColour key = ReadKeyColour(chunks);
    for (uint32_t y = 0; y < h.height; ++y) {
        uint8_t* line = raw.data() + y * scanline;
        const uint8_t* above = y > 0 ? line - scanline + 1 : nullptr;
        Unfilter(line[0], line + 1, above, size_t(scanline - 1), distance);
        ConvertRow(chunks, key, line + 1, pixels + size_t(y) * paddedWidth);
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
    if (data == nullptr || size < 9 || std::memcmp(data, kSignature, 8) != 0) {
        QORV_TRACE_ERROR("Gfx", "PNG refused: no PNG signature");
        return -1;
    }
    auto chunks = std::make_unique<PngChunks>();
    WalkChunks(data, size_t(size), *chunks);
    const PngHeader& h = chunks->header;
    if (const char* refusal = Refusal(*chunks)) {
        QORV_TRACE_ERROR("Gfx", "PNG refused: %s", refusal);
        return -1;
    }
    ApplyPaletteAlpha(*chunks);
    const uint64_t scanline = ScanlineLength(h);
    const uint32_t padW = RoundUpToPowerOfTwo(h.width);
    const uint32_t padH = RoundUpToPowerOfTwo(h.height);
    auto* out = new (std::nothrow) unsigned[size_t(padW) * padH]();
    if (out == nullptr)
        return -1;
    std::vector<uint8_t> raw(size_t(scanline * h.height), 0);
    uLongf rawLength = uLongf(raw.size());
    uncompress(raw.data(), &rawLength, chunks->compressed.data(), uLong(chunks->compressed.size()));
    DecodeRows(*chunks, raw, scanline, out, padW);
    *pixels = out;
    *paddedWidth = padW;
    *paddedHeight = padH;
    *width = h.width;
    *height = h.height;
    *bitsPerPixel = BytesPerPixel(h) * 8;
    return 0;
}

} // namespace Lumora
