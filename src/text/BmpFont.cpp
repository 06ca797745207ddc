/*
 * Implements the bitmap font: glyph metrics with packed texture positions sit in a hash table,
 * kerning pairs in an ordered map, characters in a CharMap, and reference-counted texture records
 * in a list. Open reads the description stream through ReadBmpFontInfo, has each image stream
 * become the texture of the same order, adds a zero-width glyph and registers every glyph's
 * texture rectangle with the attached glyph cache. RenderGlyphBitmap and GetGlyphTextureInfo turn
 * a glyph's pen position and bearings into a rectangle inside its texture. Close releases the
 * textures and empties the tables, and the destructor calls it.
 */
#include "text/BmpFont.h"

#include "core/allocator/ICoreAllocator.h"
#include "text/BmpTextureInfo.h"
#include "text/GlyphCache.h"
#include "text/TextLibrary.h"

#include <algorithm>
#include <cmath>

namespace Qorv::Text {

namespace {

// Tags given to the table allocators so their memory can be told apart.
constexpr const char* kGlyphTableName = "QorvText/BmpGlyphs";
constexpr const char* kKerningName = "QorvText/BmpKerning";

// A bearing cut toward zero to whole pixels.
int32_t WholeBearing(float value)
{
    // Non-finite values give 0; others are clamped to plus or minus 65536 and truncated, so 2.7
    // gives 2 and -2.7 gives -2.
    return std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, -65536.0f, 65536.0f)) : 0;
}

} // namespace

// The tables use m_pAllocator as the Font base constructor set it, which is already done when
// these members are built.
BmpFont::BmpFont(Allocator::ICoreAllocator* allocator)
    : Font(allocator)
    , m_glyphs(GlyphTable::allocator_type(m_pAllocator, kGlyphTableName))
    , m_kerning(KerningTable::allocator_type(m_pAllocator, kKerningName))
    , m_charMap(m_pAllocator)
{
    m_textures.reserve(4);
}

BmpFont::~BmpFont()
{
    // Close drops the references the list holds, so records are released with the font.
    Close();
}

void BmpFont::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    // Each table is copied into a new one bound to the new allocator and moved into place, so its
    // nodes come from that allocator from now on.
    Font::SetAllocator(allocator ? allocator : GetLibraryAllocator());
    GlyphTable glyphs(m_glyphs.begin(), m_glyphs.end(), m_glyphs.size(), std::hash<uint16_t>(),
        std::equal_to<uint16_t>(), GlyphTable::allocator_type(m_pAllocator, kGlyphTableName));
    m_glyphs = std::move(glyphs);
    KerningTable kerning(m_kerning.begin(), m_kerning.end(),
        KerningTable::allocator_type(m_pAllocator, kKerningName));
    m_kerning = std::move(kerning);
    m_charMap.SetAllocator(m_pAllocator);
}

bool BmpFont::Close()
{
    // An empty family name is what GetFontDescription and GetFontMetrics read as a closed font.
    m_description.mFamily[0] = 0;
    m_glyphs.clear();
    m_kerning.clear();
    m_charMap.Clear();
    // Empty entries, left by texture lines whose record could not be allocated, are skipped; each
    // other entry gives back its one reference.
    for (BmpTextureInfo* texture : m_textures) {
        if (texture) {
            texture->Release();
        }
    }
    m_textures.clear();
    return true;
}

void BmpFont::SetOption(int option, int value)
{
    // Any other option is ignored.
    if (option == kOptionLoadTextures) {
        m_bLoadTextures = value != 0;
    }
}

uint32_t BmpFont::GetBitmapFormat() const
{
    return !m_textures.empty() && m_textures[0] ? m_textures[0]->mFormat : kBitmapFormat32;
}

bool BmpFont::GetFontDescription(FontDescription& description)
{
    if (m_description.mFamily[0] == 0) {
        return false;
    }
    description = m_description;
    return true;
}

bool BmpFont::GetFontMetrics(FontMetrics& metrics)
{
    if (m_description.mFamily[0] == 0) {
        return false;
    }
    metrics = m_metrics;
    return true;
}

bool BmpFont::GetGlyphMetrics(uint16_t glyphId, GlyphMetrics& metrics)
{
    // An unknown glyph id returns false and leaves the metrics untouched.
    auto found = m_glyphs.find(glyphId);
    if (found == m_glyphs.end()) {
        return false;
    }
    metrics = found->second.mMetrics;
    return true;
}

