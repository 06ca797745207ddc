// Textures joining the cache, and the columns and shelves that place areas
// in them.
#include "core/allocator/ICoreAllocator.h"
#include "text/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Qorv::Text {

namespace {

constexpr const char* kTextureRecordName = "QorvText::Cache::TextureStruct";
constexpr uint32_t kMinTextureSide = 64;

uint64_t Up4(uint64_t n)
{
    // Rounds up to a multiple of 4: 11 becomes 12 and 12 stays 12, so every area starts on these
    // steps.
    return (n + 3) & ~uint64_t(3);
}

// 0 takes the option's value; anything below 64 pixels becomes 64.
uint32_t TextureSide(uint32_t side, int option)
{
    if (side == 0) {
        side = option > 0 ? static_cast<uint32_t>(option) : 0;
    }
    return std::max(side, kMinTextureSide);
}

} // namespace

TextureInfo* GlyphCache::AddTextureInfo(TextureInfo* texture, bool filled, bool beyondLimit)
{
    // A texture that is already listed is returned as it is, without taking another reference.
    if (texture && IsListed(texture)) {
        return texture;
    }
    if (!beyondLimit && m_textures.size() >= m_maxTextures) {
        return nullptr;
    }
    if (!texture) {
        void* memory = m_pAllocator->Alloc(sizeof(TextureInfo), kTextureRecordName, 0);
        if (!memory) {
            return nullptr;
        }
        texture = new (memory) TextureInfo;
        texture->mpOwnerAllocator = m_pAllocator;
        // A record that was just made has no pixels worth keeping, so it is always laid out and
        // cleared.
        filled = false;
    }
    texture->AddRef();
    // A texture whose graphics object already exists keeps its size and format; only one without
    // it gets the defaults and is created.
    if (!texture->mTexture) {
        texture->mWidth = TextureSide(texture->mWidth, m_textureWidth);
        texture->mHeight = TextureSide(texture->mHeight, m_textureHeight);
        if (texture->mFormat == 0) {
            texture->mFormat = static_cast<uint32_t>(m_textureFormat);
        }
        texture->mTexture = CreateTexture(texture);
        if (!texture->mTexture) {
            // Drops the reference taken above, so a texture that failed to be created is not
            // listed.
            texture->Release();
            return nullptr;
        }
    }
    texture->mUScale = 1.0f / static_cast<float>(texture->mWidth);
    texture->mVScale = 1.0f / static_cast<float>(texture->mHeight);
    if (!filled) {
        LayOut(*texture);
        ClearTextureInternal(texture);
    }
    m_textures.push_back(texture);
    return texture;
}

void GlyphCache::LayOut(TextureInfo& texture) const
{
    texture.mClearCount = 1;
    texture.mColumnCount = static_cast<uint8_t>(m_columnCount);
    texture.mOpenForAllocation = true;
    texture.mShelfX = 0;
    texture.mShelfY = 0;
    texture.mShelfHeight = 0;
    for (int i = 0; i < m_columnCount; ++i) {
        // Widths are 8-bit per texture.
        const double scaled = std::trunc(static_cast<double>(m_columnWidths[i]) * m_columnScale);
        // Each width is the configured width times the column scale, truncated and held to 0..255:
        // 20 at scale 1.5 gives 30, and 200 at scale 2 gives 255.
        texture.mColumnWidths[i] = static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
        texture.mColumnFill[i] = 0;
        // Shelves start to the right of the columns: the default widths sum to 108, so at scale 1
        // the first shelf area starts at x 108.
        texture.mShelfX += texture.mColumnWidths[i];
    }
}

uint32_t GlyphCache::ColumnsWidth(const TextureInfo& texture) const
{
    uint32_t sum = 0;
    const int count = std::min<int>(texture.mColumnCount, TextureInfo::kMaxColumns);
    for (int i = 0; i < count; ++i) {
        sum += texture.mColumnWidths[i];
    }
    return sum;
}

