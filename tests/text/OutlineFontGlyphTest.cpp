// Glyph ids, glyph images and the glyph-effect seam of outline fonts, with
// FreeType called directly as the oracle.
#include "platform/os/CallRecord.h"
#include "text/EffectsState.h"
#include "text/OutlineFont.h"
#include "text/TextLibrary.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Text;
using TextTest::CountingAllocator;
using TextTest::Oracle;

class OutlineGlyphTest : public ::testing::Test {
protected:
    // Members initialise in declaration order: allocator, library scope, bytes, font, oracle. They
    // are destroyed in reverse, so the font goes before its bytes, the library scope and the
    // allocator. Every test starts at size 16.
    OutlineGlyphTest()
        : m_library(&m_allocator)
        , m_bytes(TextTest::ReadFile(TextTest::FontPath("DejaVuSans.ttf")))
        , m_font(&m_allocator)
        , m_oracle(TextTest::FontPath("DejaVuSans.ttf"))
    {
        EXPECT_TRUE(m_font.Open(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), 0));
        EXPECT_TRUE(m_font.SetTransform(16.0f, 0, 0));
    }

    // Asks FreeType's cmap directly; 0 means the face has no glyph for the character.
    uint16_t OracleId(char16_t c) { return uint16_t(FT_Get_Char_Index(m_oracle.Face(), c)); }

    CountingAllocator m_allocator;
    TextTest::LibraryScope m_library;
    std::vector<uint8_t> m_bytes;
    OutlineFont m_font;
    Oracle m_oracle;
};

// The tiny face maps only "A" and "V": every other character lacks a glyph.
class TinyFace {
public:
    // The tiny face draws from the fixture's counting allocator, so its memory is counted with the
    // rest.
    explicit TinyFace(CountingAllocator& allocator)
        : m_bytes(TextTest::ReadFile(TextTest::FixturePath("tiny.ttf")))
        , m_font(&allocator)
    {
        EXPECT_TRUE(m_font.Open(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), 0));
        EXPECT_TRUE(m_font.SetTransform(16.0f, 0, 0));
    }
    OutlineFont& Font() { return m_font; }

private:
    std::vector<uint8_t> m_bytes;
    OutlineFont m_font;
};

// Invisible format and control characters: soft hyphen, zero-width space and joiners, directional
// marks and embeddings, line separator, word joiner, invisible operators and the byte order mark.
const char16_t kInvisible[] = {0x00AD, 0x034F, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x2028,
    0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2060, 0x2061, 0x2062, 0x2063, 0xFEFF};

// Invisible characters a face lacks become the zero-width glyph; a face
// that has them (DejaVu maps U+200B and the rest itself) keeps its own.
TEST_F(OutlineGlyphTest, ZeroWidthCharacters)
{
    TinyFace tiny(m_allocator);
    // Guards that DejaVu really maps U+200B, so the branch where a face keeps its own glyph is
    // exercised.
    ASSERT_NE(OracleId(0x200B), 0);
    for (char16_t c : kInvisible) {
        uint16_t own = 0, lacking = 0;
        // The arguments are one character, a stride of 2 bytes (one uint16_t), no replacement and
        // no invalid ids.
        ASSERT_EQ(m_font.GetGlyphIds(&c, 1, &own, false, 2, false), 1u) << std::hex << int(c);
        EXPECT_EQ(own, OracleId(c) ? OracleId(c) : kGlyphIdZeroWidth) << std::hex << int(c);
        ASSERT_EQ(tiny.Font().GetGlyphIds(&c, 1, &lacking, false, 2, false), 1u)
            << std::hex << int(c);
        EXPECT_EQ(lacking, kGlyphIdZeroWidth) << std::hex << int(c);
    }

    const Font::GlyphBitmap* bitmap = nullptr;
    // The zero-width glyph renders as an empty mono bitmap with no data and zero advance.
    ASSERT_TRUE(m_font.RenderGlyphBitmap(&bitmap, kGlyphIdZeroWidth, 0, 0, 0));
    EXPECT_EQ(bitmap->mWidth, 0u);
    EXPECT_EQ(bitmap->mHeight, 0u);
    EXPECT_EQ(bitmap->mpData, nullptr);
    EXPECT_EQ(bitmap->mMetrics.mAdvance, 0);
    EXPECT_EQ(bitmap->mFormat, uint32_t(kBitmapFormatMono));
    // The metrics are pre-filled with ones, so a sum of 0 proves GetGlyphMetrics overwrote every
    // summed field.
    GlyphMetrics metrics {1, 1, 1, 1, 1};
    EXPECT_TRUE(m_font.GetGlyphMetrics(kGlyphIdZeroWidth, metrics));
    EXPECT_EQ(metrics.mWidth + metrics.mHeight + metrics.mAdvance, 0);
}

