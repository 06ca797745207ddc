/*
 * Parses a version-3 PVR container held in memory and uploads its images into a TXTexture.
 * TXPVRHeader::read decodes and range-checks the fixed header. layoutOf maps the pixel format to
 * an engine format and, for compressed formats, to a GL internal format that the current GL
 * renderer must support. levelSize gives the byte count of each image. PVRTLoadTextureFromPointer
 * runs every check and compares the total image size with the buffer before it calls init, so a
 * refused container leaves the texture untouched. It then walks the images level by level and face
 * by face, calling load or loadCompressed for each.
 */
#include "engine/txtexture/TXPVRTexture.h"

#include "core/trace/TracePoint.h"
#include "engine/txrender/TXGLRenderer.h"
#include "engine/txrender/TXRenderer.h"

#include <algorithm>

namespace tarnex {

namespace {

// GL names of the compressed formats (GL_IMG_texture_compression_pvrtc,
// GL_OES_compressed_ETC1_RGB8_texture).
constexpr unsigned kGLPVRTC4RGB = 0x8C00;
constexpr unsigned kGLPVRTC2RGB = 0x8C01;
constexpr unsigned kGLPVRTC4RGBA = 0x8C02;
constexpr unsigned kGLPVRTC2RGBA = 0x8C03;
constexpr unsigned kGLETC1 = 0x8D64;

// Assembles a little-endian word from four bytes whatever the host order: the bytes 01 00 00 00
// give 1.
uint32_t readU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
        | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A bytesPerPixel of 0 is what sends an image to loadCompressed instead of load.
struct Layout {
    TXTexture::TextureFormat format;
    TXTexture::PixelDataType dataType;
    uint32_t bytesPerPixel; // 0 for compressed images
    unsigned compressedFormat; // GL internal format of a compressed image
};

// PVRTC sizes are computed on dimensions raised to a minimum, so small levels still cost a full
// block. A 4 x 4 PVRTC4 level gives 8 * 8 * 4 / 8 = 32 bytes. An ETC1 level of 5 x 3 rounds up to
// 2 x 1 blocks, giving 16 bytes.
uint64_t compressedLevelSize(uint64_t format, uint32_t w, uint32_t h)
{
    switch (format) {
    case TXPVRHeader::kPVRTC2RGB:
    case TXPVRHeader::kPVRTC2RGBA:
        return static_cast<uint64_t>(std::max(w, 16u)) * std::max(h, 8u) * 2 / 8;
    case TXPVRHeader::kPVRTC4RGB:
    case TXPVRHeader::kPVRTC4RGBA:
        return static_cast<uint64_t>(std::max(w, 8u)) * std::max(h, 8u) * 4 / 8;
    default: // ETC1: 8 bytes per block of 4 x 4
        return static_cast<uint64_t>((w + 3) / 4) * ((h + 3) / 4) * 8;
    }
}

// Bytes of one face of a mipmap level.
uint64_t levelSize(const TXPVRHeader& header, const Layout& layout, uint32_t level)
{
    // Each level halves the size but never drops below 1. A width of 256 at level 9 shifts to 0
    // and is clamped to 1. Header checks keep the shift at 12 or less.
    const uint32_t w = std::max(header.width >> level, 1u);
    const uint32_t h = std::max(header.height >> level, 1u);
    return layout.bytesPerPixel != 0 ? static_cast<uint64_t>(w) * h * layout.bytesPerPixel
                                     : compressedLevelSize(header.pixelFormat, w, h);
}

// The layout of a pixel format, or false when it cannot be uploaded here.
bool layoutOf(uint64_t format, Layout& out)
{
    // Uncompressed formats are accepted without asking the renderer anything.
    switch (format) {
    case TXPVRHeader::kRGBA8888:
        out = {TXTexture::kFormatRGBA, TXTexture::kPixelUnsignedByte, 4, 0};
        return true;
    case TXPVRHeader::kRGB888:
        out = {TXTexture::kFormatRGB, TXTexture::kPixelUnsignedByte, 3, 0};
        return true;
    case TXPVRHeader::kRGB565:
        out = {TXTexture::kFormatRGB, TXTexture::kPixel565, 2, 0};
        return true;
    default:
        break;
    }
    // Compressed formats need the GL renderer; any other renderer yields null here, and the format
    // is refused.
    const auto* renderer = dynamic_cast<TXGLRenderer*>(TXRenderer::s_pInstance);
    // Formats 0 to 3 are the four PVRTC values, which also index the table below in the same
    // order.
    if (format <= TXPVRHeader::kPVRTC4RGBA && renderer != nullptr
        && renderer->hasPVRTCCompression()) {
        static const unsigned pvrtc[4] = {kGLPVRTC2RGB, kGLPVRTC2RGBA, kGLPVRTC4RGB, kGLPVRTC4RGBA};
        const bool alpha = format == TXPVRHeader::kPVRTC2RGBA || format == TXPVRHeader::kPVRTC4RGBA;
        out = {alpha ? TXTexture::kFormatRGBA : TXTexture::kFormatRGB,
            TXTexture::kPixelUnsignedByte, 0, pvrtc[format]};
        return true;
    }
    if (format == TXPVRHeader::kETC1 && renderer != nullptr
        && renderer->isExtensionSupported("GL_OES_compressed_ETC1_RGB8_texture")) {
        out = {TXTexture::kFormatRGB, TXTexture::kPixelUnsignedByte, 0, kGLETC1};
        return true;
    }
    return false;
}

// Image order of the container's cube faces in the texture's image types.
const TXTexture::TextureImageType kCubeFaces[6]
    = {TXTexture::kImageCubePosX, TXTexture::kImageCubeNegX, TXTexture::kImageCubePosY,
        TXTexture::kImageCubeNegY, TXTexture::kImageCubePosZ, TXTexture::kImageCubeNegZ};

} // namespace

// Fields sit at fixed offsets. The 64-bit pixel format is read low word first.
bool TXPVRHeader::read(const uint8_t* data, uint32_t size)
{
    if (data == nullptr || size < kSize)
        return false;
    version = readU32(data);
    flags = readU32(data + 4);
    pixelFormat = readU32(data + 8) | (static_cast<uint64_t>(readU32(data + 12)) << 32);
    colourSpace = readU32(data + 16);
    channelType = readU32(data + 20);
    height = readU32(data + 24);
    width = readU32(data + 28);
    depth = readU32(data + 32);
    surfaces = readU32(data + 36);
    faces = readU32(data + 40);
    mipLevels = readU32(data + 44);
    metadataSize = readU32(data + 48);
    // The 4096 limit also keeps width and height within the uint16_t fields of InitParam.
    const bool sizeOk = width >= 1 && height >= 1 && width <= 4096 && height <= 4096;
    const bool shapeOk = depth == 1 && surfaces == 1 && (faces == 1 || faces == 6);
    // Because size >= kSize was checked first, size - kSize cannot wrap, and the metadata must fit
    // after the header.
    return version == kVersion && sizeOk && shapeOk && mipLevels >= 1 && mipLevels <= 13
        && metadataSize <= size - kSize;
}

int PVRTLoadTextureFromPointer(const void* data, uint32_t size, TXTexture* texture,
    const TXTexture::TextureState& state, TXPVRHeader* headerOut)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    TXPVRHeader header;
    if (texture == nullptr || !header.read(bytes, size)) {
        QORV_TRACE_ERROR("Engine", "PVR texture refused: bad header");
        return 0;
    }
    if (headerOut != nullptr)
        *headerOut = header;
    Layout layout {};
    if (!layoutOf(header.pixelFormat, layout)) {
        QORV_TRACE_ERROR("Engine", "PVR texture refused: pixel format %llx cannot be uploaded",
            static_cast<unsigned long long>(header.pixelFormat));
        return 0;
    }
    // Cube maps are taken only when they are square, uncompressed and supported by the texture.
    const bool cube = header.faces == 6;
    if (cube
        && (!texture->isUsageSupported(TXRendererDefs::kUsageCubeMap)
            || header.width != header.height || layout.bytesPerPixel == 0)) {
        QORV_TRACE_ERROR("Engine",
            "PVR texture refused: cube map not square, compressed or "
            "not supported");
        return 0;
    }
    // Every image must lie inside the container before anything is uploaded.
    uint64_t needed = TXPVRHeader::kSize + header.metadataSize;
    // Summed in 64 bits so that thirteen levels of six faces cannot overflow. A 4 x 4 RGBA image
    // with 3 levels needs 64 + 16 + 4 = 84 bytes after the header and metadata.
    for (uint32_t level = 0; level < header.mipLevels; ++level)
        needed += levelSize(header, layout, level) * header.faces;
    if (needed > size) {
        QORV_TRACE_ERROR("Engine", "PVR texture refused: %u bytes, %llu needed", size,
            static_cast<unsigned long long>(needed));
        return 0;
    }

