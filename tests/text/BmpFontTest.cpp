// Bitmap fonts: the .bmpFont reader's cases, character support, glyph ids,
// kerning, and the textures and glyph areas shared with the glyph cache.
#include "text/BmpFont.h"
#include "files/io/MemoryStream.h"
#include "text/BmpTextureInfo.h"
#include "text/CpuGlyphCache.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Text;
using Qorv::IO::IStream;
using Qorv::IO::MemoryStream;
using TextTest::CountingAllocator;
using TextTest::CpuGlyphCache;

// A stream over the text (not copied).
struct TextStream {
    // The MemoryStream reads straight from mText's buffer, which is why mText is declared, and so
    // built, before mStream.
    explicit TextStream(const std::string& text)
        : mText(text)
        , mStream(mText.data(), uint32_t(mText.size()), true, false)
    {
    }
    IStream* Get() { return &mStream; }

    std::string mText;
    MemoryStream mStream;
};

// The stream lives only for this call, so these tests rely on Open reading everything at once and
// keeping no stream, as the zero-width test checks.
bool OpenText(BmpFont& font, const std::string& text)
{
    TextStream stream(text);
    IStream* streams[] = {stream.Get()};
    return font.Open(streams, 1);
}

// Gives 0 unless exactly one id comes back; an unmapped character comes back as 0xFFFF, as the
// reader cases show.
uint16_t GlyphOf(BmpFont& font, char16_t c)
{
    uint16_t id = 0;
    return font.GetGlyphIds(&c, 1, &id, false, 2, true) == 1 ? id : 0;
}

std::u16string Family(BmpFont& font)
{
    FontDescription description;
    return font.GetFontDescription(description) ? std::u16string(description.mFamily) : u"<none>";
}

