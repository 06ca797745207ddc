// Compressed textures in the PVR container, version 3: a 52-byte header
// (pixel format at 8, height at 24, width at 28, mip-map count at 44,
// metadata size at 48) and the texel data after the metadata. Only the top
// level is uploaded, straight from the file.

#include "core/trace/TracePoint.h"
#include "gfx/gles/IOpenGLES20.h"
#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/ImageFileReading.h"
#include "gfx/lumora/ImageLoaders.h"

#include <algorithm>
#include <cstdio>

namespace Lumora {
namespace {

constexpr uint32_t kHeaderSize = 52;

struct PvrFormat {
    GLenum format = 0;
    uint32_t bitsPerTexel = 0;
};

PvrFormat FormatOf(uint64_t pixelFormat)
{
    switch (pixelFormat) {
    case 11:
        std::printf("Trying to load dxt\n");
        return {0x83F3, 8}; // DXT5
    case 6:
        return {0x8D64, 4}; // ETC1
    case 3:
        return {0x8C02, 4}; // PVRTC 4 bpp RGBA
    default:
        return {};
    }
}

// Bytes of the top level: block formats round up to whole 4x4 blocks, and
// PVRTC 4 bpp images are at least 8x8 texels.
uint64_t CompressedSize(GLenum format, uint32_t width, uint32_t height)
{
    const uint64_t blocks = uint64_t((width + 3) / 4) * ((height + 3) / 4);
    switch (format) {
    case 0x83F3:
        return blocks * 16;
    case 0x8D64:
        return blocks * 8;
    case 0x8C02:
        return uint64_t(std::max(width, 8u)) * std::max(height, 8u) / 2;
    default:
        return 0;
    }
}

} // namespace

bool PvrLoader(const char* folder, const char* name, ImageData* image, unsigned& glName,
    Qorv::Graphics::IOpenGLES20* gl)
{
    std::vector<uint8_t> file;
    if (!ReadImageFile(folder, name, file))
        return false;
    if (file.size() < kHeaderSize) {
        QORV_TRACE_ERROR("Gfx", "texture %s refused: the PVR header is cut short", name);
        return false;
    }
    const uint8_t* h = file.data();
    const uint64_t pixelFormat = LittleEndian32At(h + 8) | uint64_t(LittleEndian32At(h + 12)) << 32;
    const uint32_t height = std::max(LittleEndian32At(h + 24), 1u);
    const uint32_t width = std::max(LittleEndian32At(h + 28), 1u);
    const uint32_t mipCount = LittleEndian32At(h + 44);
    const uint64_t dataStart = uint64_t(kHeaderSize) + LittleEndian32At(h + 48);
    const PvrFormat format = FormatOf(pixelFormat);
    const uint64_t dataSize = CompressedSize(format.format, width, height);
    if (dataStart > file.size() || dataSize > file.size() - dataStart || width > kMaxImageSide
        || height > kMaxImageSide) {
        QORV_TRACE_ERROR("Gfx", "texture %s refused: the PVR data does not fit the file", name);
        return false;
    }
    gl->glGetError();
    gl->glGenTextures(1, &glName);
    gl->glBindTexture(GL_TEXTURE_2D, glName);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // An unknown pixel format gives a texture without an image that still loads.
    if (format.format != 0)
        gl->glCompressedTexImage2D(GL_TEXTURE_2D, 0, format.format, GLsizei(width), GLsizei(height),
            0, GLsizei(dataSize), h + dataStart);
    gl->glGetError();
    image->width = width;
    image->height = height;
    image->bitsPerTexel = 32;
    image->mipLevelsMinusOne = mipCount - 1;
    image->compressed = format.format != 0;
    return true;
}

} // namespace Lumora