uint32_t BmpFont::GetGlyphIds(const char16_t* chars, uint32_t count, uint16_t* ids,
    bool useReplacement, uint32_t idStride, bool writeInvalid)
{
    // Both overloads leave the conversion to MapChars and supply the character map's Find as the
    // lookup.
    return MapChars(chars, count, ids, useReplacement, idStride, writeInvalid,
        [this](char16_t c, uint16_t& glyph) { return m_charMap.Find(c, glyph); });
}

uint32_t BmpFont::GetGlyphIds(const char* chars, uint32_t count, uint16_t* ids, bool useReplacement,
    uint32_t idStride, bool writeInvalid)
{
    return MapChars(chars, count, ids, useReplacement, idStride, writeInvalid,
        [this](char16_t c, uint16_t& glyph) { return m_charMap.Find(c, glyph); });
}

bool BmpFont::IsCharSupported(char16_t c, Script script)
{
    // Scripts the character map does not decide fall back to this font's supported-script set.
    return m_charMap.Supports(*this, c, script);
}

bool BmpFont::GetKerning(uint16_t first, uint16_t second, Kerning& kerning, int direction, bool)
{
    // An odd direction swaps the pair, so direction 1 with glyphs 5 and 9 looks up (9, 5); a
    // missing pair yields a zeroed Kerning and false.
    const auto key
        = (direction & 1) ? std::make_pair(second, first) : std::make_pair(first, second);
    auto found = m_kerning.find(key);
    if (found == m_kerning.end()) {
        kerning = Kerning {};
        return false;
    }
    kerning = found->second;
    return true;
}

BmpTextureInfo* BmpFont::TextureOf(const BmpGlyphMetrics& glyph) const
{
    // The index is the low 8 bits of the position; an index past the list or an empty entry gives
    // null.
    const uint32_t index = glyph.TextureIndex();
    return index < m_textures.size() ? m_textures[index] : nullptr;
}

bool BmpFont::RenderGlyphBitmap(const GlyphBitmap** out, uint16_t glyphId, uint32_t, float, float)
{
    auto found = m_glyphs.find(glyphId);
    if (found == m_glyphs.end()) {
        return false;
    }
    const BmpGlyphMetrics& glyph = found->second;
    const BmpTextureInfo* texture = TextureOf(glyph);
    // The image must be fully loaded: a 256 by 128 texture needs at least 131072 bytes.
    if (!texture || texture->mBuffer.size() < size_t(texture->mWidth) * texture->mHeight * 4) {
        return false;
    }
    // Rows count from the top, so the bearing Y is subtracted: pen (100, 50) with bearings (2, 12)
    // gives left 102 and top 38. The 64-bit sums cannot overflow.
    const int64_t left = int64_t(glyph.X()) + WholeBearing(glyph.mMetrics.mBearingX);
    const int64_t top = int64_t(glyph.Y()) - WholeBearing(glyph.mMetrics.mBearingY);
    const uint32_t width = WholePixels(glyph.mMetrics.mWidth);
    const uint32_t height = WholePixels(glyph.mMetrics.mHeight);
    // The whole glyph rectangle must lie inside the texture, otherwise the data pointer below
    // would leave the image.
    if (left < 0 || top < 0 || left + width > texture->mWidth || top + height > texture->mHeight) {
        return false;
    }
    // m_bitmap is shared by all calls, so the bitmap handed out is overwritten by the next call.
    GetGlyphMetrics(glyphId, m_bitmap.mMetrics);
    m_bitmap.mWidth = width;
    m_bitmap.mHeight = height;
    m_bitmap.mFormat = texture->mFormat;
    m_bitmap.mStride = texture->mWidth * 4;
    // A glyph with no area gets no data; otherwise the pointer is its top-left pixel, with the
    // full texture row as stride.
    m_bitmap.mpData = width && height
        ? texture->mBuffer.data() + 4 * (size_t(left) + size_t(top) * texture->mWidth)
        : nullptr;
    *out = &m_bitmap;
    return true;
}

bool BmpFont::Open(IO::IStream** streams, unsigned int count)
{
    // An already open font succeeds without reading any stream again.
    if (!m_glyphs.empty()) {
        return true;
    }
    if (!streams || count == 0 || !streams[0]) {
        Close();
        return false;
    }
    // The description creates the texture records from its texture lines, so stream i fills
    // texture i - 1.
    ReadBmpFontInfo(streams[0]);
    for (unsigned int i = 1; i < count; ++i) {
        // A texture that fails closes the whole font.
        if (!ReadBmpTexture(streams[i], i - 1)) {
            Close();
            return false;
        }
    }
    // emplace keeps a zero-width glyph the description already defined.
    m_glyphs.emplace(kGlyphIdZeroWidth, BmpGlyphMetrics {});
    SetupSupportedScriptSet();
    RegisterGlyphMetrics();
    return true;
}

