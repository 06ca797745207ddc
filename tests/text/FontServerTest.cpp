// The font server on the test faces, the fixture folder of bitmap and
// polygon faces and the bundle's faces: registration, the description
// score, choosing and falling back, the font cache, freeing and removing
// fonts, bitmap textures and glyph effects.
#include "text/FontServer.h"
#include "files/io/MemoryStream.h"
#include "text/BmpFont.h"
#include "text/CpuGlyphCache.h"
#include "text/FontSet.h"
#include "text/LayoutSettings.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Text;
using Qorv::IO::MemoryStream;
using TextTest::CountingAllocator;
using TextTest::CpuGlyphCache;
using TextTest::LibraryScope;

// Each byte becomes one UTF-16 unit, which keeps ASCII paths intact.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::u16string FontDirectory()
{
    return Wide(TextTest::FixturePath("fontdir"));
}

std::u16string TestFontDirectory()
{
    return Wide(DAVIVOV_TEST_FONTS_DIR);
}

// Families fill the style's name slots in order, each cut to kFamilyNameCapacity - 1 units; size
// and weight are then set directly.
TextStyle Style(
    std::initializer_list<const char16_t*> families, float size = 12.0f, float weight = 400.0f)
{
    TextStyle style;
    int i = 0;
    for (const char16_t* family : families) {
        std::u16string(family).copy(style.mFamilyNames[i], FontStyle::kFamilyNameCapacity - 1);
        ++i;
    }
    style.mSize = size;
    style.mWeight = weight;
    return style;
}

FontDescription Describe(Font* font)
{
    FontDescription description;
    EXPECT_TRUE(font->GetFontDescription(description));
    return description;
}

// Members are built in declaration order and destroyed in reverse, so the server and cache are
// gone before the library scope and the allocator they draw on.
class FontServerTest : public ::testing::Test {
protected:
    // Only the containers of the server and the cache, and FreeType, keep
    // memory: every font, stream, face, texture and effect is gone.
    void TearDown() override
    {
        // The server is shut down before the cache, then every allocation still live is listed by
        // name; only the excluded names may remain.
        mServer.Shutdown();
        mCache.Shutdown();
        std::set<std::string> live = mAllocator.LiveOtherThan("QorvText/FontServer");
        live.erase("QorvText::Cache::GlyphMap");
        live.erase("QorvText/FreeType");
        EXPECT_EQ(live, std::set<std::string>());
    }

    // The family and weight of the font chosen for a character; the
    // caller's reference is given back.
    std::optional<std::pair<std::u16string, float>> Chosen(const TextStyle& style, char16_t c)
    {
        // The final true asks for the font to be cached, so releasing the returned reference
        // leaves the font alive in the server's cache.
        Font* font = mServer.GetFont(&style, nullptr, 0, c, kScriptAny, true);
        if (!font) {
            return std::nullopt;
        }
        const FontDescription d = Describe(font);
        font->Release();
        return std::make_pair(std::u16string(d.mFamily), d.mWeight);
    }

    CountingAllocator mAllocator;
    LibraryScope mLibrary {&mAllocator};
    CpuGlyphCache mCache {&mAllocator};
    FontServer mServer {&mAllocator};
};

