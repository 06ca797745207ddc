/*
 * Builds a PNG in memory from a PngSpec. libpng writes the header, the optional palette and
 * transparency, then one row per slice of spec.pixels. Every block it emits is appended to the
 * returned vector through a custom write callback.
 */
#pragma once
// Encodes small PNG images in memory with libpng, for the importer tests.

#include <png.h>

#include <cstdint>
#include <vector>

struct PngSpec {
    int width = 1;
    int height = 1;
    // colourType and bitDepth go straight into the header, so they must agree with how pixels is
    // packed.
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    std::vector<uint8_t> pixels; // rows top to bottom, packed as the format stores them
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;
};

inline std::vector<uint8_t> EncodePng(const PngSpec& spec)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The captureless lambda converts to libpng's plain function pointer. The io pointer is &out,
    // so each chunk libpng emits lands at the end of the vector. Memory needs no flush function.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* buffer = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            buffer->insert(buffer->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    if (!spec.transparency.empty()) {
        png_set_tRNS(png, info, spec.transparency.data(),
            static_cast<int>(spec.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    // Row length comes from the pixel count, e.g. 6 bytes over 1 row for a 2 x 1 RGB image, so
    // pixels must hold height rows of equal size.
    const size_t rowBytes = spec.pixels.size() / static_cast<size_t>(spec.height);
    for (int y = 0; y < spec.height; ++y) {
        png_write_row(png, spec.pixels.data() + static_cast<size_t>(y) * rowBytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