unsigned int BmpFont::GetTextureCount() const
{
    return static_cast<unsigned int>(m_textures.size());
}

BmpTextureInfo* BmpFont::GetBmpTextureInfo(unsigned int index)
{
    return index < m_textures.size() ? m_textures[index] : nullptr;
}

void BmpFont::SetBmpTextureInfo(unsigned int index, BmpTextureInfo* info)
{
    // Indices of 256 and above, and null records, are ignored.
    if (!info || index >= kMaxTextures) {
        return;
    }
    if (index >= m_textures.size()) {
        m_textures.resize(index + 1, nullptr);
    }
    // Adding the reference before releasing the old one keeps a record stored again at its own
    // index alive.
    info->AddRef();
    if (m_textures[index]) {
        m_textures[index]->Release();
    }
    m_textures[index] = info;
    if (m_pGlyphCache) {
        m_pGlyphCache->AddTextureInfo(info, true, false);
    }
}

void BmpFont::SetBmpTexture(unsigned int index, unsigned long texture, unsigned int format)
{
    BmpTextureInfo* info = GetBmpTextureInfo(index);
    if (!info) {
        return;
    }
    // Only a record that already exists takes the handle; the cache is then told about it again.
    info->mTexture = texture;
    info->mFormat = format;
    if (m_pGlyphCache) {
        m_pGlyphCache->AddTextureInfo(info, true, false);
    }
}

bool BmpFont::ReadBmpTexture(IO::IStream* stream, unsigned int index)
{
    BmpTextureInfo* texture = GetBmpTextureInfo(index);
    if (!texture) {
        return false;
    }
    // The record is reset first; without the load option or a cache this succeeds with no texture
    // handle.
    texture->mFormat = kBitmapFormat32;
    texture->mTexture = 0;
    if (!m_bLoadTextures || !m_pGlyphCache) {
        return true;
    }
    // The stream is attached only for CreateTexture and detached after, so the record keeps no
    // pointer to it.
    texture->mpImageStream = stream;
    texture->mTexture = m_pGlyphCache->CreateTexture(texture);
    texture->mpImageStream = nullptr;
    if (!texture->mTexture) {
        return false;
    }
    // Success also needs the cache to accept the record.
    return m_pGlyphCache->AddTextureInfo(texture, true, true) != nullptr;
}

bool BmpFont::GetGlyphTextureInfo(uint16_t glyphId, GlyphTextureInfo& info)
{
    auto found = m_glyphs.find(glyphId);
    if (found == m_glyphs.end()) {
        return false;
    }
    const BmpGlyphMetrics& glyph = found->second;
    BmpTextureInfo* texture = TextureOf(glyph);
    if (!texture) {
        return false;
    }
    // Bearings are truncated as in RenderGlyphBitmap and the result scaled to 0..1: left 102 on a
    // 256-pixel-wide texture gives about 0.398.
    const float left
        = float(int64_t(glyph.X()) + WholeBearing(glyph.mMetrics.mBearingX)) * texture->mUScale;
    const float top
        = float(int64_t(glyph.Y()) - WholeBearing(glyph.mMetrics.mBearingY)) * texture->mVScale;
    info.mpTextureInfo = texture;
    info.mX1 = left;
    info.mY1 = top;
    info.mX2 = left + glyph.mMetrics.mWidth * texture->mUScale;
    info.mY2 = top + glyph.mMetrics.mHeight * texture->mVScale;
    return true;
}

void BmpFont::RegisterGlyphMetrics()
{
    // Without a cache nothing is registered; unlike GetGlyphTextureInfo, the bearings here keep
    // their fractions.
    if (!m_pGlyphCache) {
        return;
    }
    for (const auto& [id, glyph] : m_glyphs) {
        BmpTextureInfo* texture = TextureOf(glyph);
        // Glyphs naming no existing record are skipped.
        if (!texture) {
            continue;
        }
        const GlyphMetrics& m = glyph.mMetrics;
        const float left = float(glyph.X()) + m.mBearingX;
        const float top = float(glyph.Y()) - m.mBearingY;
        GlyphTextureInfo info;
        info.mpTextureInfo = texture;
        info.mX1 = left * texture->mUScale;
        info.mY1 = top * texture->mVScale;
        info.mX2 = (left + m.mWidth) * texture->mUScale;
        info.mY2 = (top + m.mHeight) * texture->mVScale;
        m_pGlyphCache->SetGlyphTextureInfo(this, id, info);
    }
}

} // namespace Qorv::Text
