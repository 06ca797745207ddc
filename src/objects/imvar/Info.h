#pragma once
// One frame's description as an importer reports it (allocated with galloc,
// zero-filled; freed with Reader::FreeGInfo).

#include <cstdint>

namespace Qorv::Imvar {

// The three-character format tag of an importer, as a number.
constexpr uint32_t MakeTag(char a, char b, char c)
{
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 8
        | static_cast<uint32_t>(c) << 16;
}

constexpr uint32_t kLibraryVersion = 345;
constexpr int kMaxTextChunks = 8;

struct TextChunk {
    char key[80]; // terminated
    char text[1024]; // terminated; a longer text is cut
};

struct Info {
    uint32_t tag;
    uint32_t size; // sizeof(Info)
    uint32_t version; // kLibraryVersion
    uint32_t frame;
    uint32_t width;
    uint32_t height;
    // Delivered: 8 for grey and palette images, 32 for the others.
    uint32_t bitsPerPixel;
    // Stored in the file: bit depth x channels.
    uint32_t fileBitsPerPixel;
    uint32_t paletteCount;
    uint8_t palette[256][4]; // blue, green, red, alpha
    uint32_t hundred; // always 100
    uint32_t imageSize; // width x height x bitsPerPixel / 8
    uint32_t alphaBits;
    uint32_t redBits;
    uint32_t greenBits;
    uint32_t blueBits;
    uint32_t textCount;
    TextChunk texts[kMaxTextChunks];
    float dotsPerInch; // horizontal
    uint32_t colourModel; // 1 grey and palette, 9 the others
};

} // namespace Qorv::Imvar
