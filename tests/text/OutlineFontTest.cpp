// Outline fonts opened, described and measured, with FreeType called
// directly as the oracle.
#include "text/OutlineFont.h"
#include "files/io/MemoryStream.h"
#include "text/FaceData.h"
#include "text/TextLibrary.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H

namespace {

using namespace Qorv::Text;
using Qorv::IO::MemoryStream;
using TextTest::CountingAllocator;
using TextTest::Oracle;

constexpr const char* kFreeType = "QorvText/FreeType";

class OutlineFontTest : public ::testing::Test {
protected:
    OutlineFontTest()
        : m_library(&m_allocator)
    {
    }
    ~OutlineFontTest() override
    {
        // Runs before the members are destroyed, so the library scope in m_library is still alive
        // and its FreeType blocks are still allocated; those are excluded, and every other tagged
        // block must already be freed.
        EXPECT_EQ(m_allocator.LiveOtherThan(kFreeType), std::set<std::string> {});
    }

    // Loads a whole test face into a byte vector that the test keeps alive for as long as any font
    // or stream reads it.
    std::vector<uint8_t> Face(const char* name)
    {
        return TextTest::ReadFile(TextTest::FontPath(name));
    }

    // Declared before m_library so the allocator exists when the library scope is built with its
    // address, and outlives it on destruction.
    CountingAllocator m_allocator;
    TextTest::LibraryScope m_library;
};

// A stream over bytes the test keeps alive.
MemoryStream* StreamOver(std::vector<uint8_t>& bytes)
{
    // The stream reads straight from the vector, so the vector must outlive the stream and any
    // font opened on it.
    auto* stream = new MemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()), true, false);
    // The caller holds the reference added here; tests expect Release to return 0 once a closed
    // font has dropped every reference it took.
    stream->AddRef();
    return stream;
}

std::u16string Family(OutlineFont& font)
{
    // EXPECT rather than ASSERT because a fatal assertion cannot return from a function that
    // yields a value; on failure the family of an unfilled description is returned.
    FontDescription description;
    EXPECT_TRUE(font.GetFontDescription(description));
    return description.mFamily;
}

TEST_F(OutlineFontTest, DescriptionsOfTheTestFaces)
{
    struct Case {
        const char* face;
        const char16_t* family;
        uint32_t style;
        float weight;
        uint32_t pitch;
    };
    // Weight is compared as a float (400 regular, 700 bold) and pitch tells the monospaced face
    // from the proportional ones.
    const Case cases[] = {
        {"DejaVuSans.ttf", u"DejaVu Sans", kStyleNormal, 400, kPitchVariable},
        {"DejaVuSans-Bold.ttf", u"DejaVu Sans", kStyleNormal, 700, kPitchVariable},
        // The italic flag wins over the "Oblique" style name.
        {"DejaVuSans-Oblique.ttf", u"DejaVu Sans", kStyleItalic, 400, kPitchVariable},
        {"DejaVuSansMono.ttf", u"DejaVu Sans Mono", kStyleNormal, 400, kPitchFixed},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Face(c.face);
        MemoryStream* stream = StreamOver(bytes);
        OutlineFont font(&m_allocator);
        ASSERT_TRUE(font.Open(stream, 0)) << c.face;
        FontDescription description;
        ASSERT_TRUE(font.GetFontDescription(description));
        EXPECT_EQ(std::u16string(description.mFamily), c.family) << c.face;
        EXPECT_EQ(description.mStyle, c.style) << c.face;
        EXPECT_EQ(description.mWeight, c.weight) << c.face;
        EXPECT_EQ(description.mPitch, c.pitch) << c.face;
        // No SetTransform has been called, so the description reports size 0.
        EXPECT_EQ(description.mSize, 0) << c.face;
        EXPECT_EQ(font.GetFontType(), kFontTypeOutline);
        // The font hands back the same stream it was opened on, not a copy.
        EXPECT_EQ(font.GetStream(), stream);
        font.Close();
        // After Close the test's reference is the last, so the font holds none.
        EXPECT_EQ(stream->Release(), 0);
    }
}