// U+2029, unlike U+2028, is no invisible character: without a glyph it gets
// the replacement, the invalid id or nothing, by the flags.
TEST_F(OutlineGlyphTest, CharactersWithoutGlyph)
{
    TinyFace tiny(m_allocator);
    OutlineFont& font = tiny.Font();
    // DejaVu's replacement glyph is its underscore.
    EXPECT_EQ(m_font.GetReplacementGlyphId(), OracleId(u'_'));
    const uint16_t replacement = font.GetReplacementGlyphId();
    struct Case {
        bool useReplacement;
        bool writeInvalid;
        std::vector<uint16_t> expected;
    };
    // For "A", U+2028, U+2029, "V", the tiny face gives 1 and 2 for A and V, and U+2028 is always
    // zero-width. U+2029 gets the replacement when useReplacement is set, whatever writeInvalid
    // says. Otherwise it gets kGlyphIdInvalid when writeInvalid is set, or it is dropped and the
    // count falls to 3.
    const Case cases[] = {
        {true, false, {1, kGlyphIdZeroWidth, replacement, 2}},
        {true, true, {1, kGlyphIdZeroWidth, replacement, 2}},
        {false, true, {1, kGlyphIdZeroWidth, kGlyphIdInvalid, 2}},
        {false, false, {1, kGlyphIdZeroWidth, 2}},
    };
    const std::u16string text = u"A\u2028\u2029V";
    for (const Case& c : cases) {
        uint16_t ids[4] = {};
        const uint32_t count
            = font.GetGlyphIds(text.data(), 4, ids, c.useReplacement, 2, c.writeInvalid);
        EXPECT_EQ(std::vector<uint16_t>(ids, ids + count), c.expected);
        // A null array only counts.
        EXPECT_EQ(
            font.GetGlyphIds(text.data(), 4, nullptr, c.useReplacement, 2, c.writeInvalid), count);
    }
    // Empty text yields 0 even with a null output array.
    EXPECT_EQ(font.GetGlyphIds(text.data(), 0, nullptr, true, 2, true), 0u);
    EXPECT_TRUE(font.IsCharSupported(u'V', kScriptAny));
    EXPECT_FALSE(font.IsCharSupported(0x2029, kScriptLatin));
}

TEST_F(OutlineGlyphTest, StridesAndEightBitText)
{
    // With a stride of sizeof(Slot), ids are written only into the id fields, so each `other` must
    // keep its 7.
    struct Slot {
        uint16_t id;
        uint16_t other;
    } slots[3] = {{0, 7}, {0, 7}, {0, 7}};
    // The 8-bit text is read as Latin-1: 0xE9 is é and 0xAD is the soft hyphen.
    const char text[] = "A\xE9\xAD";
    ASSERT_EQ(m_font.GetGlyphIds(text, 3, &slots[0].id, false, sizeof(Slot), false), 3u);
    EXPECT_EQ(slots[0].id, OracleId(u'A'));
    EXPECT_EQ(slots[1].id, OracleId(u'\u00E9')); // bytes above 127 are Latin-1 characters
    EXPECT_EQ(slots[2].id, OracleId(0x00AD));
    EXPECT_EQ(slots[1].other, 7);
    TinyFace tiny(m_allocator);
    uint16_t id = 0;
    // The same soft hyphen byte gives DejaVu's own glyph but the tiny face's zero-width id.
    ASSERT_EQ(tiny.Font().GetGlyphIds("\xAD", 1, &id, false, 2, false), 1u);
    EXPECT_EQ(id, kGlyphIdZeroWidth);
}

