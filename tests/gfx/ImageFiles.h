#pragma once
// Small image files in the formats the 2-D texture loaders read.

#include <cstdint>
#include <vector>

namespace GfxTest {

// A PVR version-3 container of `pixelFormat` with `dataBytes` bytes of texel
// data (a pattern) after `metadataBytes` bytes of metadata.
std::vector<uint8_t> MakePvr(uint64_t pixelFormat, uint32_t width, uint32_t height,
    uint32_t mipCount, uint32_t dataBytes, uint32_t metadataBytes = 0);

// An uncompressed true-colour TGA (image type 2) with pixels in B, G, R(, A)
// order as stored; `pixels` is width x height x bytesPerPixel bytes.
std::vector<uint8_t> MakeTga(
    int width, int height, int bytesPerPixel, const std::vector<uint8_t>& pixels);

// A ".BIN" image file holding `images` images of width x height pixels; the
// pixel (x, y) of image i is the word i << 24 | y << 8 | x (little-endian).
std::vector<uint8_t> MakeBin(uint32_t width, uint32_t height, uint8_t pixelFormat, uint32_t images);

} // namespace GfxTest