TEST_F(FontServerTest, DirectoriesRegisterEachFaceOnceInSortedOrder)
{
    // A folder already registered adds nothing the second time; with a trailing slash it is still
    // the same folder.
    EXPECT_EQ(mServer.AddDirectory(FontDirectory().c_str(), nullptr), 2u);
    EXPECT_EQ(mServer.AddDirectory(FontDirectory().c_str(), nullptr), 0u);
    EXPECT_EQ(mServer.AddDirectory(TestFontDirectory().c_str(), nullptr), 5u);
    EXPECT_EQ(mServer.AddDirectory((TestFontDirectory() + u"/").c_str(), nullptr), 0u);

    // The last-resort family first, then the others sorted; within a family
    // the files in sorted order ("-" before ".").
    struct Expected {
        const char16_t* family;
        float weight;
        uint32_t style;
        float size;
    };
    const Expected expected[] = {
        {u"DejaVu Sans", 700, 0, 0},
        {u"DejaVu Sans", 400, 2, 0}, // oblique faces are marked italic
        {u"DejaVu Sans", 400, 0, 0},
        {u"Board Bitmap", 400, 0, 12},
        {u"Board Bitmap", 700, 0, 12},
        {u"DejaVu Sans Mono", 400, 0, 0},
        {u"Droid Sans Fallback", 400, 0, 0},
    };
    // EnumerateFonts returns the total count whatever capacity is given, so 3 slots still report
    // 7.
    ASSERT_EQ(mServer.EnumerateFonts(nullptr, 0), 7u);
    FontDescription descriptions[8];
    EXPECT_EQ(mServer.EnumerateFonts(descriptions, 3), 7u);
    EXPECT_EQ(mServer.EnumerateFonts(descriptions, 8), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(std::u16string(descriptions[i].mFamily), expected[i].family) << i;
        EXPECT_EQ(descriptions[i].mWeight, expected[i].weight) << i;
        EXPECT_EQ(descriptions[i].mStyle, expected[i].style) << i;
        EXPECT_EQ(descriptions[i].mSize, expected[i].size) << i;
    }
    // Polygon faces only when asked for by pattern.
    EXPECT_EQ(mServer.AddDirectory(FontDirectory().c_str(), u"*.txt,*.polygonFont"), 1u);
}

TEST_F(FontServerTest, DirectoryArgumentsThatGiveNothing)
{
    // A 511-unit name, an empty name, null and a missing folder must each register nothing.
    const std::u16string longest(511, u'a');
    const char16_t* cases[] = {nullptr, u"", longest.c_str(), u"/nonexistent/fonts"};
    for (const char16_t* directory : cases) {
        EXPECT_EQ(mServer.AddDirectory(directory, nullptr), 0u);
    }
    EXPECT_EQ(mServer.EnumerateFonts(nullptr, 0), 0u);
}

TEST_F(FontServerTest, FilesAreTypedByTheirExtension)
{
    namespace fs = std::filesystem;
    const fs::path scratch = fs::path(DAVIVOV_TEST_OUTPUT_DIR) / "fontserver-files";
    // The scratch folder is emptied on every run so copy_file never meets an existing target.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path fixtures = TextTest::FixturePath("fontdir");
    fs::copy_file(fixtures / "board.bmpFont", scratch / "BOARD.BMPFONT");
    fs::copy_file(fs::path(DAVIVOV_TEST_FONTS_DIR) / "DejaVuSansMono.ttf", scratch / "mono.data");
    fs::copy_file(fs::path(DAVIVOV_TEST_FONTS_DIR) / "DejaVuSans.ttf", scratch / "sans");
    struct Case {
        fs::path path;
        FontType type;
        uint32_t added;
        const char16_t* family;
    };
    // Upper-case extensions, unknown extensions and no extension are still recognised by content.
    // An explicit outline type on a bitmap file, a broken file, a text file or a missing file adds
    // nothing.
    const Case cases[] = {
        {scratch / "BOARD.BMPFONT", kFontTypeNone, 1, u"Board Bitmap"},
        {scratch / "mono.data", kFontTypeNone, 1, u"DejaVu Sans Mono"},
        {scratch / "sans", kFontTypeNone, 1, u"DejaVu Sans"},
        {fixtures / "tokens.polygonFont", kFontTypeNone, 1, u"Board Tokens"},
        {fixtures / "broken.ffs", kFontTypeNone, 0, nullptr},
        {fixtures / "notes.txt", kFontTypeNone, 0, nullptr},
        {fixtures / "board.bmpFont", kFontTypeOutline, 0, nullptr},
        {fixtures / "missing.ttf", kFontTypeNone, 0, nullptr},
    };
    for (const Case& c : cases) {
        FontDescription description;
        EXPECT_EQ(mServer.AddFace(Wide(c.path.string()).c_str(), c.type, &description), c.added)
            << c.path;
        if (c.family) {
            EXPECT_EQ(std::u16string(description.mFamily), c.family) << c.path;
        }
    }
    // The same face again is not added; the caller gets the registered one.
    FontDescription again;
    // A duplicate returns 0 but still fills the description from the registered face (size 12).
    EXPECT_EQ(
        mServer.AddFace(Wide((fixtures / "board.bmpFont").string()).c_str(), kFontTypeNone, &again),
        0u);
    EXPECT_EQ(again.mSize, 12.0f);
    EXPECT_EQ(mServer.EnumerateFonts(nullptr, 0), 4u);
}