TEST(BmpFont, ReaderCases)
{
    struct Case {
        const char* name;
        std::string text;
        std::function<void(BmpFont&)> check;
    };
    // The loop stops after 58 entries, at 601 characters, with the line ending in a comma, so only
    // the cut keeps the next line from being read as more entries.
    const std::string padded = [] {
        // Entries of 10 characters from character 21 on: entry 48 ("1048
        // 2048,") ends with the 511th character, a comma.
        std::string line = "CharMapSet: 12345678 ";
        for (int i = 0; line.size() < 600; ++i) {
            line += std::to_string(1000 + i) + " " + std::to_string(2000 + i) + ",";
        }
        return line + "\n120 5\nFamily: After\n";
    }();
    const Case cases[] = {
        {"description and metrics",
            "Family: Board Sans\nSize: 24.5\nWeight: 700\nStretch: 1.25\n"
            "Smooth: yes\nVariant: smallcaps\nAscent: 18\nDescent: -6\nLineHeight: 30\n"
            "LinethroughPosition: 7\nLinethroughThickness: 2\nStrikethroughPosition: 99\n",
            [](BmpFont& font) {
                FontDescription d;
                ASSERT_TRUE(font.GetFontDescription(d));
                EXPECT_EQ(std::u16string(d.mFamily), u"Board Sans");
                EXPECT_EQ(d.mSize, 24.5f);
                EXPECT_EQ(d.mWeight, 700.0f);
                EXPECT_EQ(d.mStretch, 1.25f);
                EXPECT_EQ(d.mSmooth, 1u);
                // Smallcaps gives variant 1, and Smooth: yes gives 1.
                EXPECT_EQ(d.mVariant, 1u);
                EXPECT_EQ(font.GetSize(), 24.5f);
                FontMetrics m;
                ASSERT_TRUE(font.GetFontMetrics(m));
                EXPECT_EQ(m.mAscent, 18.0f);
                EXPECT_EQ(m.mDescent, -6.0f);
                EXPECT_EQ(m.mLineHeight, 30.0f);
                EXPECT_EQ(m.mLinethroughPosition, 7.0f);
                EXPECT_EQ(m.mLinethroughThickness, 2.0f);
            }},
        {"style words", "Family: S\nStyle: Bold Italic\n",
            [](BmpFont& font) {
                FontDescription d;
                font.GetFontDescription(d);
                // Style words are matched without regard to case, as OBLIQUE below shows; Bold
                // Italic gives 2 and OBLIQUE gives 1.
                EXPECT_EQ(d.mStyle, 2u);
            }},
        {"oblique", "Family: S\nStyle: OBLIQUE\n",
            [](BmpFont& font) {
                FontDescription d;
                font.GetFontDescription(d);
                EXPECT_EQ(d.mStyle, 1u);
            }},
        {"fixed pitch yes", "Family: S\nFixedPitch: yes\n",
            [](BmpFont& font) {
                FontDescription d;
                FontMetrics m;
                font.GetFontDescription(d);
                font.GetFontMetrics(m);
                EXPECT_EQ(d.mPitch, 1u);
                EXPECT_EQ(m.mPitch, 1u);
            }},
        {"fixed pitch no, later lines win", "Family: S\nFixedPitch: yes\nFixedPitch: No\n",
            [](BmpFont& font) {
                FontDescription d;
                font.GetFontDescription(d);
                EXPECT_EQ(d.mPitch, 0u);
            }},
        {"only blanks after Family", "Family: \t \n",
            [](BmpFont& font) { EXPECT_EQ(Family(font), u"<none>"); }},
        {"a trailing blank stays", "family:\tSans \n",
            [](BmpFont& font) { EXPECT_EQ(Family(font), u"Sans "); }},
        {"UTF-8 family cut to 31 units",
            "Family: \xC3\xA9tude 0123456789012345678901234567890123\n",
            [](BmpFont& font) {
                // é is one UTF-16 unit, so é, "tude", a blank and 25 digits make the 31 units
                // kept.
                EXPECT_EQ(Family(font), u"\u00E9tude 0123456789012345678901234");
            }},
        {"a blank before the colon", "Family: S\nSize : 30\nSize 40\n",
            [](BmpFont& font) { EXPECT_EQ(font.GetSize(), 0.0f); }},
        {"Texture7 becomes texture 0", "Family: S\nTexture7: 3 256 128 glyphs page.png\n",
            [](BmpFont& font) {
                // The digit after Texture is not an index: textures count in line order, the first
                // field is mNumber, then come width and height, and the rest of the line, blanks
                // included, is the file name; mUScale is 1 over the width.
                ASSERT_EQ(font.GetTextureCount(), 1u);
                BmpTextureInfo* texture = font.GetBmpTextureInfo(0);
                EXPECT_EQ(texture->mNumber, 3u);
                EXPECT_EQ(texture->mWidth, 256u);
                EXPECT_EQ(texture->mHeight, 128u);
                EXPECT_FLOAT_EQ(texture->mUScale, 1.0f / 256);
                EXPECT_EQ(std::u16string(texture->mFileName.c_str()), u"glyphs page.png");
                EXPECT_FALSE(texture->mOpenForAllocation);
            }},
        {"texture lines without all fields keep their index",
            "Family: S\nTexture: 1\nTexture: 2 16 16\nTexture: 3 32 32 b.png\n",
            [](BmpFont& font) {
                // Each Texture line makes a texture even with fields missing; absent fields stay 0
                // or empty.
                ASSERT_EQ(font.GetTextureCount(), 3u);
                EXPECT_EQ(font.GetBmpTextureInfo(0)->mWidth, 0u);
                EXPECT_TRUE(font.GetBmpTextureInfo(1)->mFileName.empty());
                EXPECT_EQ(font.GetBmpTextureInfo(2)->mNumber, 3u);
            }},
        {"the map's first token is skipped",
            "Family: S\nGlyphMetricsMap: 65 66 0 10 20 8 12 1 11 9, 67 0 30 20 8 12 1 11 9\n",
            [](BmpFont& font) {
                GlyphMetrics m;
                // Fields are id, texture, x, y, width, height, two bearings and advance; the first
                // token, 65 here, is the entry count, so glyph 65 is never defined.
                EXPECT_FALSE(font.GetGlyphMetrics(65, m));
                ASSERT_TRUE(font.GetGlyphMetrics(66, m));
                EXPECT_EQ(m.mWidth, 8.0f);
                EXPECT_EQ(m.mAdvance, 9.0f);
                EXPECT_TRUE(font.GetGlyphMetrics(67, m));
            }},
        {"a final comma continues, a comma and a blank does not",
            "Family: S\nCharMapSet: 2 200 1,\n201 2, 202 3,\n203 4, \n204 5\n",
            [](BmpFont& font) {
                // A line ending in a comma goes on at the next line, across two lines here; "203
                // 4," followed by a blank ends the map, so 204 is unmapped.
                EXPECT_EQ(GlyphOf(font, 200), 1);
                EXPECT_EQ(GlyphOf(font, 201), 2);
                EXPECT_EQ(GlyphOf(font, 202), 3);
                EXPECT_EQ(GlyphOf(font, 203), 4);
                EXPECT_EQ(GlyphOf(font, 204), 0xFFFF);
            }},
        {"the first mapping counts", "Family: S\nCharMapSet: 2 200 1, 200 9\nCharMapSet: 1 200 7\n",
            [](BmpFont& font) { EXPECT_EQ(GlyphOf(font, 200), 1); }},
        {"entries without all numbers are skipped",
            "Family: S\nCharMapSet: 2 200, 201 6,x,202 7\nKerningMap: 1 5 6, 7 8 -2\n",
            [](BmpFont& font) {
                // An entry short of numbers (200 without a glyph, the lone x, the kerning pair 5 6
                // without a value) is dropped, and reading goes on at the next comma.
                EXPECT_EQ(GlyphOf(font, 200), 0xFFFF);
                EXPECT_EQ(GlyphOf(font, 201), 6);
                EXPECT_EQ(GlyphOf(font, 202), 7);
                Kerning k;
                EXPECT_FALSE(font.GetKerning(5, 6, k, 0, false));
                EXPECT_TRUE(font.GetKerning(7, 8, k, 0, false));
            }},
        {"a 600-character line is cut at 511 and never continues", padded,
            [](BmpFont& font) {
                // Entries up to 1048 are read, 1049 falls past the cut, and the "120 5" line is
                // not taken as a continuation.
                EXPECT_EQ(GlyphOf(font, 1000), 2000);
                EXPECT_EQ(GlyphOf(font, 1048), 2048);
                EXPECT_EQ(GlyphOf(font, 1049), 0xFFFF);
                EXPECT_EQ(GlyphOf(font, 120), 0xFFFF);
                EXPECT_EQ(Family(font), u"After");
            }},
        {"CR, CR LF and LF end lines",
            "Family: S\rSize: 8\r\nWeight: 300\nCharMapSet: 1 200 3,\r\n201 4",
            [](BmpFont& font) {
                FontDescription d;
                ASSERT_TRUE(font.GetFontDescription(d));
                EXPECT_EQ(d.mSize, 8.0f);
                EXPECT_EQ(d.mWeight, 300.0f);
                // The continuation also holds when the comma is followed by CR LF.
                EXPECT_EQ(GlyphOf(font, 201), 4);
            }},
    };
    // Each case gets a fresh allocator and font; the inner block destroys the font before Live is
    // read, so a nonzero count means the font left memory allocated.
    for (const Case& c : cases) {
        CountingAllocator allocator;
        {
            BmpFont font(&allocator);
            // An ASSERT here ends the whole test, so later cases do not run after a failed open.
            ASSERT_TRUE(OpenText(font, c.text)) << c.name;
            SCOPED_TRACE(c.name);
            c.check(font);
        }
        EXPECT_EQ(allocator.Live(), 0u) << c.name;
    }
}

