/*
 * Maps each glyph of a font at a scale to the texture and the 0..1 area that hold it, and runs the
 * steps that place a new glyph. AddGlyphTexture asks AllocateTextureArea for room and opens the
 * texture through the subclass's BeginUpdate unless it is already open. It then converts the
 * bitmap into the update image and records the area in the glyph map. Init and Shutdown are
 * counted: only the first Init adds textures, and only the Shutdown that brings the count to zero
 * forgets the glyphs and destroys the textures.
 */
#include "text/GlyphCache.h"

#include "text/TextLibrary.h"

#include <algorithm>
#include <bit>

namespace Qorv::Text {

namespace {

constexpr const char* kGlyphMapName = "QorvText::Cache::GlyphMap";
constexpr size_t kInPlaceTextures = 4;
// 16.16 fixed point: kOptionColumnScale values are the scale times this, so 1.5 travels as 98304.
constexpr int kScaleOne = 65536;

} // namespace

GlyphCache::GlyphCache(Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator ? allocator : GetLibraryAllocator())
    , m_glyphMap(1, GlyphInfoHash(), std::equal_to<GlyphInfo>(),
          GlyphMap::allocator_type(m_pAllocator, kGlyphMapName))
{
    m_textures.reserve(kInPlaceTextures);
}

// A subclass has torn down already (TearDown) unless it forgot: its texture
// operations are gone by now, so what is left is only released.
GlyphCache::~GlyphCache()
{
    m_glyphMap.clear();
    for (TextureInfo* texture : m_textures) {
        texture->Release();
    }
}

void GlyphCache::TearDown()
{
    // Forcing the count to 1 makes the following Shutdown reach zero and run its full teardown,
    // however many Init calls are outstanding.
    m_initCount = 1;
    Shutdown();
}

// The key's scales and glyph mix in the low bits, the whole font pointer
// (rotated, so no bit of a 64-bit address is lost) in the rest.
size_t GlyphCache::GlyphInfoHash::operator()(const GlyphInfo& key) const
{
    // Scales are widened through uint16_t; at the default 64 x 64, glyph 10 gives 40960, which the
    // shift by 8 turns into 160.
    const uint64_t product = uint64_t(key.mGlyphId) * uint16_t(key.mXScale) * uint16_t(key.mYScale);
    const uint64_t font = reinterpret_cast<uintptr_t>(key.mpFont);
    return static_cast<size_t>((product >> 8) + std::rotl(font, 16));
}

GlyphCache::GlyphInfo GlyphCache::MakeKey(
    const Font* font, uint16_t glyphId, float xScale, float yScale)
{
    GlyphInfo key;
    key.mpFont = font;
    key.mGlyphId = glyphId;
    // Truncation quantizes scales to 1/64: 1.0 and 1.01 both become 64, so they share one cached
    // glyph.
    key.mXScale = static_cast<int16_t>(static_cast<int>(xScale * 64.0f));
    key.mYScale = static_cast<int16_t>(static_cast<int>(yScale * 64.0f));
    return key;
}

void GlyphCache::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    m_pAllocator = allocator ? allocator : GetLibraryAllocator();
    // Builds a copy of the map that uses the new allocator, keeping every entry and the bucket
    // count, and then moves it over the old one.
    GlyphMap moved(m_glyphMap.begin(), m_glyphMap.end(), m_glyphMap.bucket_count(), GlyphInfoHash(),
        std::equal_to<GlyphInfo>(), GlyphMap::allocator_type(m_pAllocator, kGlyphMapName));
    m_glyphMap = std::move(moved);
}

int GlyphCache::Init(unsigned int maxTextures, unsigned int initialTextures)
{
    // Post-increment: only the call that finds the count at 0 sets the maximum and adds textures;
    // later calls just count.
    if (m_initCount++ == 0) {
        m_maxTextures = maxTextures;
        for (unsigned int i = 0; i < initialTextures; ++i) {
            // Once the maximum is reached, AddTextureInfo returns null, so any further initial
            // textures are quietly not added.
            AddTextureInfo(nullptr, false, false);
        }
    }
    return m_initCount;
}

