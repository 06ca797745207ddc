/*
 * Describes each texture format for GL uploads and computes byte sizes. TextureFormatOf looks a
 * format up in a fixed table, LevelSize gives the bytes of one mip level, and GetTextureSize sums
 * LevelSize over halving levels.
 */
#include "gfx/driver/TextureFormats.h"

#include <GLES2/gl2.h>
#include <algorithm>

namespace Qorv::GraphicsDriver {

TextureFormatInfo TextureFormatOf(TextureFormat format)
{
    // Indexed by format; entries 1 to 3 are empty, and their internal format of 0 marks them as
    // having no upload.
    static const TextureFormatInfo kFormats[kTextureFormatCount] = {
        {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, false},
        {},
        {},
        {},
        {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false},
        {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, false},
        {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, false},
        {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false},
        {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false},
        {0x8C00, 0, 0, true},
        {0x8C01, 0, 0, true},
        {0x8C02, 0, 0, true},
        {0x8C03, 0, 0, true},
        {0x83F0, 0, 0, true},
        {0x83F1, 0, 0, true},
        {0x83F2, 0, 0, true},
        {0x83F3, 0, 0, true},
        {0x8C92, 0, 0, true},
        {0x8C93, 0, 0, true},
        {0x87EE, 0, 0, true},
    };
    const int index = int(format);
    // Out-of-range values get the same empty record as formats 1 to 3.
    return index >= 0 && index < kTextureFormatCount ? kFormats[index] : TextureFormatInfo {};
}

// PVRTC images are at least 8x8 (4 bpp) or 16x8 (2 bpp) texels; the block
// formats round up to whole 4x4 blocks.
unsigned int LevelSize(TextureFormat format, int width, int height)
{
    // Negative sizes count as 0; `blocks` rounds each side up to whole 4x4 blocks, so 5x3 is 2x1
    // blocks, 16 bytes in an 8-byte-block format.
    const unsigned w = unsigned(std::max(width, 0)), h = unsigned(std::max(height, 0));
    const unsigned blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (int(format)) {
    case 0:
        return w * h;
    case 4:
    case 5:
    case 6:
        return 2 * w * h;
    case 7:
    case 8:
        return 4 * w * h;
    case 9:
    case 11:
        // Each side is raised to the minimum first: a 4x4 image at 4 bpp is counted as 8x8, 32
        // bytes.
        return std::max(w, 8u) * std::max(h, 8u) * 4 / 8;
    case 10:
    case 12:
        return std::max(w, 16u) * std::max(h, 8u) * 2 / 8;
    case 13:
    case 14:
    case 17:
        return 8 * blocks;
    case 15:
    case 16:
    case 18:
    case 19:
        return 16 * blocks;
    default:
        return 0;
    }
}

unsigned int GetTextureSize(TextureFormat format, int width, int height, int levels, bool cubeMap)
{
    unsigned int total = 0;
    // At least one level even when `levels` is 0 or negative; format 7 at 4x2 for 3 levels adds
    // 32, 8 and 4 bytes, 44 in all, or 264 for a cube map.
    for (int level = 0; level < std::max(levels, 1); ++level) {
        total += LevelSize(format, width, height);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return cubeMap ? total * 6 : total;
}

} // namespace Qorv::GraphicsDriver
