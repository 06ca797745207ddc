/*
 * Makes PNG files in memory with libpng and decodes them again as a reference. EncodePng builds
 * rows from a PngSpec with MakeRows, adds a palette when needed and writes through callbacks that
 * append to a vector. EncodeRgbaPng uses libpng's simplified API instead. ReferenceDecode reads
 * through a MemoryReader cursor and has libpng expand every format to 8-bit RGBA before packing
 * pixels into words. A libpng error jumps back to the setjmp point; there the structures are
 * destroyed and an empty vector or false is returned.
 */
#include "PngFiles.h"

#include <png.h>

#include <cstring>

namespace GfxTest {
namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    // The I/O pointer is the vector given to png_set_write_fn; each chunk libpng writes is
    // appended in order.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes straight into the vector, so there is nothing to flush.
void NoFlush(png_structp) { }

struct MemoryReader {
    const std::vector<uint8_t>* bytes;
    size_t offset;
};

void ReadFromVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // A read past the end raises a libpng error, which longjmps to ReferenceDecode's setjmp and
    // makes it return false.
    if (reader->offset + length > reader->bytes->size())
        png_error(png, "read past the end");
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
}

int Channels(int colourType)
{
    // Palette and grey images have one sample per pixel; MakeRows applies the bit depth
    // separately.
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
    // Bits per row, rounded up to bytes. A 5-pixel, 2-bit palette row is (5*1*2+7)/8 = 2 bytes; a
    // 3-pixel, 16-bit RGB row is (3*3*16+7)/8 = 18.
    const size_t rowBytes = (size_t(spec.width) * Channels(spec.colourType) * spec.depth + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(spec.height, std::vector<uint8_t>(rowBytes, 0));
    // The seed is reset on every call and carries across rows, so equal specs give equal bytes.
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < spec.height; ++y) {
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
            for (uint32_t x = 0; x < spec.width; ++x) {
                // Indices cycle with x and y and stay below paletteSize. Palette specs need a
                // non-zero paletteSize, since it is the modulus.
                const uint32_t index = (x * 3 + y * 5) % spec.paletteSize;
                const uint32_t bit = x * spec.depth;
                // Pixels are packed from the most significant bit. At depth 2, pixel x=1 starts at
                // bit 2 and is shifted left by 8-2-2 = 4.
                rows[y][bit / 8] |= uint8_t(index << (8 - spec.depth - bit % 8));
            }
            continue;
        }
        for (uint8_t& byte : rows[y]) {
            // Each step of this linear congruential generator gives bits 16 to 23 of its state as
            // the sample byte.
            seed = seed * 1103515245u + 12345u;
            byte = uint8_t(seed >> 16);
        }
    }
    return rows;
}

void WritePalette(png_structp png, png_infop info, const PngSpec& spec)
{
    // Entries follow fixed formulas of the index; entry 2 is (83, 221, 114). Alpha entry i is i *
    // 50, so entry 0 is fully transparent.
    std::vector<png_color> palette(spec.paletteSize);
    std::vector<png_byte> alpha(spec.alphaEntries);
    for (unsigned i = 0; i < spec.paletteSize; ++i)
        palette[i] = {png_byte(i * 40 + 3), png_byte(255 - i * 17), png_byte(i * 7 + 100)};
    for (unsigned i = 0; i < spec.alphaEntries; ++i)
        alpha[i] = png_byte(i * 50);
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!alpha.empty())
        png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
}

} // namespace

std::vector<uint8_t> EncodePng(const PngSpec& spec)
{
    std::vector<uint8_t> out;
    std::vector<std::vector<uint8_t>> rows = MakeRows(spec);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Any libpng error after this point lands here, and the caller gets an empty vector.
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
    // Zero leaves the filter choice to libpng; otherwise the given mask limits the filters.
    if (spec.filters != 0)
        png_set_filter(png, 0, spec.filters);
    // libpng needs this order: header info, then all rows, then the end. The row pointers point
    // into `rows`, which outlives the write.
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodeRgbaPng(
    uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call passes a null buffer to get the size needed. The second writes into a buffer
    // of that size, and the resize trims to the bytes actually written. A row stride of 0 tells
    // libpng the rows are packed at width * 4 bytes.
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
    // These transforms make every input decode as 8-bit RGBA. Palette and tRNS expand to colour
    // and alpha, 16-bit samples keep their high byte, grey becomes RGB, and an opaque alpha is
    // added where none exists.
    png_set_palette_to_rgb(png);
    png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Makes png_read_image merge the Adam7 passes into whole rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Width and height are read after png_read_update_info, and each row pointer is width * 4
    // bytes past the one before.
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
        // Bytes R, G, B, A become A<<24|R<<16|G<<8|B, so opaque red (255, 0, 0, 255) gives
        // 0xFFFF0000.
        pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return true;
}

} // namespace GfxTest