TEST(BmpFont, OpenAddsTheZeroWidthGlyphAndKeepsNoStream)
{
    BmpFont font;
    GlyphMetrics m;
    // Before Open the font has no glyphs, not even the zero-width one.
    EXPECT_FALSE(font.GetGlyphMetrics(kGlyphIdZeroWidth, m));
    IStream* none[] = {nullptr};
    EXPECT_FALSE(font.Open(none, 1));
    ASSERT_TRUE(OpenText(font, "Size: 12\n"));
    EXPECT_TRUE(font.GetGlyphMetrics(kGlyphIdZeroWidth, m));
    EXPECT_EQ(m.mAdvance, 0.0f);
    FontDescription d;
    // Without a Family line there is no description, though Size alone lets the font open.
    EXPECT_FALSE(font.GetFontDescription(d)); // no family
    EXPECT_EQ(font.GetStream(), nullptr);
    EXPECT_EQ(font.GetFontType(), kFontTypeBitmap);
    EXPECT_EQ(font.GetBitmapFormat(), 32u);
    EXPECT_EQ(font.GetOTF(), nullptr);
    EXPECT_FALSE(font.SetTransform(20.0f, 0, 0));
    // Open on an open font reads nothing.
    EXPECT_TRUE(OpenText(font, "Family: Other\n"));
    EXPECT_FALSE(font.GetFontDescription(d));

    // A file that defines the zero-width glyph keeps its own.
    BmpFont own;
    // Glyph 65534 is kGlyphIdZeroWidth, so this entry replaces the advance-0 glyph Open would add.
    ASSERT_TRUE(OpenText(own, "Family: S\nGlyphMetricsMap: 1 65534 0 0 0 1 1 0 0 5\n"));
    ASSERT_TRUE(own.GetGlyphMetrics(kGlyphIdZeroWidth, m));
    EXPECT_EQ(m.mAdvance, 5.0f);
    // Close keeps the size but not the family or glyphs.
    own.Close();
    EXPECT_FALSE(own.GetGlyphMetrics(kGlyphIdZeroWidth, m));
    EXPECT_EQ(Family(own), u"<none>");
}

