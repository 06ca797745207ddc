#pragma once
// Reads a PVR texture container (version 3) from memory into an engine
// texture: uncompressed RGBA 8888, RGB 888 and RGB 565 images with their mip
// levels, 2-D or cube maps. Compressed images are uploaded only when GL
// announces their format (PVRTC, ETC1); other formats are refused.
//
// Header (52 bytes, little-endian): version 0x03525650, flags (2 =
// premultiplied alpha), pixel format (u64: channel letters in the low word,
// bits per channel in the high word; a high word of 0 names a compressed
// format), colour space, channel type, height, width, depth, surfaces,
// faces, mip levels, metadata size; then the metadata; then the images,
// level by level, face by face (+X, -X, +Y, -Y, +Z, -Z).

#include "engine/txtexture/TXTexture.h"

#include <cstdint>

namespace tarnex {

struct TXPVRHeader {
    static constexpr uint32_t kVersion = 0x03525650u;
    static constexpr uint32_t kSize = 52;
    static constexpr uint32_t kFlagPremultiplied = 2;

    uint32_t version = 0;
    uint32_t flags = 0;
    uint64_t pixelFormat = 0;
    uint32_t colourSpace = 0;
    uint32_t channelType = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t depth = 0;
    uint32_t surfaces = 0;
    uint32_t faces = 0;
    uint32_t mipLevels = 0;
    uint32_t metadataSize = 0;

    // Pixel formats this system writes and reads uncompressed.
    static constexpr uint64_t kRGBA8888 = 0x0808080861626772ull; // 'r','g','b','a' 8,8,8,8
    static constexpr uint64_t kRGB888 = 0x0008080800626772ull;
    static constexpr uint64_t kRGB565 = 0x0005060500626772ull;
    // Compressed formats.
    static constexpr uint64_t kPVRTC2RGB = 0;
    static constexpr uint64_t kPVRTC2RGBA = 1;
    static constexpr uint64_t kPVRTC4RGB = 2;
    static constexpr uint64_t kPVRTC4RGBA = 3;
    static constexpr uint64_t kETC1 = 6;

    // Reads and checks the header; false for anything but a 2-D or cube
    // texture of one surface and depth 1 within the GL size limits.
    bool read(const uint8_t* data, uint32_t size);
};

// Fills `texture` from the container at `data` (size bytes) with the given
// sampler settings. Returns non-zero on success; 0 (logged, nothing
// uploaded) for a damaged or truncated container or an unsupported format.
// `header`, when given, receives the container's header.
int PVRTLoadTextureFromPointer(const void* data, uint32_t size, TXTexture* texture,
    const TXTexture::TextureState& state, TXPVRHeader* header);

} // namespace tarnex