// A TrueType collection of the given fonts: each font's directory moves
// into the file, its table offsets counted from the start of the file.
std::vector<uint8_t> BuildCollection(const std::vector<std::vector<uint8_t>>& fonts)
{
    // Header: the tag, version 1.0 and the font count, followed by one 32-bit offset per font.
    // With three fonts the first font starts at 12 + 12 = 24.
    TextTest::Bytes header;
    header.Tag("ttcf").U32(0x00010000).U32(uint32_t(fonts.size()));
    size_t at = 12 + 4 * fonts.size();
    std::vector<uint8_t> body;
    for (const std::vector<uint8_t>& font : fonts) {
        header.U32(uint32_t(at));
        std::vector<uint8_t> moved = font;
        // The big-endian table count sits at bytes 4–5 of a font. Each 16-byte table record
        // follows the 12-byte offset table, with its offset at byte 8 of the record.
        const uint32_t tables = uint32_t(font[4]) << 8 | font[5];
        for (uint32_t i = 0; i < tables; ++i) {
            uint8_t* offset = &moved[12 + 16 * i + 8];
            uint32_t value = uint32_t(offset[0]) << 24 | uint32_t(offset[1]) << 16
                | uint32_t(offset[2]) << 8 | offset[3];
            // A table at offset 100 in a font placed at 24 becomes 124 in the collection.
            value += uint32_t(at);
            for (int k = 0; k < 4; ++k) {
                offset[k] = uint8_t(value >> (24 - 8 * k));
            }
        }
        body.insert(body.end(), moved.begin(), moved.end());
        // Rounding up to a multiple of 4 keeps each next font's start aligned: a 1001-byte body
        // grows to 1004.
        body.resize((body.size() + 3) & ~size_t(3));
        at = 12 + 4 * fonts.size() + body.size();
    }
    std::vector<uint8_t> file = header.Data();
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST_F(FontServerTest, CollectionsRegisterEveryFace)
{
    std::vector<uint8_t> collection = BuildCollection({
        TextTest::ReadFile(TextTest::FontPath("DejaVuSans.ttf")),
        TextTest::ReadFile(TextTest::FontPath("DejaVuSans-Bold.ttf")),
        TextTest::ReadFile(TextTest::FontPath("DejaVuSansMono.ttf")),
    });
    auto* stream = new MemoryStream(collection.data(), uint32_t(collection.size()), true, false);
    // The test holds its own reference so the stream outlives the AddFace calls.
    stream->AddRef();
    EXPECT_EQ(mServer.AddFace(stream, kFontTypeOutline, nullptr), 3u);
    // Adding the same stream again registers nothing, whether the type is outline or left for the
    // server to detect.
    EXPECT_EQ(mServer.AddFace(stream, kFontTypeOutline, nullptr), 0u);
    EXPECT_EQ(mServer.AddFace(stream, kFontTypeNone, nullptr), 0u);
    stream->Release(); // the faces hold their own references

    // The third face's font opens from the shared stream at index 2.
    const auto mono = Chosen(Style({u"DejaVu Sans Mono"}), u'x');
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->first, u"DejaVu Sans Mono");
    // With bold asked for, the bold face from the collection's second slot is chosen.
    const auto bold = Chosen(Style({u"DejaVu Sans"}, 20, 700), u'x');
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->second, 700.0f);
}