// A name table (format 0) of family records.
struct NameRecord {
    // Platform and encoding ids as written into the record; the family tests pick which ones the
    // font accepts.
    uint16_t platform;
    uint16_t encoding;
    std::vector<uint8_t> bytes;
};

// Macintosh Roman (platform 1, encoding 0): one byte per character.
NameRecord Mac(const std::string& text)
{
    return {1, 0, std::vector<uint8_t>(text.begin(), text.end())};
}

// Writes each code point big-endian in unit bytes: with unit 2, 'W' (0x57) gives shifts 8 then 0,
// so bytes 0x00 0x57; with unit 4 it gives 0x00 0x00 0x00 0x57.
NameRecord Wide(uint16_t platform, uint16_t encoding, const std::u32string& text, int unit)
{
    NameRecord record {platform, encoding, {}};
    for (char32_t c : text) {
        for (int shift = (unit - 1) * 8; shift >= 0; shift -= 8) {
            record.bytes.push_back(static_cast<uint8_t>(c >> shift));
        }
    }
    return record;
}

// Builds a format 0 name table: a 6-byte header (format, count, storage offset), a 12-byte record
// per name, then the strings. With two records the strings start at 6 + 12 * 2 = 30.
std::vector<uint8_t> NameTable(const std::vector<NameRecord>& records)
{
    TextTest::Bytes table;
    table.U16(0)
        .U16(static_cast<uint32_t>(records.size()))
        .U16(6 + 12 * static_cast<uint32_t>(records.size()));
    uint32_t offset = 0;
    for (const NameRecord& record : records) {
        // Language 0 and name id 1, the family name, so every record is a candidate family name.
        table.U16(record.platform).U16(record.encoding).U16(0).U16(1);
        // Offsets are relative to the start of storage and grow by each string's length, so
        // strings follow one another in record order.
        table.U16(static_cast<uint32_t>(record.bytes.size())).U16(offset);
        offset += static_cast<uint32_t>(record.bytes.size());
    }
    std::vector<uint8_t> bytes = table.Data();
    for (const NameRecord& record : records) {
        bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    }
    return bytes;
}

TEST_F(OutlineFontTest, FamilyNameRecords)
{
    // Forty characters in UTF-16 are 80 bytes, under the 128-byte limit, so only the 31-character
    // cut applies.
    const std::u32string forty(40, U'N');
    struct Case {
        const char* name;
        std::vector<NameRecord> records;
        const char16_t* family; // null: the face's own family name, as FreeType reads it
    };
    // Case order matters: the scan walks the records in table order, and an accepted Windows name
    // stops it, so later records are ignored.
    const Case cases[] = {
        {"a longer Macintosh name wins", {Mac("Ab"), Mac("Abcd"), Mac("Abc")}, u"Abcd"},
        {"a Windows name replaces both and ends the scan",
            {Mac("Ab"), Mac("Abcd"), Wide(3, 1, U"Win", 2), Mac("Longest"),
                Wide(3, 1, U"Later", 2)},
            u"Win"},
        {"a Unicode name counts characters, not bytes", {Wide(0, 3, U"Uni", 2), Mac("Abcd")},
            u"Abcd"},
        {"UTF-32 names", {Wide(3, 10, U"Wide", 4)}, u"Wide"},
        {"UTF-32 Unicode platform names", {Wide(0, 4, U"Quad", 4)}, u"Quad"},
        {"a first usable record without characters leaves the family empty",
            {Wide(3, 1, std::u32string(1, U'\0'), 2), Mac("Abc")}, u""},
        {"a record too long for 128 bytes is skipped", {Mac(std::string(128, 'x')), Mac("Ab")},
            u"Ab"},
        {"a record that just fits is read", {Mac(std::string(127, 'y'))},
            u"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
        {"long names are cut to 31 characters", {Wide(3, 1, forty, 2)},
            u"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"},
        {"without a usable record the face's own name", {Wide(3, 0, U"Sym", 2)}, nullptr},
        {"without any name", {}, u"UnknownFamily"},
    };
    // Only the name table is swapped, so every case keeps the rest of the monospaced face intact.
    std::vector<uint8_t> base = Face("DejaVuSansMono.ttf");
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes
            = TextTest::ReplaceTables(base, {{"name", NameTable(c.records)}});
        std::u16string expected;
        if (c.family) {
            expected = c.family;
        } else {
            // For a null family the expected name comes from FreeType opening the same rewritten
            // bytes, with its own library and face freed right afterward.
            FT_Library library = nullptr;
            FT_Face face = nullptr;
            ASSERT_EQ(FT_Init_FreeType(&library), 0);
            ASSERT_EQ(
                FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face), 0);
            ASSERT_NE(face->family_name, nullptr) << c.name;
            const std::string own = face->family_name;
            // Widens byte by byte, which matches only for ASCII family names.
            expected.assign(own.begin(), own.end());
            FT_Done_Face(face);
            FT_Done_FreeType(library);
        }
        // Both open paths must read the same family from the same bytes.
        for (bool fromStream : {true, false}) {
            OutlineFont font(&m_allocator);
            MemoryStream* stream = StreamOver(bytes);
            ASSERT_TRUE(fromStream
                    ? font.Open(stream, 0)
                    : font.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0))
                << c.name;
            EXPECT_EQ(Family(font), expected) << c.name << (fromStream ? " (stream)" : " (memory)");
            font.Close();
            // The stream is created for both paths, so it is released even when the font was
            // opened from memory.
            stream->Release();
        }
    }
}