TEST_F(OutlineGlyphTest, SupportedScriptsFollowTheProbeCharacters)
{
    const struct {
        Script script;
        char16_t first, second;
    } probes[] = {{kScriptArabic, 0x0621, 0x0641}, {kScriptCyrillic, 0x0401, 0x0414},
        {kScriptGreek, 0x0391, 0x03B8}, {kScriptHan, 0x70A7, 0x7535},
        {kScriptHebrew, 0x05D0, 0x05E2}, {kScriptLatin, 0x0041, 0x007A},
        {kScriptThai, 0x0E01, 0x0E2C}};
    for (const auto& probe : probes) {
        // A script counts as supported only when both of its probe characters have glyphs, for
        // example A and z for Latin.
        const bool covered = OracleId(probe.first) && OracleId(probe.second);
        EXPECT_EQ(m_font.SupportsScript(probe.script), covered) << probe.script;
    }
    // kScriptNone is expected to be supported regardless of the face.
    EXPECT_TRUE(m_font.SupportsScript(kScriptNone));
    EXPECT_TRUE(m_font.SupportsScript(kScriptLatin));
    EXPECT_FALSE(m_font.SupportsScript(kScriptHan));
}

// Images are FreeType's own: 8-bit coverage when smoothed, 1 bit a pixel
// when not, byte for byte.
TEST_F(OutlineGlyphTest, BitmapsEqualFreeTypesRendering)
{
    for (float size : {11.0f, 16.0f, 32.0f}) {
        ASSERT_TRUE(m_font.SetTransform(size, 0, 0));
        m_oracle.SetSize(size);
        for (Smooth smooth : {kSmoothEnabled, kSmoothNone}) {
            m_font.SetSmoothing(smooth);
            // Smoothed images are 8 bits a pixel; unsmoothed ones are 1 bit.
            EXPECT_EQ(m_font.GetBitmapFormat(), smooth ? 8u : 1u);
            for (char16_t c : std::u16string(u"AgQ@\u00E9\u0416")) {
                const uint16_t id = OracleId(c);
                const Font::GlyphBitmap* bitmap = nullptr;
                ASSERT_TRUE(m_font.RenderGlyphBitmap(&bitmap, id, 0, 0, 0));
                // The oracle loads without hinting, so the font's images are expected to match
                // FreeType's unhinted output.
                ASSERT_EQ(FT_Load_Glyph(m_oracle.Face(), id, FT_LOAD_NO_HINTING), 0);
                ASSERT_EQ(FT_Render_Glyph(m_oracle.Face()->glyph,
                              smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO),
                    0);
                const FT_Bitmap& expected = m_oracle.Face()->glyph->bitmap;
                const std::string where = std::to_string(size) + " " + std::to_string(int(c));
                EXPECT_EQ(bitmap->mFormat, smooth ? 8u : 1u) << where;
                ASSERT_EQ(bitmap->mWidth, expected.width) << where;
                ASSERT_EQ(bitmap->mHeight, expected.rows) << where;
                ASSERT_EQ(int(bitmap->mStride), expected.pitch) << where;
                EXPECT_EQ(bitmap->mMetrics.mBearingX, float(m_oracle.Face()->glyph->bitmap_left))
                    << where;
                EXPECT_EQ(bitmap->mMetrics.mBearingY, float(m_oracle.Face()->glyph->bitmap_top))
                    << where;
                // FreeType's advance is in 26.6 fixed point, so dividing by 64 gives pixels.
                EXPECT_EQ(bitmap->mMetrics.mAdvance, m_oracle.Face()->glyph->advance.x / 64.0f)
                    << where;
                // Mono rows pack 8 pixels a byte, rounded up; a width of 13 gives 2 bytes. Only
                // those bytes are compared, so row padding beyond the width is ignored.
                const size_t rowBytes = smooth ? expected.width : (expected.width + 7) / 8;
                for (unsigned row = 0; row < expected.rows; ++row) {
                    ASSERT_EQ(std::memcmp(bitmap->mpData + row * bitmap->mStride,
                                  expected.buffer + row * expected.pitch, rowBytes),
                        0)
                        << where << " row " << row;
                }
            }
        }
    }
}