TEST_F(FontServerTest, DescriptionScores)
{
    struct Case {
        const char* name;
        FontDescription face;
        TextStyle style;
        int score;
    };
    auto face = [](const char16_t* family, float size, float weight) {
        FontDescription d;
        std::u16string(family).copy(d.mFamily, 31);
        d.mSize = size;
        d.mWeight = weight;
        return d;
    };
    auto styled = [](TextStyle style, auto change) {
        change(style);
        return style;
    };
    const TextStyle sans = Style({u"Sans"});
    // The numbers fix the scoring. An exact scalable match scores 990. A bold style on a regular
    // face loses 75. A 12-point bitmap asked at 24 scores 760, and at 70 it drops to -160. An
    // exact bitmap size scores 998, even through the second family. A missing family costs 250,
    // while pitch alone costs nothing.
    const Case cases[] = {
        {"scalable, all else equal", face(u"Sans", 0, 400), sans, 990},
        {"regular face, bold style", face(u"Sans", 0, 400), Style({u"SANS"}, 12, 700), 915},
        {"bold face, bold style", face(u"Sans", 0, 700), Style({u"sans"}, 12, 700), 990},
        {"bitmap of 12 at 24", face(u"Sans", 12, 400), Style({u"Sans"}, 24), 760},
        {"bitmap of 12 at 70", face(u"Sans", 12, 400), Style({u"Sans"}, 70), -160},
        {"second family, exact bitmap", face(u"Sans", 12, 400), Style({u"Serif", u"Sans"}), 998},
        {"no family, other pitch", face(u"Mono", 0, 400),
            styled(sans, [](TextStyle& s) { s.mPitch = 1; }), 740},
        {"family, other pitch", face(u"Sans", 0, 400),
            styled(sans, [](TextStyle& s) { s.mPitch = 1; }), 990},
        {"italic for oblique", face(u"Sans", 0, 400),
            styled(sans, [](TextStyle& s) { s.mStyle = 2; }), 890},
        {"oblique for italic",
            [&] {
                // Style 1 on the face: an italic request scores 970 against it but only 890
                // against an upright face.
                FontDescription d = face(u"Sans", 0, 400);
                d.mStyle = 1;
                return d;
            }(),
            styled(sans, [](TextStyle& s) { s.mStyle = 2; }), 970},
        {"stretch, variant, smoothing", face(u"Sans", 0, 400),
            styled(sans,
                [](TextStyle& s) {
                    // Stretch costs 30, variant costs 50 and smoothing costs 5 off the 990.
                    s.mStretch = 1.5f;
                    s.mVariant = 1;
                    s.mSmooth = 1;
                }),
            990 - 30 - 50 - 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mServer.GetFontDescriptionScore(c.face, c.style), c.score) << c.name;
    }
}

TEST_F(FontServerTest, ChoosingAndFallingBack)
{
    ASSERT_EQ(mServer.AddDirectory(TestFontDirectory().c_str(), nullptr), 5u);
    struct Case {
        const char* name;
        TextStyle style;
        char16_t c;
        int fallback; // option 8
        const char16_t* family; // null: no font
        float weight;
    };
    const char16_t kana = u'\u3042';
    const Case cases[] = {
        {"bold face for a bold style", Style({u"DejaVu Sans"}, 12, 700), u'A', 0, u"DejaVu Sans",
            700},
        {"family names in any ASCII case", Style({u"dEJAVU sANS MONO"}), u'A', 0,
            u"DejaVu Sans Mono", 400},
        {"second family when the first is missing", Style({u"Nowhere", u"DejaVu Sans Mono"}), u'A',
            0, u"DejaVu Sans Mono", 400},
        {"non-ASCII letters must match in case", Style({u"D\u00C9JAVU SANS MONO"}), u'A', 0,
            u"DejaVu Sans", 700},
        {"a character the family lacks, no fallback: the first face", Style({u"DejaVu Sans Mono"}),
            kana, 0, u"DejaVu Sans", 700},
        {"with fallback: the first family showing it", Style({u"DejaVu Sans Mono"}), kana, 1,
            u"Droid Sans Fallback", 400},
        {"fallback weighs the faces of that family", Style({u"Nowhere"}, 12, 700), u'\u00E9', 1,
            u"DejaVu Sans", 700},
        {"fallback to a regular face", Style({u"Nowhere"}), u'\u00E9', 1, u"DejaVu Sans", 400},
    };
    for (const Case& c : cases) {
        // Set on every case because cases differ: with fallback on, the first family that has the
        // character wins, and its faces are then weighed by weight.
        mServer.SetOption(FontServer::kOptionFallback, c.fallback);
        const auto chosen = Chosen(c.style, c.c);
        ASSERT_TRUE(chosen) << c.name;
        EXPECT_EQ(chosen->first, c.family) << c.name;
        EXPECT_EQ(chosen->second, c.weight) << c.name;
    }
}

