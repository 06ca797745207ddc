/*
 * Sizing and in-place row reversal for FrameImage.
 */
#include "platform/gl/FrameImage.h"

#include <algorithm>
#include <limits>

namespace Platform::Gl {

bool FrameImage::Allocate(unsigned newWidth, unsigned newHeight)
{
    pixels.clear();
    width = height = 0;
    const size_t maxPixels = std::numeric_limits<size_t>::max() / 4;
    // Checks that width * height * 4 fits in size_t before multiplying. A zero width skips the
    // check and gives an empty picture.
    if (newWidth != 0 && size_t(newHeight) > maxPixels / newWidth)
        return false;
    pixels.assign(size_t(newWidth) * newHeight * 4, 0);
    width = newWidth;
    height = newHeight;
    return true;
}

void FrameImage::FlipRows()
{
    const size_t rowBytes = RowBytes();
    // top and bottom close in from both ends. For 5 rows it swaps 0 with 4 and 1 with 3, leaving
    // row 2 alone.
    for (unsigned top = 0, bottom = height; top + 1 < bottom; ++top) {
        --bottom;
        std::swap_ranges(pixels.begin() + top * rowBytes, pixels.begin() + (top + 1) * rowBytes,
            pixels.begin() + bottom * rowBytes);
    }
}

} // namespace Platform::Gl
