// Polygon fonts: the record reader (text and length-prefixed binary
// records), the .polygonFont keys, glyph records and glyph ownership.
#include "text/PolygonFont.h"
#include "files/io/MemoryStream.h"
#include "text/FontFileLineReader.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Text;
using Qorv::IO::MemoryStream;
using TextTest::CountingAllocator;

// A binary record: TAB, the length right-aligned in 8 bytes, the payload.
std::string Binary(const std::string& payload)
{
    char field[16];
    // Right-aligned in a field of width 8, so a 7-byte payload gives "\t       7" then the
    // payload.
    std::snprintf(field, sizeof field, "%8zu", payload.size());
    return "\t" + std::string(field, 8) + payload;
}

std::string BigEndian32(uint32_t value)
{
    // Most significant byte first: 0x0A0D0000 becomes 0x0A 0x0D 0x00 0x00.
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string BigEndian16(uint16_t value)
{
    return {char(value >> 8), char(value)};
}

// A glyph record of the given vertices (six values each) and indices.
std::string GlyphRecord(int id, const std::vector<std::vector<uint32_t>>& vertices,
    const std::vector<uint16_t>& indices)
{
    // Text header "GlyphN: vertices indices 0 0," followed by raw big-endian data: two vertices
    // and three indices give 2 * 6 * 4 + 3 * 2 = 54 bytes.
    std::string payload = "Glyph" + std::to_string(id) + ": " + std::to_string(vertices.size())
        + " " + std::to_string(indices.size()) + " 0 0,";
    for (const auto& vertex : vertices) {
        for (uint32_t value : vertex) {
            payload += BigEndian32(value);
        }
    }
    for (uint16_t index : indices) {
        payload += BigEndian16(index);
    }
    return Binary(payload);
}

// Glyphs 65 and 95 with metrics, and characters 65 and 95 mapped to them; the entries of each map
// are separated by commas. Glyph 65's 10 and 12 are the width and height its bitmap reports below.
const std::string kBase = "Family: Tokens\nGlyphMetricsMap: 2 65 10 12 1 11 9, 95 4 1 0 0 5\n"
                          "CharMapSet: 2 65 65, 95 95\n";

const PolygonGlyph* GlyphOf(PolygonFont& font, uint16_t id)
{
    const Font::GlyphBitmap* bitmap = nullptr;
    // A glyph with no record fails to render, so the helper returns null.
    if (!font.RenderGlyphBitmap(&bitmap, id, 0, 0, 0)) {
        return nullptr;
    }
    // A polygon glyph's bitmap data holds a pointer to the glyph, not pixels.
    return *reinterpret_cast<PolygonGlyph* const*>(bitmap->mpData);
}

TEST(FontFileLineReader, TextAndBinaryRecords)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> records;
    };
    // The embedded NUL needs the explicit length of 7.
    const std::string binary("a\nb\rc\0d", 7);
    const Case cases[] = {
        {"line ends", "one\ntwo\r\nthree\rfour", {"one", "two", "three", "four"}},
        {"a CR keeps the byte after it unless it is an LF", "a\rb\r\r\nc", {"a", "b", "", "c"}},
        {"empty lines", "\n\n", {"", ""}},
        {"binary payloads hold LF, CR and NUL", Binary(binary) + "next\n", {binary, "next"}},
        {"a length field holding no number is an empty record", "\tabcdefghrest", {"", "rest"}},
        {"a negative length ends the record", "\t-5      rest", {"", "rest"}},
        {"a huge length is skipped unread", "\t99999999" + std::string(100, 'x'), {""}},
        {"a payload cut short is filled with zeros", "\t      10abc",
            {std::string("abc\0\0\0\0\0\0\0", 10)}},
        {"a length field cut short", "\t 3", {std::string("\0\0\0", 3)}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), true, false);
        FontFileLineReader reader;
        std::vector<std::string> records;
        // ReadLine returns each record's length until kEnd.
        for (int length; (length = reader.ReadLine(&stream)) != FontFileLineReader::kEnd;) {
            records.emplace_back(reader.GetRecord(), size_t(length));
            // Each record is NUL-terminated just past its length, even a binary one.
            EXPECT_EQ(reader.GetRecord()[length], 0) << c.name;
        }
        EXPECT_EQ(records, c.records) << c.name;
    }
}