// Glyph metrics follow the size: a font resized after measuring a glyph
// measures it anew instead of answering from the old size.
TEST_F(OutlineGlyphTest, GlyphMetricsFollowTheSize)
{
    const uint16_t id = OracleId(u'W');
    // Repeating 40 checks that an unchanged size still measures correctly. Dropping to 9 after 40
    // catches metrics answered from the old size.
    for (float size : {16.0f, 40.0f, 40.0f, 9.0f}) {
        ASSERT_TRUE(m_font.SetTransform(size, 0, 0));
        GlyphMetrics metrics;
        ASSERT_TRUE(m_font.GetGlyphMetrics(id, metrics));
        m_oracle.SetSize(size);
        ASSERT_EQ(FT_Load_Glyph(m_oracle.Face(), id, FT_LOAD_NO_HINTING), 0);
        ASSERT_EQ(FT_Render_Glyph(m_oracle.Face()->glyph, FT_RENDER_MODE_MONO), 0);
        EXPECT_EQ(metrics.mWidth, float(m_oracle.Face()->glyph->bitmap.width)) << size;
        EXPECT_EQ(metrics.mAdvance, m_oracle.Face()->glyph->advance.x / 64.0f) << size;
    }
    GlyphMetrics none;
    // An id the tests treat as outside the font: both metrics and rendering fail for it, while the
    // zero-width id always has metrics.
    EXPECT_FALSE(m_font.GetGlyphMetrics(0xFFF0, none));
    EXPECT_FALSE(m_font.RenderGlyphBitmap(nullptr, 0xFFF0, 0, 0, 0));
    EXPECT_TRUE(m_font.GetGlyphMetrics(kGlyphIdZeroWidth, none));
}

// With an effect, images and metrics come from the effect processor, over
// the shared work images switched to the font's allocator.
TEST_F(OutlineGlyphTest, EffectsGoThroughTheProcessor)
{
    using Platform::Os::CallRecord;
    // Clears the call record so the counts below cover only this test.
    CallRecord::Clear();
    CountingAllocator other;
    // The shared coverage work image is seeded with memory from another allocator. Rendering must
    // free it there and re-own the image with the font's allocator.
    EffectsImage& coverage = EffectsState::mEffectsBitmaps.mImages[EffectsBitmaps::kCoverage];
    coverage.mpData = other.Alloc(64, "work image", 0);
    coverage.mpAllocator = &other;

    m_font.SetEffect(1, 2.0f, 3.0f, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    EXPECT_EQ(m_font.GetBitmapFormat(), 32u);
    FontDescription description;
    ASSERT_TRUE(m_font.GetFontDescription(description));
    EXPECT_EQ(description.mEffect, 1u);
    EXPECT_EQ(description.mEffectY, 3.0f);
    EXPECT_EQ(description.mColorB, 0xFF0000FFu);

    const Font::GlyphBitmap* bitmap = nullptr;
    ASSERT_TRUE(m_font.RenderGlyphBitmap(&bitmap, OracleId(u'A'), 0, 0, 0));
    EXPECT_EQ(bitmap->mFormat, 32u);
    // Exactly one processor run for the one rendered glyph.
    EXPECT_EQ(CallRecord::Count("EffectsProcessor::Execute("), 1);
    EXPECT_EQ(other.Live(), 0u); // the work image went back to its allocator
    EXPECT_EQ(coverage.mpAllocator, &m_allocator);
    // mpUser marks the font as holding the shared work images until DoneGlyphBitmap gives them
    // back.
    EXPECT_EQ(EffectsState::mEffectsBitmaps.mpUser, &m_font);
    m_font.DoneGlyphBitmap(bitmap);
    EXPECT_EQ(EffectsState::mEffectsBitmaps.mpUser, nullptr);

    FontMetrics metrics;
    ASSERT_TRUE(m_font.GetFontMetrics(metrics));
    // The second query must not adjust again, so the effect's font metrics are computed once and
    // reused.
    ASSERT_TRUE(m_font.GetFontMetrics(metrics));
    EXPECT_EQ(CallRecord::Count("EffectsProcessor::AdjustFontMetrics("), 1);
    m_font.Close();
    // The static coverage image still points at this fixture's allocator, which dies with the
    // test. Resetting it keeps later tests from seeing that pointer.
    EffectsState::mEffectsBitmaps.mImages[EffectsBitmaps::kCoverage] = EffectsImage {};
}

} // namespace