TEST(BmpFont, CharacterSupportAndGlyphIds)
{
    BmpFont empty;
    ASSERT_TRUE(OpenText(empty, "Family: S\n"));
    BmpFont cyrillic;
    // 1046 is U+0416, mapped to glyph 0; 1025 is U+0401 and 1044 is U+0414.
    ASSERT_TRUE(OpenText(cyrillic, "Family: S\nCharMapSet: 3 1025 1, 1044 2, 1046 0\n"));
    BmpFont half;
    ASSERT_TRUE(OpenText(half, "Family: S\nCharMapSet: 1 1025 1\n"));
    struct Case {
        BmpFont* font;
        char16_t c;
        int script;
        bool supported;
    };
    // A script as a whole counts as supported with three Cyrillic characters mapped but not with
    // one; kScriptAny asks about the character itself.
    const Case cases[] = {
        {&empty, u'a', kScriptLatin, true}, // below U+0080 always
        {&empty, u'\u00E9', kScriptLatin, false},
        {&empty, 0xFFFF, kScriptAny, true},
        {&empty, u'\u0416', kScriptCyrillic, false},
        {&cyrillic, u'\u0416', kScriptCyrillic, true}, // the script as a whole
        {&half, u'\u0416', kScriptCyrillic, false},
        {&cyrillic, u'\u0416', kScriptAny, true}, // mapped
        {&cyrillic, u'\u0417', kScriptAny, false},
        {&cyrillic, u'\u0417', kScriptNone, false},
        {&cyrillic, u'\u0401', kScriptHan, true},
        {&cyrillic, u'\u0401', 64, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.font->IsCharSupported(c.c, Script(c.script)), c.supported)
            << int(c.c) << " " << c.script;
    }

    // Glyph 0 is a glyph of the font's own; U+2028 gives the zero-width
    // glyph, U+2029 the replacement, 0xFFFF or nothing.
    const char16_t text[] = {0x0416, 0x2028, 0x2029};
    uint16_t ids[3] = {};
    EXPECT_EQ(cyrillic.GetGlyphIds(text, 3, ids, false, 2, true), 3u);
    // Glyph 0 comes from the "1046 0" entry, so 0 is a real id here, not a failure.
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], kGlyphIdZeroWidth);
    EXPECT_EQ(ids[2], kGlyphIdInvalid);
    EXPECT_EQ(cyrillic.GetGlyphIds(text, 3, nullptr, false, 2, false), 2u);
    // With the fourth argument true, U+2029 gets the font's replacement glyph instead of
    // kGlyphIdInvalid.
    EXPECT_EQ(cyrillic.GetGlyphIds(text, 3, ids, true, 2, false), 3u);
    EXPECT_EQ(ids[2], cyrillic.GetReplacementGlyphId());
    const char latin[] = {'\xAD', 'z'};
    // The 8-bit form reads byte 0xAD as a character that gives the zero-width glyph.
    EXPECT_EQ(cyrillic.GetGlyphIds(latin, 2, ids, false, 2, false), 1u);
    EXPECT_EQ(ids[0], kGlyphIdZeroWidth);
}

