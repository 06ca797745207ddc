#pragma once
// The description of a 2-D framework texture's image, as the loaders fill it.

#include <cstdint>

namespace Lumora {

class ImageData {
public:
    ImageData() = default;
    virtual ~ImageData();
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // Frees the pixel buffer (array delete) and forgets it.
    void FreePixels();

    uint32_t width = 0; // texels as uploaded (PNG and ".BIN": padded to powers of two)
    uint32_t height = 0;
    uint32_t bitsPerTexel = 32;
    uint32_t mipLevelsMinusOne = 0;
    uint32_t imageWidth = 0; // the picture's own size (PNG only)
    uint32_t imageHeight = 0;
    uint32_t pixelFormat = 0; // index of the uncompressed and compressed formats (TGA, ".BIN")
    uint8_t compressed = 0;
    uint8_t* pixels = nullptr; // owned; kept only on request
};

} // namespace Lumora
