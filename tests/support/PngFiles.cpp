/*
 * Produces PNG inputs for decoder tests, and a libpng-based reference to check them against.
 * EncodePng writes a deterministic synthetic image for a PngSpec through in-memory write
 * callbacks, and AllPngKinds lists specs covering each colour type at its legal depths, with and
 * without transparency. EncodeRgbaPng uses libpng's simplified API for plain RGBA, and
 * ReferenceDecode reads a file back as 32-bit ARGB words. Damage splits a file into chunks,
 * corrupts the one field or checksum a PngFault names, and reassembles it, while kPngDamages
 * labels each fault. libpng errors jump back to each entry point's setjmp, which frees the structs
 * and returns an empty result or false.
 */
#include "PngFiles.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace PngTest {
namespace {

// libpng write callback: the io pointer is the output vector given to png_set_write_fn, so each
// block is appended in order.
void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing is buffered outside the vector, so flushing has no work to do.
void NoFlush(png_structp) { }

// Read cursor over a byte vector; offset counts the bytes already handed to libpng.
struct MemoryReader {
    const std::vector<uint8_t>* bytes;
    size_t offset;
};

void ReadFromVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // A short read raises a libpng error, which longjmps back to ReferenceDecode, so truncated
    // input returns false instead of reading past the vector.
    if (reader->offset + length > reader->bytes->size())
        png_error(png, "read past the end");
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
}

// Samples per pixel; grey and palette images both store one.
int Channels(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGBA:
        return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    default:
        return 1;
    }
}

std::vector<std::vector<uint8_t>> MakeRows(const PngSpec& spec)
{
    // Rows are packed to whole bytes: 13 grey pixels at depth 1 need (13 + 7) / 8 = 2 bytes, and 7
    // RGB pixels at depth 16 need 42.
    const size_t rowBytes = (size_t(spec.width) * Channels(spec.colourType) * spec.depth + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(spec.height, std::vector<uint8_t>(rowBytes, 0));
    // One fixed seed, carried across all rows, makes every run produce the same bytes.
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < spec.height; ++y) {
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
            for (uint32_t x = 0; x < spec.width; ++x) {
                // Palette indices follow a repeating pattern kept below paletteSize, so each one
                // refers to a defined entry.
                const uint32_t index = (x * 3 + y * 5) % spec.paletteSize;
                const uint32_t bit = x * spec.depth;
                // Samples pack from the most significant bit: at depth 2, x = 3 starts at bit 6
                // and shifts by 8 - 2 - 6 = 0 into the lowest two bits of byte 0.
                rows[y][bit / 8] |= uint8_t(index << (8 - spec.depth - bit % 8));
            }
            continue;
        }
        for (uint8_t& byte : rows[y]) {
            // Non-palette rows are filled byte by byte from a linear congruential sequence, taking
            // bits 16 to 23 of each state.
            seed = seed * 1103515245u + 12345u;
            byte = uint8_t(seed >> 16);
        }
    }
    return rows;
}

// The first pixel's samples at the file's depth, as a tRNS colour.
png_color_16 FirstPixelColour(const PngSpec& spec, const std::vector<uint8_t>& row)
{
    png_color_16 colour {};
    // 16-bit samples are big-endian pairs; below 8 bits only grey occurs in AllPngKinds, and its
    // first sample is the top depth bits of byte 0, so depth 4 with byte 0xA7 gives 0xA.
    auto sample = [&](int index) -> png_uint_16 {
        if (spec.depth == 16)
            return png_uint_16(row[index * 2] << 8 | row[index * 2 + 1]);
        if (spec.depth == 8)
            return row[index];
        return png_uint_16(row[0] >> (8 - spec.depth));
    };
    // Grey keys use only the gray field, while RGB keys take the first three samples.
    if (spec.colourType == PNG_COLOR_TYPE_GRAY) {
        colour.gray = sample(0);
    } else {
        colour.red = sample(0);
        colour.green = sample(1);
        colour.blue = sample(2);
    }
    return colour;
}