TEST(BmpFont, KerningBothWays)
{
    BmpFont font;
    ASSERT_TRUE(OpenText(font, "Family: S\nKerningMap: 2 65 86 -1.5, 86 65 0.5\n"));
    Kerning k {9, 9};
    // Kerning is stored per ordered pair: 65 86 and 86 65 hold different values.
    ASSERT_TRUE(font.GetKerning(65, 86, k, 0, false));
    EXPECT_EQ(k.mX, -1.5f);
    EXPECT_EQ(k.mY, 0.0f);
    // With 1 as the fourth argument, the pair 86 65 gets the value stored for 65 86.
    ASSERT_TRUE(font.GetKerning(86, 65, k, 1, false));
    EXPECT_EQ(k.mX, -1.5f);
    ASSERT_TRUE(font.GetKerning(86, 65, k, 0, false));
    EXPECT_EQ(k.mX, 0.5f);
    k = {9, 9};
    // A missing pair returns false and zeroes both fields that held 9.
    EXPECT_FALSE(font.GetKerning(65, 65, k, 0, false));
    EXPECT_EQ(k.mX, 0.0f);
    EXPECT_EQ(k.mY, 0.0f);
}

// Glyph 65 at pen (10, 20) with bearings (1.5, 11.75), 6 x 12; glyph 66
// names texture 1, which does not exist.
const std::string kTexturedFont = "Family: Tiles\nSize: 16\nTexture0: 0 64 32 tiles.rgba\n"
                                  "GlyphMetricsMap: 2 65 0 10 20 6 12 1.5 11.75 8, "
                                  "66 1 0 0 4 4 0 4 5\n"
                                  "CharMapSet: 2 65 65, 66 66\n";

TEST(BmpFont, RegistersGlyphAreasWithTheGlyphCache)
{
    CpuGlyphCache cache;
    BmpFont font;
    font.SetGlyphCache(&cache);
    ASSERT_TRUE(OpenText(font, kTexturedFont));
    BmpTextureInfo* texture = font.GetBmpTextureInfo(0);
    GlyphTextureInfo info;
    // The cache's area is left x + bearing and top y - bearing, over the texture size: (10 + 1.5)
    // / 64 and (20 - 11.75) / 32, with 6 and 12 added for the far corner.
    ASSERT_TRUE(cache.GetGlyphTextureInfo(&font, 65, info));
    EXPECT_EQ(info.mpTextureInfo, texture);
    EXPECT_FLOAT_EQ(info.mX1, 11.5f / 64);
    EXPECT_FLOAT_EQ(info.mY1, 8.25f / 32);
    EXPECT_FLOAT_EQ(info.mX2, 17.5f / 64);
    EXPECT_FLOAT_EQ(info.mY2, 20.25f / 32);
    EXPECT_FALSE(cache.GetGlyphTextureInfo(&font, 66, info)); // no texture 1: skipped
    EXPECT_FALSE(cache.GetGlyphTextureInfo(&font, kGlyphIdZeroWidth + 1, info));

    // The font's own answer cuts the bearings to whole pixels first.
    ASSERT_TRUE(font.GetGlyphTextureInfo(65, info));
    // Bearings 1.5 and 11.75 become 1 and 11 first: (10 + 1) / 64 and (20 - 11) / 32.
    EXPECT_FLOAT_EQ(info.mX1, 11.0f / 64);
    EXPECT_FLOAT_EQ(info.mY1, 9.0f / 32);
    EXPECT_FLOAT_EQ(info.mX2, 17.0f / 64);
    EXPECT_FLOAT_EQ(info.mY2, 21.0f / 32);
    EXPECT_FALSE(font.GetGlyphTextureInfo(66, info));
    EXPECT_FALSE(font.GetGlyphTextureInfo(67, info));
    // The cache holds no reference until a texture is added to it.
    EXPECT_EQ(texture->mRefCount, 1);
}