TEST_F(FontServerTest, StrictFamilyOption)
{
    ASSERT_EQ(mServer.AddDirectory(TestFontDirectory().c_str(), nullptr), 5u);
    // With strict family set, no matching family means no font at all.
    mServer.SetOption(FontServer::kOptionStrictFamily, 2);
    Font* fonts[4] = {};
    const TextStyle none;
    // An empty style and a null style both give nothing.
    EXPECT_EQ(mServer.GetFont(&none, fonts, 4, u'A', kScriptAny, true), nullptr);
    EXPECT_EQ(mServer.GetFont(nullptr, nullptr, 0, u'A', kScriptAny, true), nullptr);
    const TextStyle missing = Style({u"Nowhere"});
    EXPECT_EQ(mServer.GetFont(&missing, fonts, 4, u'A', kScriptAny, true), nullptr);
    EXPECT_EQ(fonts[0], nullptr); // what was handed out is taken back
    const TextStyle sans = Style({u"Nowhere", u"dejavu sans"});
    Font* font = mServer.GetFont(&sans, fonts, 4, u'A', kScriptAny, true);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fonts[0], font);
    EXPECT_EQ(font->GetRefCount(), 2); // the cache's and the array's
    fonts[0]->Release();
    // Option 9 without bit 1 is not strict.
    mServer.SetOption(FontServer::kOptionStrictFamily, 1);
    EXPECT_TRUE(Chosen(missing, u'A'));
    EXPECT_EQ(mServer.GetOption(FontServer::kOptionStrictFamily), 1);
    // Option 10 is not stored and reads back as 0. The outline-first and bitmap-first options read
    // 1 and -1 by default.
    mServer.SetOption(10, 5);
    EXPECT_EQ(mServer.GetOption(10), 0);
    EXPECT_EQ(mServer.GetOption(FontServer::kOptionOutlineFirst), 1);
    EXPECT_EQ(mServer.GetOption(FontServer::kOptionBitmapFirst), -1);
}

TEST_F(FontServerTest, CachedFontsServeNearbySizes)
{
    ASSERT_EQ(
        mServer.AddFace(Wide(TextTest::FontPath("DejaVuSans.ttf")).c_str(), kFontTypeNone, nullptr),
        1u);
    // The reference is released before returning, so the pointer serves only to compare which
    // cached font was picked.
    auto pick = [this](const TextStyle& style) {
        Font* font = mServer.GetFont(&style, nullptr, 0, u'A', kScriptAny, true);
        EXPECT_NE(font, nullptr);
        font->Release();
        return font;
    };
    TextStyle style = Style({u"DejaVu Sans"}, 12.01f);
    Font* first = pick(style);
    EXPECT_EQ(first->GetSize(), 12.01f);
    style.mSize = 12.04f;
    // 12.01 and 12.04 share one font, while 12.1 gets its own. Smoothing also splits the cache,
    // even at the same size.
    EXPECT_EQ(pick(style), first);
    style.mSize = 12.1f;
    Font* larger = pick(style);
    EXPECT_NE(larger, first);
    style.mSize = 12.01f;
    style.mSmooth = 1;
    EXPECT_NE(pick(style), first);

    style = Style({u"DejaVu Sans"}, 30);
    style.mEffect = 5;
    Font* effect = pick(style);
    style.mEffectX = 3;
    style.mEffectColorA = 0xFF00FF00;
    // Effect offset and colour do not split the cache; a different effect id does.
    EXPECT_EQ(pick(style), effect);
    style.mEffect = 6;
    EXPECT_NE(pick(style), effect);
    // Without caching a new font is made and not kept.
    Font* uncached = mServer.GetFont(&style, nullptr, 0, u'A', kScriptAny, false);
    ASSERT_NE(uncached, nullptr);
    EXPECT_EQ(uncached->GetRefCount(), 1);
    uncached->Release();
    // Five cached fonts: 12.01, 12.1, 12.01 smoothed, effect 5 and effect 6. The uncached font is
    // already gone.
    EXPECT_EQ(mServer.FreeUnusedFonts(), 5u);
}

