// The .polygonFont reader: description, metrics and character-map records
// as in the bitmap font file, and one binary record per glyph whose value is
// "vertices indices a b," followed by the vertices (six big-endian 32-bit
// values each) and the indices (big-endian 16-bit values).
#include "core/stdc/IntegerConversion.h"
#include "core/stdc/Scanf.h"
#include "files/io/IStream.h"
#include "text/FontFileFields.h"
#include "text/FontFileLineReader.h"
#include "text/PolygonFont.h"

#include <cstring>

namespace Qorv::Text {

namespace {

const FontFile::Dialect kDialect {"Enabled", "StrikethroughPosition", "StrikethroughThickness"};
constexpr size_t kGlyphKeyLength = 5; // "Glyph"
constexpr uint64_t kVertexBytes = 24;

uint32_t BigEndian32(const uint8_t* at)
{
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

// Fills the glyph's arrays from the data after the header's comma, when the
// record holds all of it; otherwise the arrays stay empty.
void FillGlyph(PolygonGlyph& glyph, const uint8_t* data, const uint8_t* end, uint32_t vertices,
    uint32_t indices)
{
    const uint64_t needed = vertices * kVertexBytes + uint64_t(indices) * 2;
    if (needed > uint64_t(end - data)) {
        return;
    }
    glyph.mVertices.resize(vertices);
    for (Vertex3D& vertex : glyph.mVertices) {
        for (uint32_t& value : vertex.mValues) {
            value = BigEndian32(data);
            data += 4;
        }
    }
    glyph.mIndices.resize(indices);
    for (uint16_t& index : glyph.mIndices) {
        index = static_cast<uint16_t>(data[0] << 8 | data[1]);
        data += 2;
    }
}

} // namespace

bool PolygonFont::Open(IO::IStream* stream)
{
    if (!stream) {
        return false;
    }
    const int32_t start = stream->GetPosition(IO::kPositionBegin);
    FontFileLineReader reader;
    for (;;) {
        const int length = reader.ReadLine(stream);
        if (length == FontFileLineReader::kEnd) {
            break;
        }
        ApplyRecord(reader, length, stream);
    }
    const bool result = Finish();
    stream->SetPosition(start, IO::kPositionBegin);
    return result;
}

void PolygonFont::ApplyRecord(FontFileLineReader& reader, int length, IO::IStream* stream)
{
    FontFile::Field field;
    if (!FontFile::Split(reader.GetRecord(), size_t(length), field)
        || FontFile::ApplyDescriptionKey(field, kDialect, m_description, m_metrics)) {
        return;
    }
    const FontFile::NextRecord next = [&reader, stream](const char*& text, size_t& size) {
        const int read = reader.ReadLine(stream);
        if (read == FontFileLineReader::kEnd) {
            return false;
        }
        text = reader.GetRecord();
        size = size_t(read);
        return true;
    };
    if (field.KeyIs("GlyphMetricsMap")) {
        FontFile::ReadMap(field, next, [this](const char* entry) { AddMetricsEntry(entry); });
    } else if (field.KeyIs("CharMapSet")) {
        FontFile::ReadMap(field, next, [this](const char* entry) { m_charMap.AddEntry(entry); });
    } else if (field.KeyStartsWith("Glyph") && !m_bKeepGlyphs) {
        ReadGlyph(field);
    }
}

// Entries without all their numbers are skipped.
void PolygonFont::AddMetricsEntry(const char* entry)
{
    unsigned int id = 0;
    GlyphMetrics m;
    if (StdC::Sscanf(entry, "%u %f %f %f %f %f", &id, &m.mWidth, &m.mHeight, &m.mBearingX,
            &m.mBearingY, &m.mAdvance)
        != 6) {
        return;
    }
    m_metricsTable.emplace(static_cast<uint16_t>(id), m);
}

void PolygonFont::ReadGlyph(const FontFile::Field& field)
{
    // The key ends at the record's colon, so the number cannot run past it.
    const auto id
        = static_cast<uint16_t>(StdC::StrtoU32(field.mpKey + kGlyphKeyLength, nullptr, 10));
    unsigned int vertices = 0;
    unsigned int indices = 0;
    unsigned int unused1 = 0;
    unsigned int unused2 = 0;
    StdC::Sscanf(field.mpValue, "%u %u %u %u", &vertices, &indices, &unused1, &unused2);
    PolygonGlyph* glyph = NewGlyph();
    if (!glyph) {
        return;
    }
    PolygonGlyphPtr& entry = m_glyphs[id];
    FreeGlyph(entry);
    entry = glyph;
    const auto* comma
        = static_cast<const char*>(std::memchr(field.mpValue, ',', field.mValueLength));
    if (vertices == 0 || !comma) {
        return;
    }
    const auto* end = reinterpret_cast<const uint8_t*>(field.mpValue + field.mValueLength);
    FillGlyph(*glyph, reinterpret_cast<const uint8_t*>(comma + 1), end, vertices, indices);
}

bool PolygonFont::Finish()
{
    if (m_charMap.Empty() || m_metricsTable.empty()) {
        return false;
    }
    SetupSupportedScriptSet();
    m_replacementGlyphId = m_metricsTable.begin()->first;
    const char16_t lowLine = u'_';
    GetGlyphIds(&lowLine, 1, &m_replacementGlyphId, false, sizeof(uint16_t), false);
    m_metricsTable.emplace(kGlyphIdZeroWidth, GlyphMetrics {});
    return true;
}

} // namespace Qorv::Text