TEST(BmpFont, TexturesComeFromTheGlyphCache)
{
    CountingAllocator allocator;
    {
        CpuGlyphCache cache(&allocator);
        cache.Init(1, 0);
        BmpFont font(&allocator);
        font.SetGlyphCache(&cache);
        // 64 x 32 pixels of 4 bytes, each pixel's first byte its x, its second its y.
        std::string pixels(64 * 32 * 4, '\0');
        for (size_t y = 0; y < 32; ++y) {
            for (size_t x = 0; x < 64; ++x) {
                pixels[4 * (y * 64 + x)] = char(x);
                pixels[4 * (y * 64 + x) + 1] = char(y);
            }
        }
        TextStream description(kTexturedFont);
        TextStream image(pixels);
        IStream* streams[] = {description.Get(), image.Get()};

        // Without the loading option the texture stays without image.
        ASSERT_TRUE(font.Open(streams, 2));
        const Font::GlyphBitmap* bitmap = nullptr;
        // Open alone reads only the description; the image stream goes unused and the cache
        // creates no texture.
        EXPECT_FALSE(font.RenderGlyphBitmap(&bitmap, 65, 0, 0, 0));
        EXPECT_EQ(cache.mCreated, 0);
        EXPECT_FALSE(font.ReadBmpTexture(image.Get(), 1));

        font.SetOption(BmpFont::kOptionLoadTextures, 1);
        // With the option set, texture 0 is made from the image stream through the cache, and the
        // font keeps no pointer to the stream.
        ASSERT_TRUE(font.ReadBmpTexture(image.Get(), 0));
        BmpTextureInfo* texture = font.GetBmpTextureInfo(0);
        EXPECT_EQ(cache.mCreated, 1);
        EXPECT_NE(texture->mTexture, 0u);
        EXPECT_EQ(texture->mpImageStream, nullptr);
        EXPECT_EQ(cache.GetTextureInfo(0), texture); // added beyond the limit of 1
        // Two references: the font's and the cache's, the cache's surviving Close below.
        EXPECT_EQ(texture->mRefCount, 2);
        EXPECT_EQ(font.GetBitmapFormat(), 32u);

        ASSERT_TRUE(font.RenderGlyphBitmap(&bitmap, 65, 0, 0, 0));
        // The stride is a whole 64-pixel texture row, and the first pixel is texture pixel (11,
        // 9), taken from the whole-pixel bearings.
        EXPECT_EQ(bitmap->mWidth, 6u);
        EXPECT_EQ(bitmap->mHeight, 12u);
        EXPECT_EQ(bitmap->mStride, 64u * 4);
        EXPECT_EQ(bitmap->mFormat, 32u);
        EXPECT_EQ(bitmap->mMetrics.mAdvance, 8.0f);
        EXPECT_EQ(bitmap->mpData[0], 11); // x + 1
        EXPECT_EQ(bitmap->mpData[1], 9); // y - 11
        // Row 11, pixel 5 is texture pixel (16, 20), so its y byte is 20.
        EXPECT_EQ(bitmap->mpData[11 * bitmap->mStride + 4 * 5 + 1], 20);
        EXPECT_FALSE(font.RenderGlyphBitmap(&bitmap, 66, 0, 0, 0));

        // The cache keeps its own reference after the font closes.
        font.Close();
        // Close drops the font's reference, leaving the cache's; Shutdown then drops that one, so
        // Live reaches 0.
        EXPECT_EQ(texture->mRefCount, 1);
        cache.Shutdown();
    }
    EXPECT_EQ(allocator.Live(), 0u);
}

