#pragma once
// A texture of a bitmap font: a glyph-cache texture that the cache never
// places glyphs in, with the image file named on the font's texture line.
// Its image memory (the TextureInfo buffer, 4 bytes a pixel, rows of width
// pixels from the top) is filled by whoever creates the texture.

#include "text/TextStlAllocator.h"
#include "text/TextureInfo.h"

#include <cstdint>
#include <string>

namespace Qorv::Text {

struct BmpTextureInfo : TextureInfo {
    using FileName
        = std::basic_string<char16_t, std::char_traits<char16_t>, TextStlAllocator<char16_t>>;

    // The record's owner allocator, which frees it at the last Release.
    explicit BmpTextureInfo(Allocator::ICoreAllocator* allocator);

    FileName mFileName;
    uint32_t mNumber = 0; // the first number of the texture line
};

} // namespace Qorv::Text
