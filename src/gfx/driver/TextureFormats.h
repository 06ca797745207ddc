#pragma once
// The GL formats of the driver's texture formats.

#include "gfx/driver/GraphicsDriver.h"

namespace Qorv::GraphicsDriver {

struct TextureFormatInfo {
    unsigned internalFormat = 0; // 0: no upload
    unsigned uploadFormat = 0;
    unsigned type = 0; // 0 for compressed formats
    bool compressed = false;
};

// Format 1 to 3 and unknown values give a format without upload.
TextureFormatInfo TextureFormatOf(TextureFormat format);
// Bytes of one level of `width` x `height`.
unsigned int LevelSize(TextureFormat format, int width, int height);

} // namespace Qorv::GraphicsDriver
