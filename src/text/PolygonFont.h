#pragma once
// A font whose glyphs are polygon meshes: per glyph an array of vertices and
// an array of 16-bit vertex indices, next to glyph metrics and a character
// map, read from a ".polygonFont" file of "Key: value" records (glyph
// records are binary, see FontFileLineReader). Nothing is rasterised: a
// glyph "bitmap" has format 0 and its data leads to the glyph's entry.
//
// Ownership: while kOptionKeepGlyphs is off the font owns every
// PolygonGlyph of its table and Close frees them. A pointer stored with
// SetUserGlyphInfo belongs to the caller, who sets kOptionKeepGlyphs before
// the font is closed and takes over the glyph it replaced.

#include "text/CharMap.h"
#include "text/Font.h"
#include "text/TextStlAllocator.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Qorv::Text {

class FontFileLineReader;
namespace FontFile {
struct Field;
}

// Six 32-bit values as read (big-endian in the file); never interpreted.
struct Vertex3D {
    uint32_t mValues[6] = {};
};

struct PolygonGlyph {
    uint16_t mReserved1 = 0;
    uint16_t mReserved2 = 0;
    std::vector<Vertex3D> mVertices;
    std::vector<uint16_t> mIndices;
};

// The glyph table's value: a PolygonGlyph, or what the owner stored.
using PolygonGlyphPtr = void*;

class PolygonFont : public Font {
public:
    enum Option : int {
        kOptionKeepGlyphs = 301, // neither read nor free polygon glyphs
    };

    // A null allocator means the text library's allocator.
    explicit PolygonFont(Allocator::ICoreAllocator* allocator = nullptr);
    ~PolygonFont() override;

    void SetAllocator(Allocator::ICoreAllocator* allocator) override;
    // Frees the polygon glyphs (unless kept); metrics, characters and the
    // description stay.
    bool Close() override;
    void SetOption(int option, int value) override;
    uint32_t GetBitmapFormat() const override { return kBitmapFormatNone; }
    FontType GetFontType() override { return kFontTypePolygon; }
    // True even while the family name is empty.
    bool GetFontDescription(FontDescription& description) override;
    bool GetFontMetrics(FontMetrics& metrics) override;
    bool GetGlyphMetrics(uint16_t glyphId, GlyphMetrics& metrics) override;
    uint32_t GetGlyphIds(const char16_t* chars, uint32_t count, uint16_t* ids, bool useReplacement,
        uint32_t idStride, bool writeInvalid) override;
    uint32_t GetGlyphIds(const char* chars, uint32_t count, uint16_t* ids, bool useReplacement,
        uint32_t idStride, bool writeInvalid) override;
    bool IsCharSupported(char16_t c, Script script) override;
    // No kerning: (0, 0) and false.
    bool GetKerning(
        uint16_t first, uint16_t second, Kerning& kerning, int direction, bool unused) override;
    float GetSize() const override { return m_description.mSize; }
    bool SetTransform(float, float, float, float) override { return false; }
    bool SetTransform(float, float, float) override { return false; }
    // Format 0; the data points at the glyph table's PolygonGlyphPtr.
    bool RenderGlyphBitmap(const GlyphBitmap** out, uint16_t glyphId, uint32_t flags, float unused1,
        float unused2) override;
    void DoneGlyphBitmap(const GlyphBitmap*) override { }
    OTF* GetOTF() override { return nullptr; }

    // Reads a file into the tables; false when it gave no character mapping
    // or no glyph metrics. The stream's position is restored.
    virtual bool Open(IO::IStream* stream);
    // The same over a memory block the caller keeps.
    virtual bool Open(const void* data, unsigned int size);
    // Replaces the pointer stored for a glyph that has a table entry.
    virtual void SetUserGlyphInfo(uint16_t glyphId, void* info);

private:
    using MetricsTable = std::unordered_map<uint16_t, GlyphMetrics, std::hash<uint16_t>,
        std::equal_to<uint16_t>, TextStlAllocator<std::pair<const uint16_t, GlyphMetrics>>>;
    using GlyphTable = std::unordered_map<uint16_t, PolygonGlyphPtr, std::hash<uint16_t>,
        std::equal_to<uint16_t>, TextStlAllocator<std::pair<const uint16_t, PolygonGlyphPtr>>>;

    void ApplyRecord(FontFileLineReader& reader, int length, IO::IStream* stream);
    void AddMetricsEntry(const char* entry);
    void ReadGlyph(const FontFile::Field& field);
    PolygonGlyph* NewGlyph();
    void FreeGlyph(PolygonGlyphPtr glyph);
    bool Finish();

    bool m_bKeepGlyphs = false;
    FontDescription m_description;
    FontMetrics m_metrics;
    GlyphBitmap m_bitmap;
    MetricsTable m_metricsTable;
    GlyphTable m_glyphs;
    CharMap m_charMap;
};

} // namespace Qorv::Text