TEST(BmpFont, GlyphsOutsideTheImageAreNotHandedOut)
{
    CpuGlyphCache cache;
    BmpFont font;
    font.SetGlyphCache(&cache);
    font.SetOption(BmpFont::kOptionLoadTextures, 1);
    // Glyph 1 reaches past the right edge, glyph 2 above the top.
    TextStream description(
        "Family: S\nTexture0: 0 8 8 t\n"
        "GlyphMetricsMap: 2 1 0 6 4 4 2 0 2 4, 2 0 0 1 2 2 0 2 2, 3 0 0 4 0 0 0 0 1\n");
    TextStream image(std::string(8 * 8 * 4, 'x'));
    IStream* streams[] = {description.Get(), image.Get()};
    ASSERT_TRUE(font.Open(streams, 2));
    const Font::GlyphBitmap* bitmap = nullptr;
    // Glyph 1 spans x 6 to 10 in an 8-wide texture; glyph 2's top is 1 - 2 = -1.
    EXPECT_FALSE(font.RenderGlyphBitmap(&bitmap, 1, 0, 0, 0));
    EXPECT_FALSE(font.RenderGlyphBitmap(&bitmap, 2, 0, 0, 0));
    // Glyph 3 is 0 x 0 inside the texture, so it is handed out with no data.
    ASSERT_TRUE(font.RenderGlyphBitmap(&bitmap, 3, 0, 0, 0));
    EXPECT_EQ(bitmap->mWidth, 0u);
    EXPECT_EQ(bitmap->mpData, nullptr);
}

TEST(BmpFont, TexturesSetByTheOwner)
{
    CpuGlyphCache cache;
    cache.Init(1, 0);
    BmpFont font;
    font.SetGlyphCache(&cache);
    ASSERT_TRUE(OpenText(font, "Family: S\nTexture: 0 16 16 a\n"));
    CountingAllocator allocator;
    auto* info
        = new (allocator.Alloc(sizeof(BmpTextureInfo), "info", 0)) BmpTextureInfo(&allocator);
    info->mTexture = 5;
    info->mWidth = 32;
    info->mHeight = 32;
    // Setting slot 2 grows the list to three with slot 1 empty, and the cache takes the info as
    // well.
    font.SetBmpTextureInfo(2, info);
    EXPECT_EQ(font.GetTextureCount(), 3u);
    EXPECT_EQ(font.GetBmpTextureInfo(1), nullptr);
    EXPECT_EQ(font.GetBmpTextureInfo(2), info);
    EXPECT_EQ(cache.GetTextureInfo(0), info);
    EXPECT_EQ(info->mRefCount, 2);
    font.SetBmpTextureInfo(300, info); // beyond what a glyph can name
    EXPECT_EQ(font.GetTextureCount(), 3u);

    // SetBmpTexture sets texture 0's handle and the font's bitmap format.
    font.SetBmpTexture(0, 42, 34);
    EXPECT_EQ(font.GetBmpTextureInfo(0)->mTexture, 42u);
    EXPECT_EQ(font.GetBitmapFormat(), 34u);
    EXPECT_EQ(cache.GetTextureInfoCount(), 1u); // the limit of 1 holds
    font.SetBmpTexture(7, 1, 1); // no texture 7: nothing
    EXPECT_EQ(font.GetTextureCount(), 3u);
    font.Close();
    EXPECT_EQ(info->mRefCount, 1);
    // Close dropped one of the two references; Shutdown releases the other, and the info is freed
    // through the allocator it was made with, so Live reaches 0 with no delete here.
    cache.Shutdown();
    EXPECT_EQ(allocator.Live(), 0u);
}

} // namespace
