#pragma once
// Writes uncompressed PVR (version 3) texture containers: RGBA 8888, RGB 888
// or RGB 565, one or six faces (+X, -X, +Y, -Y, +Z, -Z), optionally with all
// mip levels down to 1 x 1 made by averaging 2 x 2 blocks.

#include "PngImage.h"

#include <cstdint>
#include <string>
#include <vector>

enum class PvrFormat { kRGBA8888, kRGB888, kRGB565 };

struct PvrOptions {
    PvrFormat format = PvrFormat::kRGBA8888;
    bool mipmaps = false;
    bool premultiplied = false;
};

// The next smaller level: each pixel the average of a 2 x 2 block (edges of
// odd sizes repeat their last row or column).
RgbaImage HalveImage(const RgbaImage& image);

// The whole container; the faces must share one size (square for six).
std::vector<uint8_t> BuildPvr(const std::vector<RgbaImage>& faces, const PvrOptions& options);
