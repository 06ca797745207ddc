#pragma once
// A texture of the glyph cache: its handle and size, the update image while
// it is being written, and the column and shelf layout that places glyphs in
// it. Reference counted with plain integers; the last Release destroys the
// record through its owner allocator (none: the record is never freed by
// Release). Texture formats name the pixel layout of texture images and of
// glyph bitmaps alike.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qorv::Allocator {
class ICoreAllocator;
}
namespace Qorv::IO {
class IStream;
}

namespace Qorv::Text {

enum TextureFormat : uint32_t {
    kTextureFormatNone = 0, // no pixels (polygon glyphs)
    kTextureFormatMono = 1, // 1 bit a pixel, rows start on a byte, most significant bit first
    kTextureFormatDXT3 = 3, // 4 x 4 blocks of 16 bytes: explicit alpha, then a DXT colour block
    kTextureFormatA8 = 8, // 8-bit coverage
    kTextureFormatARGB = 32, // the 32-bit word 0xAARRGGBB (bytes B, G, R, A)
    kTextureFormatRGBA = 33, // the 32-bit word 0xRRGGBBAA (bytes A, B, G, R)
    kTextureFormatBytesRGBA = 34, // bytes R, G, B, A (GL RGBA)
};

struct TextureInfo {
    static constexpr int kMaxColumns = 32;

    TextureInfo() = default;
    virtual ~TextureInfo() = default;
    TextureInfo(const TextureInfo&) = delete;
    TextureInfo& operator=(const TextureInfo&) = delete;

    virtual int AddRef();
    // Count 2 or more: subtracts 1 and returns it. Otherwise, with an owner
    // allocator, destroys and frees the record; returns 0.
    virtual int Release();

    uintptr_t mTexture = 0; // made by CreateTexture; 0: none yet
    uint8_t* mpUpdateImage = nullptr; // set between BeginUpdate and EndUpdate
    uint32_t mUpdateStride = 0; // bytes from one row (DXT3: block row) to the next
    float mUScale = 0; // 1 / width
    float mVScale = 0; // 1 / height
    uint32_t mFormat = 0; // TextureFormat
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mClearCount = 0; // 1 once laid out; +1 per ClearTexture
    uint32_t mColumnFill[kMaxColumns] = {}; // first free row per column
    uint32_t mShelfX = 0;
    uint32_t mShelfY = 0;
    uint32_t mShelfHeight = 0;
    uint8_t mColumnCount = 0;
    uint8_t mColumnWidths[kMaxColumns] = {};
    bool mOpenForAllocation = true; // the cache may place glyphs here
    IO::IStream* mpImageStream = nullptr; // only during a bitmap font's CreateTexture
    int mRefCount = 0;
    Allocator::ICoreAllocator* mpOwnerAllocator = nullptr;
    std::vector<uint8_t> mBuffer; // image memory of a bitmap-font texture
};

// Where one glyph lies: its texture and its area in texture coordinates.
struct GlyphTextureInfo {
    TextureInfo* mpTextureInfo = nullptr;
    float mX1 = 0; // left u
    float mY1 = 0; // top v
    float mX2 = 0; // right u
    float mY2 = 0; // bottom v
};

} // namespace Qorv::Text