bool GlyphCache::TryAllocateTextureArea(
    unsigned int width, unsigned int height, TextureInfo& texture, unsigned int& x, unsigned int& y)
{
    const uint64_t gap = static_cast<uint64_t>(m_gap);
    const int count = std::min<int>(texture.mColumnCount, TextureInfo::kMaxColumns);
    uint32_t left = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t& fill = texture.mColumnFill[i];
        // The first column from the left that is strictly wider than the area and has strictly
        // more free height than it takes the area. With the default widths, a 10 x 10 glyph goes
        // to column 2 (width 12) at x 12, and that column's fill moves to Up4(0 + 10 + 1) = 12.
        if (width < texture.mColumnWidths[i] && fill < texture.mHeight
            && texture.mHeight - fill > height) {
            x = left;
            y = fill;
            fill = static_cast<uint32_t>(Up4(uint64_t(fill) + height + gap));
            return true;
        }
        left += texture.mColumnWidths[i];
    }
    const uint32_t columns = left;
    // Fails when the columns leave no room on the right, the area is wider than that room, or the
    // area cannot fit below the current shelf's top.
    if (texture.mWidth <= columns || texture.mWidth - columns < width
        || uint64_t(texture.mShelfY) + height > texture.mHeight) {
        return false;
    }
    // A new shelf opens below the tallest area on the current shelf, rounded up to 4 after the
    // gap; the cap at height + 1 keeps the value in 32 bits and still marks the texture as full.
    if (uint64_t(texture.mShelfX) + width > texture.mWidth) {
        texture.mShelfX = columns;
        texture.mShelfY = static_cast<uint32_t>(
            std::min<uint64_t>(Up4(uint64_t(texture.mShelfY) + texture.mShelfHeight + gap),
                uint64_t(texture.mHeight) + 1));
        texture.mShelfHeight = 0;
        if (uint64_t(texture.mShelfY) + height > texture.mHeight) {
            return false;
        }
    }
    x = texture.mShelfX;
    y = texture.mShelfY;
    // After a 30-wide area at x 108 with gap 1, the next position is Up4(139) = 140.
    texture.mShelfX = static_cast<uint32_t>(
        std::min<uint64_t>(Up4(uint64_t(texture.mShelfX) + width + gap), texture.mWidth + 1ull));
    texture.mShelfHeight = std::max(texture.mShelfHeight, height);
    return true;
}

TextureInfo* GlyphCache::AllocateTextureArea(
    unsigned int width, unsigned int height, unsigned int& x, unsigned int& y)
{
    for (TextureInfo* texture : m_textures) {
        if (texture->mOpenForAllocation && TryAllocateTextureArea(width, height, *texture, x, y)) {
            return texture;
        }
    }
    // Adds at most one texture per request, because the recursion counter stops the nested call
    // from adding another.
    if (!m_bAutoAddTextures || m_textures.size() >= m_maxTextures || m_allocationRecursion != 0) {
        return nullptr;
    }
    if (!AddTextureInfo(nullptr, false, false)) {
        return nullptr;
    }
    ++m_allocationRecursion;
    TextureInfo* texture = AllocateTextureArea(width, height, x, y);
    --m_allocationRecursion;
    return texture;
}

bool GlyphCache::ClearTexture(TextureInfo* texture, int widthFactor, int heightFactor)
{
    if (!texture) {
        return false;
    }
    if (widthFactor != 1 || heightFactor != 1) {
        // Shrinking, and resizing a texture open for writing, are not supported.
        if (widthFactor < 1 || heightFactor < 1 || IsUpdating(texture)) {
            return false;
        }
        DestroyTexture(texture);
        // Size and stride grow by the factors; this texture's glyph records are forgotten below,
        // since their coordinates no longer match.
        texture->mWidth *= static_cast<uint32_t>(widthFactor);
        texture->mHeight *= static_cast<uint32_t>(heightFactor);
        texture->mUpdateStride *= static_cast<uint32_t>(widthFactor);
        texture->mTexture = CreateTexture(texture);
        texture->mUScale = 1.0f / static_cast<float>(texture->mWidth);
        texture->mVScale = 1.0f / static_cast<float>(texture->mHeight);
    }
    ClearTextureInternal(texture);
    ForgetGlyphs(texture);
    // Column widths are kept from the last layout; only the fills and the shelf position start
    // over, with the shelves again to the right of the columns.
    texture->mShelfX = ColumnsWidth(*texture);
    texture->mShelfY = 0;
    texture->mShelfHeight = 0;
    std::fill(std::begin(texture->mColumnFill), std::end(texture->mColumnFill), 0u);
    ++texture->mClearCount;
    return true;
}

void GlyphCache::ClearTextureInternal(TextureInfo* texture)
{
    // The image is cleared whenever the texture is open, whether this call opened it or it was
    // open already; only an update opened here is ended here.
    const bool began = BeginUpdate(texture);
    if (IsUpdating(texture)) {
        ClearTextureImage(
            texture->mpUpdateImage, texture->mHeight, texture->mUpdateStride, texture->mFormat);
    }
    if (began) {
        EndUpdate(texture);
    }
}

} // namespace Qorv::Text