void ExpectSameMetrics(const FontMetrics& a, const FontMetrics& b, const std::string& where)
{
    // Treats the floats from mHAdvanceXMax onward as a run of 15 compared exactly, so adding,
    // removing or reordering float fields in FontMetrics changes what this compares.
    const float* x = &a.mHAdvanceXMax;
    const float* y = &b.mHAdvanceXMax;
    EXPECT_EQ(a.mSize, b.mSize) << where;
    EXPECT_EQ(a.mPitch, b.mPitch) << where;
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(x[i], y[i]) << where << " field " << i;
    }
}

TEST_F(OutlineFontTest, StreamAndMemoryOpensMeasureAlike)
{
    std::vector<uint8_t> bytes = Face("DejaVuSans.ttf");
    MemoryStream* stream = StreamOver(bytes);
    OutlineFont fromStream(&m_allocator);
    OutlineFont fromMemory(&m_allocator);
    ASSERT_TRUE(fromStream.Open(stream, 0));
    ASSERT_TRUE(fromMemory.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
    // Includes a fractional size, 12.5, to catch any rounding that differs between the two open
    // paths.
    for (float size : {9.0f, 12.5f, 16.0f, 33.0f}) {
        ASSERT_TRUE(fromStream.SetTransform(size, 0, 0));
        ASSERT_TRUE(fromMemory.SetTransform(size, 0, 0));
        FontMetrics a, b;
        ASSERT_TRUE(fromStream.GetFontMetrics(a));
        ASSERT_TRUE(fromMemory.GetFontMetrics(b));
        ExpectSameMetrics(a, b, "size " + std::to_string(size));
        // GetSize returns the requested size unrounded.
        EXPECT_EQ(fromStream.GetSize(), size);
    }
    fromStream.Close();
    stream->Release();
}

// Line metrics from FreeType's scaled design values; the line height grows
// by one pixel when the baseline or the descent falls between pixels (the
// tiny face's round design values keep them whole at some sizes).
TEST_F(OutlineFontTest, LineHeightRule)
{
    // Counts sizes on each side of the rule; both must be reached, or one branch of the rule goes
    // untested.
    int grown = 0, kept = 0;
    for (const std::string& path :
        {TextTest::FontPath("DejaVuSans.ttf"), TextTest::FixturePath("tiny.ttf")}) {
        std::vector<uint8_t> bytes = TextTest::ReadFile(path);
        OutlineFont font(&m_allocator);
        ASSERT_TRUE(font.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
        Oracle oracle(path);
        FT_Face face = oracle.Face();
        // Steps of 0.75 from 6 through 39.75 give 46 sizes per face, mixing whole and fractional
        // scales.
        for (float size = 6.0f; size <= 40.0f; size += 0.75f) {
            ASSERT_TRUE(font.SetTransform(size, 0, 0));
            oracle.SetSize(size);
            // All values, vertical ones included, are scaled with x_scale, the factor the font's
            // metrics must match exactly.
            const FT_Fixed scale = face->size->metrics.x_scale;
            // FT_MulFix yields 26.6 fixed point; dividing by 64 gives pixels, so 224/64 = 3.5.
            auto scaled = [scale](FT_Long v) { return float(FT_MulFix(v, scale)) / 64.0f; };
            const float descent = scaled(face->descender);
            // Built from two separately scaled terms, so rounding happens per term, not on the
            // sum. FreeType's descender is negative, so height - ascender + descender is the
            // leading less the descent.
            const float baseline
                = scaled(face->height - face->ascender + face->descender) + scaled(face->ascender);
            // A descent of -3.5 is fractional, so that size expects a line height of
            // scaled(height) + 1.
            const bool fractional
                = descent != std::trunc(descent) || baseline != std::trunc(baseline);
            FontMetrics metrics;
            ASSERT_TRUE(font.GetFontMetrics(metrics));
            const std::string where = path + " " + std::to_string(size);
            EXPECT_EQ(metrics.mLineHeight, scaled(face->height) + (fractional ? 1.0f : 0.0f))
                << where;
            EXPECT_EQ(metrics.mAscent, scaled(face->ascender)) << where;
            EXPECT_EQ(metrics.mDescent, descent) << where;
            EXPECT_EQ(metrics.mBaseline, baseline) << where;
            EXPECT_EQ(metrics.mHAdvanceXMax, scaled(face->max_advance_width)) << where;
            EXPECT_EQ(metrics.mUnderlineThickness, scaled(face->underline_thickness)) << where;
            (fractional ? grown : kept)++;
        }
    }
    EXPECT_GT(grown, 0);
    EXPECT_GT(kept, 0);
}

// A face whose underline thickness is 0 gets size / 16, rounded up, for
// each of its three line thicknesses.
TEST_F(OutlineFontTest, ThicknessRule)
{
    std::vector<uint8_t> base = Face("DejaVuSans.ttf");
    OutlineFont probe(&m_allocator);
    // A font opened on the unmodified face.
    ASSERT_TRUE(probe.Open(base.data(), static_cast<uint32_t>(base.size()), 0));
    // The post table with its underline thickness (bytes 10 and 11) cleared.
    Oracle oracle(TextTest::FontPath("DejaVuSans.ttf"));
    FT_ULong length = 0;
    ASSERT_EQ(
        FT_Load_Sfnt_Table(oracle.Face(), FT_MAKE_TAG('p', 'o', 's', 't'), 0, nullptr, &length), 0);
    std::vector<uint8_t> post(length);
    ASSERT_EQ(
        FT_Load_Sfnt_Table(oracle.Face(), FT_MAKE_TAG('p', 'o', 's', 't'), 0, post.data(), &length),
        0);
    // In the post table, bytes 8 and 9 hold the underline position and bytes 10 and 11 its
    // thickness.
    post[10] = post[11] = 0;
    std::vector<uint8_t> bytes = TextTest::ReplaceTables(base, {{"post", post}});
    OutlineFont font(&m_allocator);
    ASSERT_TRUE(font.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
    for (float size : {8.0f, 16.0f, 17.0f, 40.0f}) {
        ASSERT_TRUE(font.SetTransform(size, 0, 0));
        FontMetrics metrics;
        ASSERT_TRUE(font.GetFontMetrics(metrics));
        // For example 8/16 = 0.5 rounds up to 1, 17/16 = 1.0625 to 2, 40/16 = 2.5 to 3.
        const float expected = std::ceil(size / 16.0f);
        EXPECT_EQ(metrics.mUnderlineThickness, expected) << size;
        EXPECT_EQ(metrics.mLinethroughThickness, expected) << size;
        EXPECT_EQ(metrics.mOverlineThickness, expected) << size;
        // With the thickness rule in effect the overline sits one pixel above the caps height.
        EXPECT_EQ(metrics.mOverlinePosition, metrics.mCapsHeight + 1.0f) << size;
    }
}

TEST_F(OutlineFontTest, KerningAgainstFreeType)
{
    std::vector<uint8_t> sans = Face("DejaVuSans.ttf");
    OutlineFont font(&m_allocator);
    ASSERT_TRUE(font.Open(sans.data(), static_cast<uint32_t>(sans.size()), 0));
    ASSERT_TRUE(font.SetTransform(16.0f, 0, 0));
    Oracle oracle(TextTest::FontPath("DejaVuSans.ttf"));
    oracle.SetSize(16.0f);
    const FT_UInt a = FT_Get_Char_Index(oracle.Face(), 'A');
    const FT_UInt v = FT_Get_Char_Index(oracle.Face(), 'V');
    ASSERT_TRUE(FT_HAS_KERNING(oracle.Face()));
    // Direction 0 asks for the pair A then V; direction 1 gives the font the same two ids but
    // expects FreeType's value for V then A.
    for (int direction : {0, 1}) {
        FT_Vector expected {};
        ASSERT_EQ(FT_Get_Kerning(oracle.Face(), direction ? v : a, direction ? a : v,
                      FT_KERNING_DEFAULT, &expected),
            0);
        Kerning kerning;
        EXPECT_TRUE(font.GetKerning(uint16_t(a), uint16_t(v), kerning, direction, false));
        // FreeType's kerning is 26.6 fixed point, so the font's value must equal it divided by 64.
        EXPECT_EQ(kerning.mX, float(expected.x) / 64.0f) << direction;
        EXPECT_EQ(kerning.mY, float(expected.y) / 64.0f) << direction;
        if (direction == 0) {
            EXPECT_LT(kerning.mX, 0); // "AV" moves together
        }
    }

    std::vector<uint8_t> mono = Face("DejaVuSansMono.ttf");
    OutlineFont fixed(&m_allocator);
    ASSERT_TRUE(fixed.Open(mono.data(), static_cast<uint32_t>(mono.size()), 0));
    ASSERT_TRUE(fixed.SetTransform(16.0f, 0, 0));
    // Non-zero start values show that the monospaced face without kerning clears the result as
    // well as returning false.
    Kerning kerning {5, 5};
    // The ids come from the proportional face, so any pair works here.
    EXPECT_FALSE(fixed.GetKerning(uint16_t(a), uint16_t(v), kerning, 0, false));
    EXPECT_EQ(kerning.mX, 0);
    EXPECT_EQ(kerning.mY, 0);

    OutlineFont closed(&m_allocator);
    kerning = {5, 5};
    EXPECT_FALSE(closed.GetKerning(1, 2, kerning, 0, false));
    EXPECT_EQ(kerning.mX, 5); // a font without a face leaves it alone
}

TEST_F(OutlineFontTest, OpenTwiceAndResize)
{
    std::vector<uint8_t> bytes = Face("DejaVuSans.ttf");
    OutlineFont font(&m_allocator);
    ASSERT_TRUE(font.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
    // Kept to show that the second Open leaves the first face in place.
    FaceData* faceData = font.GetFaceData();
    std::vector<uint8_t> other = Face("DejaVuSansMono.ttf");
    // Open on an already open font still returns true, yet the family below stays that of the
    // first face.
    EXPECT_TRUE(font.Open(other.data(), static_cast<uint32_t>(other.size()), 0));
    EXPECT_EQ(font.GetFaceData(), faceData);
    EXPECT_EQ(Family(font), u"DejaVu Sans");

    ASSERT_TRUE(font.SetTransform(12.0f, 0, 0));
    // Resizing from 12 to 24 must leave nothing of the old size behind: the metrics equal those of
    // a font sized once to 24.
    ASSERT_TRUE(font.SetTransform(24.0f, 0, 0));
    OutlineFont fresh(&m_allocator);
    ASSERT_TRUE(fresh.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
    ASSERT_TRUE(fresh.SetTransform(24.0f, 0, 0));
    FontMetrics a, b;
    ASSERT_TRUE(font.GetFontMetrics(a));
    ASSERT_TRUE(fresh.GetFontMetrics(b));
    ExpectSameMetrics(a, b, "resized");
}

// Fonts of two sizes on one face activate their own size before each call.
TEST_F(OutlineFontTest, TwoSizesOnOneFace)
{
    std::vector<uint8_t> bytes = Face("DejaVuSans.ttf");
    // The test holds its own reference to the shared face data.
    FaceData* shared = OutlineFont::CreateFaceData(
        &m_allocator, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    ASSERT_NE(shared, nullptr);
    OutlineFont small(&m_allocator), large(&m_allocator);
    // Set before Open so both fonts use the shared face rather than building their own.
    small.SetFaceData(shared);
    large.SetFaceData(shared);
    ASSERT_TRUE(small.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
    ASSERT_TRUE(large.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
    ASSERT_TRUE(small.SetTransform(12.0f, 0, 0));
    ASSERT_TRUE(large.SetTransform(40.0f, 0, 0));
    Oracle oracle(TextTest::FontPath("DejaVuSans.ttf"));
    for (char16_t c : std::u16string(u"WiQ@")) {
        // Small, then large, then small again, so a font still measuring with the other font's
        // size would fail on the third pass.
        for (OutlineFont* font : {&small, &large, &small}) {
            uint16_t id = 0;
            ASSERT_EQ(font->GetGlyphIds(&c, 1, &id, false, 2, false), 1u);
            const Font::GlyphBitmap* bitmap = nullptr;
            ASSERT_TRUE(font->RenderGlyphBitmap(&bitmap, id, 0, 0, 0));
            // The oracle's size follows each font, since the two differ.
            oracle.SetSize(font->GetSize());
            // Compared with FreeType's unhinted one-bit render: same bitmap width and rows, and
            // the advance in 26.6 divided by 64.
            ASSERT_EQ(FT_Load_Glyph(oracle.Face(), id, FT_LOAD_NO_HINTING), 0);
            ASSERT_EQ(FT_Render_Glyph(oracle.Face()->glyph, FT_RENDER_MODE_MONO), 0);
            EXPECT_EQ(bitmap->mWidth, oracle.Face()->glyph->bitmap.width) << font->GetSize();
            EXPECT_EQ(bitmap->mHeight, oracle.Face()->glyph->bitmap.rows) << font->GetSize();
            EXPECT_EQ(bitmap->mMetrics.mAdvance, oracle.Face()->glyph->advance.x / 64.0f);
        }
    }
    FontMetrics metrics;
    ASSERT_TRUE(small.GetFontMetrics(metrics));
    EXPECT_EQ(metrics.mSize, 12.0f);
    small.Close();
    large.Close();
    // After both fonts close, the test's reference is the last, so neither font kept one.
    EXPECT_EQ(shared->Release(), 0);
}

// Inputs that are no font, or a damaged one: the open fails (or the font
// answers safely), and nothing is left behind.
TEST_F(OutlineFontTest, DamagedFonts)
{
    std::vector<uint8_t> sans = Face("DejaVuSans.ttf");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> inputs = {
        {"empty", {}},
        {"otto header", TextTest::ReadFile(TextTest::FixturePath("otto-header.otf"))},
        {"truncated directory",
            TextTest::ReadFile(TextTest::FixturePath("truncated-directory.ttf"))},
        {"gsub past the end", TextTest::ReadFile(TextTest::FixturePath("gsub-past-end.ttf"))},
    };
    // Prefixes of the face; the cut at 300000 needs the face to be at least that long.
    for (size_t cut : {12u, 200u, 5000u, 300000u}) {
        inputs.push_back({"cut at " + std::to_string(cut),
            std::vector<uint8_t>(sans.begin(), sans.begin() + cut)});
    }
    std::vector<uint8_t> scrambled = sans;
    for (size_t i = 0; i < 4096; ++i) {
        // i * 37 stays below 200000 for i < 4096, so the XOR hits every 37th byte from 400 (400,
        // 437, 474, ...) up to 151915.
        scrambled[400 + i * 37 % 200000] ^= 0x5A;
    }
    inputs.push_back({"scrambled", scrambled});
    // A baseline of FreeType's live blocks; each attempt must return to it, whether the open
    // failed or succeeded and was closed.
    const size_t freeTypeBlocks = m_allocator.LiveNamed(kFreeType);
    for (auto& [name, bytes] : inputs) {
        for (bool fromStream : {true, false}) {
            // An empty vector may give a null data pointer, so the empty input passes a pointer to
            // this byte with size 0.
            uint8_t none = 0;
            MemoryStream* stream = StreamOver(bytes);
            {
                OutlineFont font(&m_allocator);
                // Also loads the OpenType tables, so damaged layout tables such as the GSUB past
                // the end get read.
                font.SetOption(OutlineFont::kOptionLoadOTF, 1);
                const bool opened = fromStream ? font.Open(stream, 0)
                                               : font.Open(bytes.empty() ? &none : bytes.data(),
                                                   static_cast<uint32_t>(bytes.size()), 0);
                if (opened && font.SetTransform(16.0f, 0, 0)) {
                    const Font::GlyphBitmap* bitmap = nullptr;
                    // When a damaged face opens anyway, rendering the first 40 glyph ids exercises
                    // the glyph data.
                    for (uint16_t id = 0; id < 40; ++id) {
                        font.RenderGlyphBitmap(&bitmap, id, 0, 0, 0);
                    }
                }
                // Only the scrambled face and the longest prefix may open; every other input must
                // be refused.
                EXPECT_TRUE(name == "scrambled" || name == "cut at 300000" || !opened) << name;
            }
            stream->Release();
            EXPECT_EQ(m_allocator.LiveNamed(kFreeType), freeTypeBlocks) << name;
        }
    }
}

TEST_F(OutlineFontTest, OpenFailsCleanlyWithoutMemory)
{
    std::vector<uint8_t> bytes = Face("DejaVuSans.ttf");
    // One pass per allocation tag: the face data, FreeType's stream wrapper and FreeType itself.
    for (const char* name : {"QorvText/FaceData", "QorvText/FT_Stream", kFreeType}) {
        m_allocator.mFailName = name;
        // Set together with mFailName for each pass to make Open run short of memory; each pass
        // resets both.
        m_allocator.mFailAfter = 0;
        MemoryStream* stream = StreamOver(bytes);
        {
            OutlineFont font(&m_allocator);
            EXPECT_FALSE(font.Open(stream, 0)) << name;
            // A failed Open leaves no type and no stream behind.
            EXPECT_EQ(font.GetFontType(), kFontTypeNone);
            EXPECT_EQ(font.GetStream(), nullptr);
        }
        // Reset before Release and before the fixture's destructor check, so neither runs under
        // the failure setting.
        m_allocator.mFailAfter = -1;
        m_allocator.mFailName.clear();
        // The font released whatever stream reference it had taken.
        EXPECT_EQ(stream->Release(), 0) << name;
    }
}

TEST_F(OutlineFontTest, OpenTypeTablesLoadOnlyWhenAskedFromAStream)
{
    std::vector<uint8_t> bytes = Face("DejaVuSans.ttf");
    MemoryStream* stream = StreamOver(bytes);
    OutlineFont asked(&m_allocator), plain(&m_allocator), memory(&m_allocator);
    // The option is set on the stream-opened font and on the memory-opened one; only the
    // stream-opened one loads the tables.
    asked.SetOption(OutlineFont::kOptionLoadOTF, 1);
    memory.SetOption(OutlineFont::kOptionLoadOTF, 1);
    ASSERT_TRUE(asked.Open(stream, 0));
    ASSERT_TRUE(plain.Open(stream, 0));
    ASSERT_TRUE(memory.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
    // The face's tables list the Arabic script, which is only known once the tables have been
    // read.
    EXPECT_TRUE(asked.GetOTF()->IsScriptSupported("arab", nullptr));
    EXPECT_FALSE(plain.GetOTF()->IsLoaded());
    EXPECT_FALSE(memory.GetOTF()->IsLoaded());
    asked.Close();
    plain.Close();
    // asked is closed but still alive, and its loaded tables hold a reference to the stream until
    // the object is destroyed.
    EXPECT_EQ(stream->Release(), 1); // the tables keep theirs until the font goes
}

} // namespace