TEST_F(FontServerTest, ResultArraysAndFontSets)
{
    ASSERT_EQ(mServer.AddDirectory(TestFontDirectory().c_str(), nullptr), 5u);
    const TextStyle style = Style({u"DejaVu Sans Mono", u"DejaVu Sans", u"Missing"}, 16, 700);
    Font* fonts[3] = {};
    // The array takes one font per family that has a face. Bold DejaVu Sans outscores Mono, and
    // "Missing" leaves its slot null.
    Font* result = mServer.GetFont(&style, fonts, 3, u'A', kScriptAny, true);
    ASSERT_NE(result, nullptr);
    // The bold DejaVu Sans scores best: it moves to the front.
    EXPECT_EQ(fonts[0], result);
    EXPECT_EQ(Describe(fonts[0]).mWeight, 700.0f);
    ASSERT_NE(fonts[1], nullptr);
    EXPECT_EQ(std::u16string(Describe(fonts[1]).mFamily), u"DejaVu Sans Mono");
    EXPECT_EQ(fonts[2], nullptr);
    EXPECT_EQ(result->GetRefCount(), 2);
    fonts[0]->Release();
    fonts[1]->Release();

    {
        LayoutSettings settings;
        // A font set replaces the array, with 8 as its capacity.
        Font* chosen = mServer.GetFont(&style, settings.mFontSet, 8, u'A', kScriptAny, true);
        EXPECT_EQ(chosen, result);
        EXPECT_EQ(settings.mFontSet.Size(), 2u);
        EXPECT_TRUE(settings.mFontSet.Contains(result));
        EXPECT_EQ(result->GetRefCount(), 2); // the cache's and the set's
        // A layout's fonts stay; the others go.
        const TextStyle other = Style({u"DejaVu Sans"}, 9);
        Font* unused = mServer.GetFont(&other, nullptr, 0, u'A', kScriptAny, true);
        ASSERT_NE(unused, nullptr);
        unused->Release();
        // Only the size-9 font is freed; the two fonts held by the set survive, and a second call
        // frees nothing.
        EXPECT_EQ(mServer.FreeUnusedFonts(), 1u);
        EXPECT_EQ(result->GetRefCount(), 2);
        EXPECT_EQ(mServer.FreeUnusedFonts(), 0u);
    }
    // Once the settings are destroyed, the set's two fonts are unused too.
    EXPECT_EQ(mServer.FreeUnusedFonts(), 2u);
}

TEST_F(FontServerTest, FreedAndRemovedFontsLeaveTheGlyphCache)
{
    mCache.Init(1, 1);
    mServer.SetDefaultGlyphCache(&mCache);
    ASSERT_EQ(mServer.AddDirectory(TestFontDirectory().c_str(), nullptr), 5u);
    const TextStyle sans = Style({u"DejaVu Sans"});
    const TextStyle mono = Style({u"DejaVu Sans Mono"});
    Font* kept = mServer.GetFont(&sans, nullptr, 0, u'A', kScriptAny, true);
    Font* freed = mServer.GetFont(&mono, nullptr, 0, u'A', kScriptAny, true);
    ASSERT_TRUE(kept && freed);
    const uint8_t ink[4] = {};
    GlyphTextureInfo info;
    // Each font gets one 2×2 A8 glyph texture, so removing a font from the cache can be seen per
    // font.
    ASSERT_TRUE(mCache.AddGlyphTexture(kept, 1, ink, 2, 2, 2, kTextureFormatA8, info));
    ASSERT_TRUE(mCache.AddGlyphTexture(freed, 1, ink, 2, 2, 2, kTextureFormatA8, info));
    freed->Release();
    // Freeing the mono font also drops its glyph textures, while the kept font's textures stay.
    EXPECT_EQ(mServer.FreeUnusedFonts(), 1u);
    EXPECT_FALSE(mCache.GetGlyphTextureInfo(freed, 1, info));
    EXPECT_TRUE(mCache.GetGlyphTextureInfo(kept, 1, info));

    EXPECT_EQ(mServer.RemoveFace(u"Nowhere"), 0u);
    // The family matches regardless of ASCII case. All DejaVu Sans faces go (enumeration falls
    // from 5 to 2, leaving Mono and Droid), and so do their glyph textures. A second removal finds
    // nothing.
    EXPECT_EQ(mServer.RemoveFace(u"DEJAVU SANS"), 1u);
    EXPECT_FALSE(mCache.GetGlyphTextureInfo(kept, 1, info));
    EXPECT_EQ(kept->Release(), 0); // the removed face gave its reference back
    EXPECT_EQ(mServer.EnumerateFonts(nullptr, 0), 2u);
    EXPECT_EQ(mServer.RemoveFace(u"dejavu sans"), 0u);
}

// A bitmap font that counts the questions about its characters.
class CountingBmpFont : public BmpFont {
public:
    using BmpFont::BmpFont;
    bool IsCharSupported(char16_t c, Script script) override
    {
        ++mQuestions;
        return BmpFont::IsCharSupported(c, script);
    }
    int mQuestions = 0;
};