int GlyphCache::Shutdown()
{
    // A Shutdown without a matching Init leaves the count at 0 instead of taking it negative.
    if (m_initCount < 1) {
        return 0;
    }
    if (--m_initCount > 0) {
        return m_initCount;
    }
    // Glyph records point at the textures, so they are forgotten before the textures are destroyed
    // and released.
    m_glyphMap.clear();
    for (TextureInfo* texture : m_textures) {
        // DestroyTexture lets the subclass free its texture; Release then drops the list's one
        // reference.
        DestroyTexture(texture);
        texture->Release();
    }
    m_textures.clear();
    return 0;
}

int GlyphCache::GetOption(int option) const
{
    switch (option) {
    case kOptionTextureWidth:
        return m_textureWidth;
    case kOptionTextureFormat:
        return m_textureFormat;
    case kOptionAutoAddTextures:
        return m_bAutoAddTextures;
    case kOptionReservedFlag:
        return m_bReservedFlag;
    case kOptionGap:
        return m_gap;
    case kOptionMaxTextures:
        return static_cast<int>(m_maxTextures);
    case kOptionColumnScale:
        // The scale is read back as 16.16 fixed point, truncated, so 1.5 reads back as 98304.
        return static_cast<int>(m_columnScale * kScaleOne);
    case kOptionStoredFlag:
        return m_bStoredFlag;
    case kOptionTextureHeight:
        return m_textureHeight;
    case kOptionColumnCount:
        return m_columnCount;
    default:
        break;
    }
    // Ids from kOptionColumnWidth0 upwards address the column widths: 100 is column 0 and 131 is
    // column 31.
    const int column = option - kOptionColumnWidth0;
    if (column >= 0 && column < TextureInfo::kMaxColumns) {
        return static_cast<int>(m_columnWidths[column]);
    }
    return 0;
}

void GlyphCache::SetOption(int option, int value)
{
    switch (option) {
    case kOptionTextureWidth:
        m_textureWidth = value;
        return;
    case kOptionTextureFormat:
        m_textureFormat = value;
        return;
    case kOptionAutoAddTextures:
        m_bAutoAddTextures = value != 0;
        return;
    case kOptionReservedFlag:
        m_bReservedFlag = value != 0;
        return;
    case kOptionGap:
        m_gap = std::max(value, 0);
        return;
    case kOptionColumnScale:
        // 65536 means 1.0 and 32768 means 0.5; the widths are scaled only when a texture is laid
        // out.
        m_columnScale = static_cast<float>(value) / kScaleOne;
        return;
    case kOptionStoredFlag:
        m_bStoredFlag = value != 0;
        return;
    case kOptionTextureHeight:
        m_textureHeight = value;
        return;
    case kOptionColumnCount:
        // The per-texture tables have 32 entries.
        if (value >= 0 && value <= TextureInfo::kMaxColumns) {
            m_columnCount = value;
        }
        return;
    default:
        break;
    }
    const int column = option - kOptionColumnWidth0;
    if (column >= 0 && column < TextureInfo::kMaxColumns) {
        // Stored for textures laid out later; a texture that is already laid out keeps its own
        // widths.
        m_columnWidths[column] = static_cast<uint32_t>(value);
    }
}

bool GlyphCache::GetGlyphTextureInfo(Font* font, uint16_t glyphId, GlyphTextureInfo& info) const
{
    return GetGlyphTextureInfo(font, glyphId, 1.0f, 1.0f, info);
}

bool GlyphCache::GetGlyphTextureInfo(
    Font* font, uint16_t glyphId, float xScale, float yScale, GlyphTextureInfo& info) const
{
    auto found = m_glyphMap.find(MakeKey(font, glyphId, xScale, yScale));
    if (found == m_glyphMap.end()) {
        return false;
    }
    info = found->second;
    return true;
}

bool GlyphCache::SetGlyphTextureInfo(Font* font, uint16_t glyphId, const GlyphTextureInfo& info)
{
    return SetGlyphTextureInfo(font, glyphId, 1.0f, 1.0f, info);
}

