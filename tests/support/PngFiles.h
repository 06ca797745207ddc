#pragma once
// PNG files made with libpng for the readers' tests: every colour type at
// each of its depths, with and without transparency chunks, and damaged
// copies; libpng's own decoding of them is the reference.

#include <cstdint>
#include <string>
#include <vector>

namespace PngTest {

struct PngSpec {
    uint32_t width = 4;
    uint32_t height = 4;
    int colourType = 2; // PNG_COLOR_TYPE_*
    int depth = 8;
    int filters = 0; // one PNG_FILTER_* value (forces that filter), 0 for libpng's choice
    bool interlaced = false;
    unsigned paletteSize = 0; // palette images: entries of the palette
    unsigned alphaEntries = 0; // palette images: tRNS entries (fewer than the palette)
    bool keyColour = false; // grey and RGB images: a tRNS colour, that of the first pixel
};

// Samples follow a fixed pattern per description; palette indices stay below the palette size.
std::vector<uint8_t> EncodePng(const PngSpec& spec);

// An 8-bit RGBA PNG of the given pixels (rows top to bottom, R, G, B, A).
std::vector<uint8_t> EncodeRgbaPng(
    uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

// libpng's decoding as rows of A<<24|R<<16|G<<8|B words (16-bit samples
// keep their high byte, grey below 8 bits is scaled to 8, a tRNS colour is
// transparent). False when libpng refuses the data.
bool ReferenceDecode(const std::vector<uint8_t>& png, std::vector<uint32_t>& pixels,
    uint32_t& width, uint32_t& height);

struct PngKind {
    std::string label;
    PngSpec spec;
};

// Each colour type at each depth it allows, odd sizes so that low-depth rows
// end inside a byte, and tRNS chunks on grey, RGB and palette images.
std::vector<PngKind> AllPngKinds();

// Damage that every reader must refuse.
enum class PngFault {
    kColourType1,
    kColourType9,
    kBitDepth3,
    kNoImageData,
    kHeaderChecksum,
    kImageDataChecksum,
    kZeroWidth,
    kHugeWidth, // 0x7F000000 pixels
};

struct PngDamage {
    const char* label;
    PngFault fault;
};

extern const PngDamage kPngDamages[8];

// A copy of a valid PNG with one fault; fields changed in a chunk keep its
// checksum right, so that the fault is the only one.
std::vector<uint8_t> Damage(const std::vector<uint8_t>& png, PngFault fault);

} // namespace PngTest
