/*
 * Keeps each texture's image as a byte vector in a map keyed by a handle from a counter that
 * starts at 1, so a handle of 0 can only mean failure. CreateTexture sizes the image as rows times
 * Stride and fills it with 0xCD. If the texture has an image stream, it also reads width×height×4
 * bytes into the texture's buffer. BeginUpdate lends a pointer into the image along with its
 * stride, and EndUpdate takes it back. The public counters and mFailCreate let tests observe and
 * force these calls.
 */
#include "text/CpuGlyphCache.h"

#include "files/io/IStream.h"

namespace TextTest {

using namespace Qorv::Text;

CpuGlyphCache::CpuGlyphCache(Qorv::Allocator::ICoreAllocator* allocator)
    : GlyphCache(allocator)
{
}

CpuGlyphCache::~CpuGlyphCache()
{
    // Called from this destructor, so virtual hooks reached during teardown still dispatch to this
    // class and its map still exists.
    TearDown();
}

uint32_t CpuGlyphCache::Stride(uint32_t format, uint32_t width)
{
    switch (format) {
    case kTextureFormatDXT3:
        // DXT3 packs 4×4 pixel blocks of 16 bytes each: a width of 10 gives (13 / 4) = 3 blocks,
        // or 48 bytes per block row.
        return (width + 3) / 4 * 16;
    case kTextureFormatA8:
        return width;
    default:
        return width * 4;
    }
}

uintptr_t CpuGlyphCache::CreateTexture(TextureInfo* texture)
{
    if (mFailCreate) {
        return 0;
    }
    // DXT3 counts block rows: a height of 10 gives 3 rows. Other formats count pixel rows.
    const uint32_t rows
        = texture->mFormat == kTextureFormatDXT3 ? (texture->mHeight + 3) / 4 : texture->mHeight;
    const uintptr_t handle = m_nextHandle++;
    m_images[handle].assign(size_t(rows) * Stride(texture->mFormat, texture->mWidth), 0xCD);
    if (texture->mpImageStream) {
        texture->mBuffer.assign(size_t(texture->mWidth) * texture->mHeight * 4, 0);
        texture->mpImageStream->Read(
            texture->mBuffer.data(), static_cast<uint32_t>(texture->mBuffer.size()));
    }
    ++mCreated;
    return handle;
}

bool CpuGlyphCache::DestroyTexture(TextureInfo* texture)
{
    m_images.erase(texture->mTexture);
    ++mDestroyed;
    return true;
}

bool CpuGlyphCache::BeginUpdate(TextureInfo* texture)
{
    // A null texture looks up handle 0, which no image ever has, so the check below rejects it
    // without dereferencing.
    auto image = m_images.find(texture ? texture->mTexture : 0);
    // A second BeginUpdate without EndUpdate fails, as does one for a handle this cache did not
    // create or has already destroyed.
    if (!texture || texture->mpUpdateImage || image == m_images.end()) {
        return false;
    }
    // The pointer stays valid only while the vector is not resized or erased. DestroyTexture or
    // Image on an unknown handle may change the map, but not this vector.
    texture->mpUpdateImage = image->second.data();
    texture->mUpdateStride = Stride(texture->mFormat, texture->mWidth);
    return true;
}

bool CpuGlyphCache::EndUpdate(TextureInfo* texture)
{
    if (!texture || !texture->mpUpdateImage) {
        return false;
    }
    texture->mpUpdateImage = nullptr;
    ++mUpdatesEnded;
    return true;
}

std::vector<uint8_t>& CpuGlyphCache::Image(const TextureInfo* texture)
{
    // operator[] inserts an empty image for a handle it does not know, so the result is never
    // null.
    return m_images[texture->mTexture];
}

} // namespace TextTest