bool GlyphCache::SetGlyphTextureInfo(
    Font* font, uint16_t glyphId, float xScale, float yScale, const GlyphTextureInfo& info)
{
    // Overwrites any record already held for the same font, glyph and quantized scales.
    m_glyphMap.insert_or_assign(MakeKey(font, glyphId, xScale, yScale), info);
    return true;
}

void GlyphCache::RemoveTextureInfo(const Font* font)
{
    // Scans the whole map and matches on the font pointer alone.
    std::erase_if(m_glyphMap, [font](const auto& entry) { return entry.first.mpFont == font; });
}

void GlyphCache::ForgetGlyphs(const TextureInfo* texture)
{
    // Runs when a texture is cleared, so that no record points into an area that will be reused.
    std::erase_if(
        m_glyphMap, [texture](const auto& entry) { return entry.second.mpTextureInfo == texture; });
}

bool GlyphCache::AddGlyphTexture(Font* font, uint16_t glyphId, const void* pixels,
    unsigned int width, unsigned int height, unsigned int stride, unsigned int format,
    GlyphTextureInfo& info)
{
    return AddGlyphTexture(font, glyphId, 1.0f, 1.0f, pixels, width, height, stride, format, info);
}

bool GlyphCache::AddGlyphTexture(Font* font, uint16_t glyphId, float xScale, float yScale,
    const void* pixels, unsigned int width, unsigned int height, unsigned int stride,
    unsigned int format, GlyphTextureInfo& info)
{
    unsigned int x = 0;
    unsigned int y = 0;
    TextureInfo* texture = AllocateTextureArea(width, height, x, y);
    if (!texture) {
        return false;
    }
    // A texture that is already open stays open across glyphs; only a closed one is opened here.
    if (!IsUpdating(texture) && !BeginUpdate(texture)) {
        return false;
    }
    if (!WriteTextureArea(texture, x, y, pixels, width, height, stride, format)) {
        return false;
    }
    GlyphTextureInfo placed;
    placed.mpTextureInfo = texture;
    // Pixel edges become 0..1 texture coordinates: a 10-pixel glyph at x 12 in a 512-wide texture
    // spans 12/512 to 22/512, about 0.0234 to 0.0430.
    placed.mX1 = static_cast<float>(x) * texture->mUScale;
    placed.mY1 = static_cast<float>(y) * texture->mVScale;
    placed.mX2 = static_cast<float>(x + width) * texture->mUScale;
    placed.mY2 = static_cast<float>(y + height) * texture->mVScale;
    SetGlyphTextureInfo(font, glyphId, xScale, yScale, placed);
    info = placed;
    return true;
}

TextureInfo* GlyphCache::GetTextureInfo(unsigned int index)
{
    return index < m_textures.size() ? m_textures[index] : nullptr;
}

unsigned int GlyphCache::GetTextureInfoCount() const
{
    return static_cast<unsigned int>(m_textures.size());
}

bool GlyphCache::IsUpdating(TextureInfo* texture) const
{
    // A texture counts as open for writing exactly while it has an update image.
    return texture && texture->mpUpdateImage;
}

bool GlyphCache::WriteTextureArea(TextureInfo* texture, unsigned int x, unsigned int y,
    const void* pixels, unsigned int width, unsigned int height, unsigned int stride,
    unsigned int format)
{
    if (!IsUpdating(texture)) {
        return false;
    }
    // Passes the texture's own update stride and format, leaving the pixel conversion to the
    // virtual overload.
    WriteTextureArea(texture->mpUpdateImage, x, y, texture->mUpdateStride, texture->mFormat, pixels,
        width, height, stride, format);
    return true;
}

bool GlyphCache::GetGlyphTextureData(void*, unsigned int, bool)
{
    return false;
}

bool GlyphCache::SetGlyphTextureData(const void*, unsigned int)
{
    return true;
}

bool GlyphCache::IsListed(const TextureInfo* texture) const
{
    return std::find(m_textures.begin(), m_textures.end(), texture) != m_textures.end();
}

} // namespace Qorv::Text