TEST(PolygonFont, ReaderCases)
{
    struct Case {
        const char* name;
        std::string text;
        bool opens;
        std::function<void(PolygonFont&)> check;
    };
    const Case cases[] = {
        {"description and metrics",
            kBase
                + "Size: 30\nStyle: italic\nWeight: 600\nSmooth: Yes\nAscent: 24\n"
                  "StrikethroughPosition: 8\nStrikethroughThickness: 2\nLinethroughPosition: 99\n",
            true,
            [](PolygonFont& font) {
                FontDescription d;
                ASSERT_TRUE(font.GetFontDescription(d));
                EXPECT_EQ(std::u16string(d.mFamily), u"Tokens");
                EXPECT_EQ(d.mSize, 30.0f);
                // Style "italic" reads as 2 and Smooth "Yes" as 1.
                EXPECT_EQ(d.mStyle, 2u);
                EXPECT_EQ(d.mWeight, 600.0f);
                EXPECT_EQ(d.mSmooth, 1u);
                FontMetrics m;
                ASSERT_TRUE(font.GetFontMetrics(m));
                EXPECT_EQ(m.mAscent, 24.0f);
                EXPECT_EQ(m.mLinethroughPosition, 8.0f);
                EXPECT_EQ(m.mLinethroughThickness, 2.0f);
            }},
        {"FixedPitch Yes is variable pitch", kBase + "FixedPitch: Yes\n", true,
            [](PolygonFont& font) {
                FontDescription d;
                font.GetFontDescription(d);
                // "Yes" is not taken as fixed pitch; only "enabled" is, in the case after this
                // one.
                EXPECT_EQ(d.mPitch, 0u);
            }},
        {"FixedPitch Enabled is fixed pitch", kBase + "FixedPitch: enabled\n", true,
            [](PolygonFont& font) {
                FontDescription d;
                FontMetrics m;
                font.GetFontDescription(d);
                font.GetFontMetrics(m);
                EXPECT_EQ(d.mPitch, 1u);
                EXPECT_EQ(m.mPitch, 1u);
            }},
        {"no character map", "GlyphMetricsMap: 1 65 1 1 1 1 1\n", false,
            [](PolygonFont& font) {
                GlyphMetrics m;
                // Open fails without a character map, yet metrics read before the failure remain
                // queryable.
                EXPECT_TRUE(font.GetGlyphMetrics(65, m)); // kept
                EXPECT_FALSE(font.GetGlyphMetrics(kGlyphIdZeroWidth, m));
            }},
        {"no glyph metrics", "CharMapSet: 1 65 65\n", false, [](PolygonFont&) {}},
        {"vertices and indices with LF, CR and NUL bytes",
            kBase
                + GlyphRecord(
                    65, {{0x0A0D0000, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 0x00000A0D}}, {1, 0x0D0A, 0})
                + "Weight: 900\n",
            true,
            [](PolygonFont& font) {
                const PolygonGlyph* glyph = GlyphOf(font, 65);
                ASSERT_NE(glyph, nullptr);
                ASSERT_EQ(glyph->mVertices.size(), 2u);
                EXPECT_EQ(glyph->mVertices[0].mValues[0], 0x0A0D0000u);
                EXPECT_EQ(glyph->mVertices[1].mValues[5], 0x00000A0Du);
                EXPECT_EQ(glyph->mIndices, (std::vector<uint16_t> {1, 0x0D0A, 0}));
                FontDescription d;
                font.GetFontDescription(d);
                // Proves the reader skips exactly the binary payload, even though it holds
                // line-ending bytes, and resumes at the next text record.
                EXPECT_EQ(d.mWeight, 900.0f); // the record after the payload is read
            }},
        {"a vertex count of 0 leaves both arrays empty",
            kBase + Binary("Glyph95: 0 3 0 0,\x01\x02\x03"), true,
            [](PolygonFont& font) {
                const PolygonGlyph* glyph = GlyphOf(font, 95);
                ASSERT_NE(glyph, nullptr);
                EXPECT_TRUE(glyph->mVertices.empty());
                EXPECT_TRUE(glyph->mIndices.empty());
            }},
        {"counts beyond the payload leave both arrays empty",
            kBase + Binary("Glyph65: 2 1 0 0," + std::string(30, '\x01')), true,
            [](PolygonFont& font) {
                const PolygonGlyph* glyph = GlyphOf(font, 65);
                ASSERT_NE(glyph, nullptr);
                EXPECT_TRUE(glyph->mVertices.empty());
            }},
        {"a later glyph record replaces the glyph",
            kBase + GlyphRecord(65, {{1, 1, 1, 1, 1, 1}}, {0})
                + GlyphRecord(65, {{2, 2, 2, 2, 2, 2}}, {}),
            true,
            [](PolygonFont& font) {
                const PolygonGlyph* glyph = GlyphOf(font, 65);
                ASSERT_NE(glyph, nullptr);
                EXPECT_EQ(glyph->mVertices[0].mValues[0], 2u);
                // The second record's empty index list replaces the first's, rather than adding to
                // it.
                EXPECT_TRUE(glyph->mIndices.empty());
            }},
        {"maps continue with the next record",
            "Family: F\nCharMapSet: 1 200 3,\n201 4\nGlyphMetricsMap: 2 3 1 1 0 0 1,\n"
            "4 2 2 0 0 2\n",
            true,
            [](PolygonFont& font) {
                const char16_t text[] = {200, 201};
                uint16_t ids[2] = {};
                EXPECT_EQ(font.GetGlyphIds(text, 2, ids, false, 2, false), 2u);
                EXPECT_EQ(ids[1], 4);
                GlyphMetrics m;
                ASSERT_TRUE(font.GetGlyphMetrics(4, m));
                EXPECT_EQ(m.mAdvance, 2.0f);
            }},
        {"the low line's glyph replaces", kBase, true,
            [](PolygonFont& font) { EXPECT_EQ(font.GetReplacementGlyphId(), 95); }},
    };
    for (const Case& c : cases) {
        // A fresh allocator per case, so each case checks its own leaks, including those of failed
        // opens.
        CountingAllocator allocator;
        {
            PolygonFont font(&allocator);
            std::string bytes = c.text;
            MemoryStream stream(bytes.data(), uint32_t(bytes.size()), true, false);
            EXPECT_EQ(font.Open(&stream), c.opens) << c.name;
            // Open is expected to leave the stream position at 0.
            EXPECT_EQ(stream.GetPosition(), 0) << c.name;
            SCOPED_TRACE(c.name);
            c.check(font);
        }
        EXPECT_EQ(allocator.Live(), 0u) << c.name;
    }
}