TEST_F(FontServerTest, CachedFontsAnswerForTheirFamily)
{
    auto* font = new (mAllocator.Alloc(sizeof(CountingBmpFont), "counting", 0))
        CountingBmpFont(&mAllocator);
    font->AddRef();
    std::vector<uint8_t> bytes = TextTest::ReadFile(TextTest::FixturePath("fontdir/board.bmpFont"));
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), true, false);
    Qorv::IO::IStream* streams[] = {&stream};
    ASSERT_TRUE(font->Open(streams, 1));
    const int probes = font->mQuestions; // the supported-script set
    // A font already added, or a null font, is refused. The server keeps one reference beside the
    // test's.
    EXPECT_TRUE(mServer.AddFont(font, nullptr));
    EXPECT_FALSE(mServer.AddFont(font, nullptr));
    EXPECT_FALSE(mServer.AddFont(nullptr, nullptr));
    EXPECT_EQ(font->GetRefCount(), 2);

    const TextStyle style = Style({u"board bitmap"});
    struct Case {
        char16_t c;
        int questions; // asked of the cached font
    };
    // Zero-width space and byte-order mark are answered without asking the font; 'A' and 'é' each
    // ask the cached font once.
    for (const Case& c : {Case {0x200B, 0}, Case {0xFEFF, 0}, Case {u'A', 1}, Case {0x00E9, 1}}) {
        // Resetting to the count after Open isolates the questions caused by this lookup.
        font->mQuestions = probes;
        // Unsupported characters fall back to the first face: the same font.
        EXPECT_EQ(mServer.GetFont(&style, nullptr, 0, c.c, kScriptAny, true), font) << int(c.c);
        // Gives back the reference that GetFont handed out.
        font->Release();
        EXPECT_EQ(font->mQuestions - probes, c.questions) << int(c.c);
    }
    font->Release();
}

TEST_F(FontServerTest, BitmapFacesLoadTexturesBesideTheirDescription)
{
    mCache.Init(1, 0);
    mServer.SetDefaultGlyphCache(&mCache);
    mServer.SetOption(FontServer::kOptionBitmapFirst, 1); // textures through the glyph cache
    ASSERT_EQ(mServer.AddDirectory(FontDirectory().c_str(), nullptr), 2u);
    struct Case {
        float weight;
        uint8_t shade; // the blue byte of the face's texture
    };
    // Weight picks the regular or bold bitmap face. Each face's texture has a different blue byte
    // in the rendered glyph.
    for (const Case& c : {Case {400, 0}, Case {700, 128}}) {
        const TextStyle style = Style({u"Board Bitmap"}, 12, c.weight);
        Font* font = mServer.GetFont(&style, nullptr, 0, u'B', kScriptAny, true);
        ASSERT_NE(font, nullptr);
        uint16_t glyph = 0;
        const char16_t b = u'B';
        ASSERT_EQ(font->GetGlyphIds(&b, 1, &glyph, false, 2, false), 1u);
        const Font::GlyphBitmap* bitmap = nullptr;
        ASSERT_TRUE(font->RenderGlyphBitmap(&bitmap, glyph, 0, 0, 0)) << c.weight;
        EXPECT_EQ(bitmap->mpData[0], 8); // x of the glyph's left edge
        EXPECT_EQ(bitmap->mpData[1], 2); // y of its top
        EXPECT_EQ(bitmap->mpData[2], c.shade);
        GlyphTextureInfo info;
        EXPECT_TRUE(mCache.GetGlyphTextureInfo(font, glyph, info));
        Kerning kerning;
        EXPECT_TRUE(font->GetKerning(1, 2, kerning, 0, false));
        font->Release();
    }
    // One texture was made for each bitmap face.
    EXPECT_EQ(mCache.GetTextureInfoCount(), 2u);
    EXPECT_EQ(mServer.RemoveFace(u"board bitmap"), 1u);
}