    TXTexture::InitParam param;
    param.usage = cube ? TXRendererDefs::kUsageCubeMap : TXRendererDefs::kUsage2D;
    param.format = layout.format;
    param.dataType = layout.dataType;
    param.width = static_cast<uint16_t>(header.width);
    param.height = static_cast<uint16_t>(header.height);
    // The count excludes the base level, so a single-level file gives 0.
    param.mipmapCount = static_cast<uint16_t>(header.mipLevels - 1);
    param.state = state;
    texture->init(param);
    // Bit 2 of the flags marks premultiplied alpha.
    texture->setPremultipliedAlpha((header.flags & TXPVRHeader::kFlagPremultiplied) != 0);

    // Images start right after the metadata, which is skipped unread.
    const uint8_t* at = bytes + TXPVRHeader::kSize + header.metadataSize;
    for (uint32_t level = 0; level < header.mipLevels; ++level) {
        const uint64_t image = levelSize(header, layout, level);
        for (uint32_t face = 0; face < header.faces; ++face) {
            const TXTexture::TextureImageType target
                = cube ? kCubeFaces[face] : TXTexture::kImage2D;
            // The upload methods take non-const pointers, although the data is only read.
            auto* pixels = const_cast<uint8_t*>(at);
            // Mipmaps are never generated because every level comes from the file.
            if (layout.bytesPerPixel != 0)
                texture->load(target, pixels, static_cast<int>(level), false);
            else
                texture->loadCompressed(target, static_cast<int>(layout.compressedFormat),
                    static_cast<int>(image), pixels, static_cast<int>(level));
            // Advancing once per face keeps the reading order equal to the container order: all
            // faces of a level, then the next level.
            at += image;
        }
    }
    return 1;
}

} // namespace tarnex
