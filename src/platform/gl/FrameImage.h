#pragma once
// An 8-bit RGBA picture with rows from top to bottom, as frames are read back
// from GL and as PNG files store them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Gl {

struct FrameImage {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes, row 0 at the top

    bool IsEmpty() const { return width == 0 || height == 0; }
    size_t RowBytes() const { return size_t(width) * 4; }
    const uint8_t* Pixel(unsigned x, unsigned y) const { return &pixels[y * RowBytes() + x * 4]; }
    uint8_t* Pixel(unsigned x, unsigned y) { return &pixels[y * RowBytes() + x * 4]; }

    // Sizes the picture and fills it with zeros; false (and empty) when the
    // byte count would not fit in memory addresses.
    bool Allocate(unsigned newWidth, unsigned newHeight);
    // Reverses the row order in place (GL reads rows from the bottom up).
    void FlipRows();
};

} // namespace Platform::Gl