void WritePalette(png_structp png, png_infop info, const PngSpec& spec)
{
    std::vector<png_color> palette(spec.paletteSize);
    std::vector<png_byte> alpha(spec.alphaEntries);
    for (unsigned i = 0; i < spec.paletteSize; ++i)
        palette[i] = {png_byte(i * 40 + 3), png_byte(255 - i * 17), png_byte(i * 7 + 100)};
    for (unsigned i = 0; i < spec.alphaEntries; ++i)
        alpha[i] = png_byte(i * 50);
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // A tRNS chunk is written only for a non-zero alphaEntries, and the palette entries beyond it
    // stay opaque.
    if (!alpha.empty())
        png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
}

} // namespace

std::vector<uint8_t> EncodePng(const PngSpec& spec)
{
    std::vector<uint8_t> out;
    std::vector<std::vector<uint8_t>> rows = MakeRows(spec);
    // The pointers refer into rows, which lives until return, so they stay valid through
    // png_write_image.
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Any libpng error after this point lands here: the structs are freed, and an empty vector
    // signals failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.depth, spec.colourType,
        spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE)
        WritePalette(png, info, spec);
    // The key is the first pixel's own colour, so with keyColour set at least that pixel decodes
    // as transparent.
    png_color_16 key = FirstPixelColour(spec, rows[0]);
    if (spec.keyColour)
        png_set_tRNS(png, info, nullptr, 1, &key);
    // A zero filters value leaves libpng's own filter choice.
    if (spec.filters != 0)
        png_set_filter(png, 0, spec.filters);
    png_write_info(png, info);
    // With interlacing set in IHDR, png_write_image makes the Adam7 passes itself from the full
    // rows.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodeRgbaPng(
    uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    // The simplified API needs a zeroed png_image with its version set.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This first call, with a null buffer, only measures the size, and the second writes into a
    // buffer of that size. The resize keeps just the bytes used, and a stride of 0 means packed
    // rows, so rgba must hold width * height * 4 bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

bool ReferenceDecode(const std::vector<uint8_t>& bytes, std::vector<uint32_t>& pixels,
    uint32_t& width, uint32_t& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader {&bytes, 0};
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, ReadFromVector);
    png_read_info(png, info);
    // These transforms turn any input into 8-bit RGBA. Palettes expand to RGB, tRNS becomes alpha,
    // 16-bit samples lose their low byte, low-depth grey widens, grey becomes RGB, and images
    // still without alpha get an opaque filler after the colour.
    png_set_palette_to_rgb(png);
    png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Interlace handling lets png_read_image return whole de-interlaced rows.
    png_set_interlace_handling(png);
    // After the update, width and height are final and every row is 4 bytes per pixel, matching
    // the buffer sized below.
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    rgba.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        rows.push_back(rgba.data() + size_t(y) * width * 4);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    pixels.resize(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Packed as alpha, red, green, blue from the high byte down, so (0x10, 0x20, 0x30, 0x40)
        // becomes 0x40102030.
        pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return true;
}

std::vector<PngKind> AllPngKinds()
{
    std::vector<PngKind> kinds;
    auto add = [&](const std::string& label, PngSpec spec) { kinds.push_back({label, spec}); };
    // Grey is tried at each depth PNG allows for it; odd widths make sub-byte rows end part-way
    // through a byte, as 13 one-bit samples fill 2 bytes with 3 padding bits.
    for (int depth : {1, 2, 4, 8, 16}) {
        const std::string d = std::to_string(depth);
        add("grey " + d, {13, 5, PNG_COLOR_TYPE_GRAY, depth});
        add("grey " + d + " with tRNS", {11, 6, PNG_COLOR_TYPE_GRAY, depth, 0, false, 0, 0, true});
    }
    // PNG allows RGB, grey with alpha and RGBA only at depths 8 and 16.
    for (int depth : {8, 16}) {
        const std::string d = std::to_string(depth);
        add("RGB " + d, {7, 5, PNG_COLOR_TYPE_RGB, depth});
        add("RGB " + d + " with tRNS", {5, 3, PNG_COLOR_TYPE_RGB, depth, 0, false, 0, 0, true});
        add("grey+alpha " + d, {9, 4, PNG_COLOR_TYPE_GRAY_ALPHA, depth});
        add("RGBA " + d, {6, 7, PNG_COLOR_TYPE_RGBA, depth});
    }
    for (int depth : {1, 2, 4, 8}) {
        const std::string d = std::to_string(depth);
        // Depths below 8 use every index the depth can hold (2, 4 or 16), while depth 8 uses 200
        // of its 256; the tRNS variant gives alpha to half of them, for example 8 at depth 4.
        const unsigned entries = depth == 8 ? 200 : 1u << depth;
        add("palette " + d, {10, 3, PNG_COLOR_TYPE_PALETTE, depth, 0, false, entries, 0});
        add("palette " + d + " with tRNS",
            {13, 4, PNG_COLOR_TYPE_PALETTE, depth, 0, false, entries, entries / 2});
    }
    return kinds;
}

