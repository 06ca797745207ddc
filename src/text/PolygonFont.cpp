/*
 * Holds glyphs as caller-supplied records in tables: glyph metrics by id, glyph record pointers by
 * id, and a character map from characters to ids. Lookups go through the character map and then
 * the tables; rendering returns no pixels, only the metrics and a pointer to the stored glyph
 * record. Glyph records are allocated and freed through the font's allocator, and Close frees them
 * unless kOptionKeepGlyphs is set. Changing the allocator rebuilds both tables so that later nodes
 * use it. Kerning is never available.
 */
#include "text/PolygonFont.h"

#include "core/allocator/ICoreAllocator.h"
#include "files/io/MemoryStream.h"
#include "text/TextLibrary.h"

#include <new>

namespace Qorv::Text {

namespace {

constexpr const char* kMetricsName = "QorvText/PolygonMetrics";
constexpr const char* kGlyphTableName = "QorvText/PolygonGlyphs";

} // namespace

PolygonFont::PolygonFont(Allocator::ICoreAllocator* allocator)
    : Font(allocator)
    , m_metricsTable(MetricsTable::allocator_type(m_pAllocator, kMetricsName))
    , m_glyphs(GlyphTable::allocator_type(m_pAllocator, kGlyphTableName))
    , m_charMap(m_pAllocator)
{
}

PolygonFont::~PolygonFont()
{
    Close();
}

void PolygonFont::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    // A null allocator falls back to the text library's allocator.
    Font::SetAllocator(allocator ? allocator : GetLibraryAllocator());
    // Each table is copied into a new table using the new allocator and then moved in, keeping the
    // old size as the bucket hint.
    MetricsTable metrics(m_metricsTable.begin(), m_metricsTable.end(), m_metricsTable.size(),
        std::hash<uint16_t>(), std::equal_to<uint16_t>(),
        MetricsTable::allocator_type(m_pAllocator, kMetricsName));
    m_metricsTable = std::move(metrics);
    GlyphTable glyphs(m_glyphs.begin(), m_glyphs.end(), m_glyphs.size(), std::hash<uint16_t>(),
        std::equal_to<uint16_t>(), GlyphTable::allocator_type(m_pAllocator, kGlyphTableName));
    m_glyphs = std::move(glyphs);
    m_charMap.SetAllocator(m_pAllocator);
}

PolygonGlyph* PolygonFont::NewGlyph()
{
    // Returns null when allocation fails; otherwise the glyph is built in place in the allocator's
    // memory.
    void* memory = m_pAllocator->Alloc(sizeof(PolygonGlyph), "PolygonGlyph", 0);
    return memory ? new (memory) PolygonGlyph : nullptr;
}

void PolygonFont::FreeGlyph(PolygonGlyphPtr glyph)
{
    // A null glyph is ignored; the glyph is destroyed before its memory is returned.
    if (auto* polygon = static_cast<PolygonGlyph*>(glyph)) {
        polygon->~PolygonGlyph();
        m_pAllocator->Free(polygon, 0);
    }
}

bool PolygonFont::Close()
{
    // With kOptionKeepGlyphs on, Close, and so the destructor, leaves the glyph records and the
    // table untouched.
    if (!m_bKeepGlyphs) {
        for (auto& [id, glyph] : m_glyphs) {
            FreeGlyph(glyph);
        }
        m_glyphs.clear();
    }
    return true;
}

void PolygonFont::SetOption(int option, int value)
{
    // Every other option is ignored.
    if (option == kOptionKeepGlyphs) {
        m_bKeepGlyphs = value != 0;
    }
}

bool PolygonFont::GetFontDescription(FontDescription& description)
{
    description = m_description;
    return true;
}

bool PolygonFont::GetFontMetrics(FontMetrics& metrics)
{
    metrics = m_metrics;
    return true;
}

bool PolygonFont::GetGlyphMetrics(uint16_t glyphId, GlyphMetrics& metrics)
{
    auto found = m_metricsTable.find(glyphId);
    // A glyph missing from the metrics table fails; there is no fallback.
    if (found == m_metricsTable.end()) {
        return false;
    }
    metrics = found->second;
    return true;
}

uint32_t PolygonFont::GetGlyphIds(const char16_t* chars, uint32_t count, uint16_t* ids,
    bool useReplacement, uint32_t idStride, bool writeInvalid)
{
    return MapChars(chars, count, ids, useReplacement, idStride, writeInvalid,
        [this](char16_t c, uint16_t& glyph) { return m_charMap.Find(c, glyph); });
}

uint32_t PolygonFont::GetGlyphIds(const char* chars, uint32_t count, uint16_t* ids,
    bool useReplacement, uint32_t idStride, bool writeInvalid)
{
    return MapChars(chars, count, ids, useReplacement, idStride, writeInvalid,
        [this](char16_t c, uint16_t& glyph) { return m_charMap.Find(c, glyph); });
}

bool PolygonFont::IsCharSupported(char16_t c, Script script)
{
    return m_charMap.Supports(*this, c, script);
}

// Kerning is always zero and unavailable.
bool PolygonFont::GetKerning(uint16_t, uint16_t, Kerning& kerning, int, bool)
{
    kerning = Kerning {};
    return false;
}

bool PolygonFont::RenderGlyphBitmap(
    const GlyphBitmap** out, uint16_t glyphId, uint32_t, float, float)
{
    auto found = m_glyphs.find(glyphId);
    if (found == m_glyphs.end()) {
        return false;
    }
    GetGlyphMetrics(glyphId, m_bitmap.mMetrics);
    // The box is rounded to whole pixels by WholePixels.
    m_bitmap.mWidth = WholePixels(m_bitmap.mMetrics.mWidth);
    m_bitmap.mHeight = WholePixels(m_bitmap.mMetrics.mHeight);
    m_bitmap.mFormat = kBitmapFormatNone;
    m_bitmap.mStride = 0;
    // The data pointer is the address of the table's stored glyph pointer, not pixels; it stays
    // valid while that entry remains in the table.
    m_bitmap.mpData = reinterpret_cast<const uint8_t*>(&found->second);
    *out = &m_bitmap;
    return true;
}

bool PolygonFont::Open(const void* data, unsigned int size)
{
    // The stream only reads the caller's block: it neither copies nor frees it.
    IO::MemoryStream stream(const_cast<void*>(data), size, true, false, m_pAllocator);
    // The stream lives only on this stack frame, so Open(IStream) must finish reading before it
    // returns.
    return Open(&stream);
}

void PolygonFont::SetUserGlyphInfo(uint16_t glyphId, void* info)
{
    // Only glyphs already in the table are updated; unknown ids are ignored, and the previous
    // pointer is overwritten without being freed.
    auto found = m_glyphs.find(glyphId);
    if (found != m_glyphs.end()) {
        found->second = info;
    }
}

} // namespace Qorv::Text