TEST(PolygonFont, KeepGlyphsOptionSkipsGlyphRecords)
{
    const std::string file = kBase + GlyphRecord(65, {{1, 2, 3, 4, 5, 6}}, {0});
    // Built without an allocator argument.
    PolygonFont font;
    font.SetOption(PolygonFont::kOptionKeepGlyphs, 1);
    ASSERT_TRUE(font.Open(file.data(), uint32_t(file.size())));
    // With the option set, glyph records are not loaded, though metrics are.
    EXPECT_EQ(GlyphOf(font, 65), nullptr);
    GlyphMetrics m;
    EXPECT_TRUE(font.GetGlyphMetrics(65, m));
    EXPECT_EQ(font.GetBitmapFormat(), 0u);
    EXPECT_EQ(font.GetFontType(), kFontTypePolygon);
    Kerning k {3, 3};
    // Polygon fonts report no kerning, returning false and zeroing the result.
    EXPECT_FALSE(font.GetKerning(65, 95, k, 0, false));
    EXPECT_EQ(k.mX, 0.0f);
    EXPECT_EQ(k.mY, 0.0f);
}

TEST(PolygonFont, UserGlyphInfoBelongsToTheCaller)
{
    CountingAllocator allocator;
    const std::string file = kBase + GlyphRecord(65, {{1, 2, 3, 4, 5, 6}}, {0});
    {
        PolygonFont font(&allocator);
        ASSERT_TRUE(font.Open(file.data(), uint32_t(file.size())));
        // One tagged glyph allocation for the one glyph record.
        EXPECT_EQ(allocator.LiveNamed("PolygonGlyph"), 1u);
        int mine = 7;
        // No glyph 66 exists, so the call has no effect and the render below still fails.
        font.SetUserGlyphInfo(66, &mine); // no glyph 66: nothing
        const Font::GlyphBitmap* bitmap = nullptr;
        EXPECT_FALSE(font.RenderGlyphBitmap(&bitmap, 66, 0, 0, 0));

        // The owner takes the glyph over and keeps its data in place.
        PolygonGlyph* taken = const_cast<PolygonGlyph*>(GlyphOf(font, 65));
        ASSERT_NE(taken, nullptr);
        // From here the bitmap data of glyph 65 holds the caller's pointer, while its width,
        // height and format still come from the metrics map.
        font.SetUserGlyphInfo(65, &mine);
        ASSERT_TRUE(font.RenderGlyphBitmap(&bitmap, 65, 0, 0, 0));
        EXPECT_EQ(*reinterpret_cast<int* const*>(bitmap->mpData), &mine);
        EXPECT_EQ(bitmap->mWidth, 10u);
        EXPECT_EQ(bitmap->mHeight, 12u);
        EXPECT_EQ(bitmap->mFormat, 0u);
        // Set before Close; the test then destroys and frees the glyph it took over itself, and a
        // Live count of 0 afterwards shows every block was returned.
        font.SetOption(PolygonFont::kOptionKeepGlyphs, 1);
        font.Close();
        taken->~PolygonGlyph();
        allocator.Free(taken, 0);
    }
    EXPECT_EQ(allocator.Live(), 0u);
}

} // namespace