TEST_F(FontServerTest, PolygonFacesMakePolygonFonts)
{
    ASSERT_EQ(mServer.AddFace(Wide(TextTest::FixturePath("fontdir/tokens.polygonFont")).c_str(),
                  kFontTypeNone, nullptr),
        1u);
    const TextStyle style = Style({u"Board Tokens"}, 40);
    Font* font = mServer.GetFont(&style, nullptr, 0, u'A', kScriptAny, true);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetFontType(), kFontTypePolygon);
    // Bitmap and polygon fonts do not depend on the size: the cached one serves.
    const TextStyle larger = Style({u"Board Tokens"}, 80);
    // A size of 80 still returns the font cached at 40. Two references are held, so there are two
    // Release calls below.
    EXPECT_EQ(mServer.GetFont(&larger, nullptr, 0, u'A', kScriptAny, true), font);
    font->Release();
    font->Release();
}

TEST_F(FontServerTest, EffectsByIdentifier)
{
    const EffectsInstructionWord first[3] = {{1}, {2}, {3}};
    const EffectsInstructionWord second[2] = {{9}, {8}};
    EXPECT_TRUE(mServer.AddEffect(7, first, 3));
    // Adding id 7 again replaces its words. The entry now holds two words starting with 9, and two
    // effects (ids 7 and 8) are live.
    EXPECT_TRUE(mServer.AddEffect(7, second, 2));
    EXPECT_TRUE(mServer.AddEffect(8, nullptr, 0));
    const FontServer::EffectEntry* entry = mServer.FindEffect(7);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mCount, 2u);
    EXPECT_EQ(entry->mWords[0].mUint, 9u);
    EXPECT_EQ(mAllocator.LiveNamed("QorvText/Effect"), 2u);
    std::vector<EffectsInstructionWord> tooLong(41, {1});
    // 41 words are refused, and nothing is stored under id 9.
    EXPECT_FALSE(mServer.AddEffect(9, tooLong.data(), 41));
    EXPECT_EQ(mServer.FindEffect(9), nullptr);
    // Shutdown drops every effect and frees their memory.
    mServer.Shutdown();
    EXPECT_EQ(mServer.FindEffect(7), nullptr);
    EXPECT_EQ(mAllocator.LiveNamed("QorvText/Effect"), 0u);
}

// The bundle's faces carry none of the names the art asks for: every name
// falls back to DejaVu Sans (its weight still chosen), and the characters it
// lacks to the Droid fallback.
TEST_F(FontServerTest, BundleFacesServeTheArtsFamilies)
{
    const std::u16string bundleFonts = Wide(std::string(DAVIVOV_BUNDLE_DIR) + "/Fonts");
    // The bundle folder holds two faces; Droid Sans Fallback is added beside them, and fallback is
    // turned on.
    ASSERT_EQ(mServer.AddDirectory(bundleFonts.c_str(), nullptr), 2u);
    ASSERT_EQ(mServer.AddFace(Wide(TextTest::FontPath("DroidSansFallback.ttf")).c_str(),
                  kFontTypeNone, nullptr),
        1u);
    mServer.SetOption(FontServer::kOptionFallback, 1);
    struct Case {
        const char16_t* family;
        float weight;
        char16_t c;
        const char16_t* chosen;
        float chosenWeight;
    };
    const Case cases[] = {
        {u"ITC Kabel Std", 600, u'A', u"DejaVu Sans", 700},
        {u"itc kabel std bold", 700, u'M', u"DejaVu Sans", 700},
        {u"Ascender Uni", 400, u'A', u"DejaVu Sans", 400},
        {u"Arial", 400, u'\u00E9', u"DejaVu Sans", 400},
        {u"Arial", 400, u'\u0416', u"DejaVu Sans", 400},
        {u"Ascender Uni", 400, u'\u3042', u"Droid Sans Fallback", 400}, // kana
        {u"Ascender Uni", 400, u'\u65E5', u"Droid Sans Fallback", 400}, // Han
        {u"ITC Kabel Std", 600, u'\uD55C', u"Droid Sans Fallback", 400}, // Hangul
    };
    for (const Case& c : cases) {
        // The style's weight still picks among DejaVu Sans faces (600 maps to bold). Kana, Han and
        // Hangul go to Droid Sans Fallback.
        const auto chosen = Chosen(Style({c.family}, 18, c.weight), c.c);
        ASSERT_TRUE(chosen) << int(c.c);
        EXPECT_EQ(chosen->first, c.chosen) << int(c.c);
        EXPECT_EQ(chosen->second, c.chosenWeight) << int(c.c);
    }
}

} // namespace
