#pragma once
// PNG files made with libpng for the decoder tests, and libpng's own decoding
// of them as the reference.

#include <cstdint>
#include <vector>

namespace GfxTest {

struct PngSpec {
    uint32_t width = 4;
    uint32_t height = 4;
    int colourType = 2; // PNG_COLOR_TYPE_*
    int depth = 8;
    int filters = 0; // one PNG_FILTER_* value (forces that filter), 0 for libpng's choice
    bool interlaced = false;
    unsigned paletteSize = 0; // palette images: entries of the palette
    unsigned alphaEntries = 0; // palette images: tRNS entries (fewer than the palette)
};

// Samples follow a fixed pattern per description; palette indices stay below the palette size.
std::vector<uint8_t> EncodePng(const PngSpec& spec);

// An 8-bit RGBA PNG of the given pixels (rows top to bottom, R, G, B, A).
std::vector<uint8_t> EncodeRgbaPng(
    uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

// libpng's decoding as rows of A<<24|R<<16|G<<8|B words (16-bit samples
// keep their high byte). False when libpng refuses the data.
bool ReferenceDecode(const std::vector<uint8_t>& png, std::vector<uint32_t>& pixels,
    uint32_t& width, uint32_t& height);

} // namespace GfxTest