// Each PngFault appears once, with the label to report it by.
const PngDamage kPngDamages[8] = {
    {"colour type 1", PngFault::kColourType1},
    {"colour type 9", PngFault::kColourType9},
    {"bit depth 3", PngFault::kBitDepth3},
    {"no IDAT chunk", PngFault::kNoImageData},
    {"bad IHDR checksum", PngFault::kHeaderChecksum},
    {"bad IDAT checksum", PngFault::kImageDataChecksum},
    {"zero width", PngFault::kZeroWidth},
    {"huge width", PngFault::kHugeWidth},
};

namespace {

struct Chunk {
    std::string type;
    std::vector<uint8_t> body;
    uint32_t crc;
};

// PNG stores its integers big-endian.
uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v)
{
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// As PNG defines it, the checksum covers the type and the body but not the length field.
uint32_t ChunkCrc(const Chunk& chunk)
{
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.type.data()), 4);
    return uint32_t(crc32(crc, chunk.body.data(), uInt(chunk.body.size())));
}

// Skips the 8-byte signature. Each chunk then takes 4 length bytes, 4 type bytes, its body and a
// 4-byte CRC, 12 bytes plus its length, and the loop stops once fewer than 12 bytes remain.
std::vector<Chunk> SplitChunks(const std::vector<uint8_t>& png)
{
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = Big32(&png[at]);
        Chunk c {std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8),
            std::vector<uint8_t>(png.begin() + long(at) + 8, png.begin() + long(at + 8 + length)),
            Big32(&png[at + 8 + length])};
        chunks.push_back(c);
        at += 12 + length;
    }
    return chunks;
}

} // namespace

std::vector<uint8_t> Damage(const std::vector<uint8_t>& png, PngFault fault)
{
    std::vector<Chunk> chunks = SplitChunks(png);
    // IHDR comes first in any valid PNG: width is at body bytes 0 to 3, height at 4 to 7, bit
    // depth at 8 and colour type at 9.
    Chunk& header = chunks.front();
    // Looked up before any change, and dereferenced only in the IDAT checksum case.
    auto firstData = std::find_if(
        chunks.begin(), chunks.end(), [](const Chunk& c) { return c.type == "IDAT"; });
    switch (fault) {
    case PngFault::kColourType1:
    case PngFault::kColourType9:
        header.body[9] = fault == PngFault::kColourType1 ? 1 : 9;
        // The checksum is recomputed, so only the named field is wrong.
        header.crc = ChunkCrc(header);
        break;
    case PngFault::kBitDepth3:
        header.body[8] = 3;
        header.crc = ChunkCrc(header);
        break;
    case PngFault::kNoImageData:
        // Every IDAT chunk goes, however many the encoder wrote.
        chunks.erase(std::remove_if(chunks.begin(), chunks.end(),
                         [](const Chunk& c) { return c.type == "IDAT"; }),
            chunks.end());
        break;
    case PngFault::kHeaderChecksum:
        // Flipping one bit leaves the body intact, so only the stored checksum disagrees.
        header.crc ^= 1;
        break;
    case PngFault::kImageDataChecksum:
        firstData->crc ^= 0x100;
        break;
    case PngFault::kZeroWidth:
    case PngFault::kHugeWidth:
        // The width becomes 0, or 0x7F000000 (2130706432) for kHugeWidth, with the top bit kept
        // clear.
        std::fill(header.body.begin(), header.body.begin() + 4, 0);
        header.body[0] = fault == PngFault::kHugeWidth ? 0x7F : 0;
        header.crc = ChunkCrc(header);
        break;
    }
    // The original signature is kept, and each chunk is rewritten with a length taken from its
    // body, changed or not.
    std::vector<uint8_t> out(png.begin(), png.begin() + 8);
    for (const Chunk& c : chunks) {
        PutBig32(out, uint32_t(c.body.size()));
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.body.begin(), c.body.end());
        PutBig32(out, c.crc);
    }
    return out;
}

} // namespace PngTest
