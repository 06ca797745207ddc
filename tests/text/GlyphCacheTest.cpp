// The glyph cache through a memory-image subclass: placement in columns and
// shelves, the glyph map's keys, clearing, options, texture records and
// every pixel conversion (DXT3 colour checked by decoding it with libsquish).
#include "text/CpuGlyphCache.h"
#include "text/OutlineFont.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include <squish.h>

namespace {

using namespace Qorv::Text;
using TextTest::CountingAllocator;
using TextTest::CpuGlyphCache;

// One requested area and the position AllocateTextureArea must give it; an empty at means the call
// must return null and leave the outputs untouched.
struct Placement {
    unsigned int width;
    unsigned int height;
    std::optional<std::pair<unsigned int, unsigned int>> at; // none: no room
};

TEST(GlyphCache, PlacesAreasInColumnsThenShelves)
{
    struct Case {
        const char* name;
        int textureWidth;
        int textureHeight;
        std::vector<Placement> areas;
    };
    using At = std::pair<unsigned int, unsigned int>;
    // With the default gap of 1, the expected steps are size plus gap rounded up to a multiple of
    // 4: a 10-tall area is followed at y 12, and a shelf area 20 wide at x 108 by the next at 132.
    // Column 0 is 4 wide and takes a 3-wide area but not a 4-wide one, which moves to column 1 at
    // x 4; an 8-wide area passes to column 2 at x 12. Shelves start at x 108 in a 512-wide
    // texture.
    const Case cases[] = {
        {"narrow glyphs share column 0", 512, 512, {{3, 10, At {0, 0}}, {3, 10, At {0, 12}}}},
        {"a column's own width does not fit it", 512, 512,
            {{4, 10, At {4, 0}}, {8, 8, At {12, 0}}}},
        {"wide glyphs go to the shelves", 512, 512, {{20, 10, At {108, 0}}, {30, 5, At {132, 0}}}},
        {"a full shelf starts a new one", 128, 128,
            {{20, 10, At {108, 0}}, {20, 10, At {108, 12}}}},
        {"taller than the texture", 128, 64, {{3, 65, std::nullopt}, {20, 65, std::nullopt}}},
        {"wider than the shelves", 128, 64, {{21, 4, std::nullopt}, {20, 4, At {108, 0}}}},
        {"a full column passes to the next", 512, 64, {{3, 40, At {0, 0}}, {3, 40, At {4, 0}}}},
    };
    for (const Case& c : cases) {
        CpuGlyphCache cache;
        cache.SetOption(GlyphCache::kOptionTextureWidth, c.textureWidth);
        cache.SetOption(GlyphCache::kOptionTextureHeight, c.textureHeight);
        cache.Init(1, 1);
        for (const Placement& area : c.areas) {
            // Sentinels: on failure the outputs must still hold 999.
            unsigned int x = 999;
            unsigned int y = 999;
            TextureInfo* texture = cache.AllocateTextureArea(area.width, area.height, x, y);
            if (!area.at) {
                EXPECT_EQ(texture, nullptr) << c.name;
                EXPECT_EQ(x, 999u) << c.name;
                continue;
            }
            // Init(1, 1) made one texture, so every success must return record 0.
            EXPECT_EQ(texture, cache.GetTextureInfo(0)) << c.name;
            EXPECT_EQ(std::make_pair(x, y), *area.at) << c.name << " " << area.width;
        }
    }
}

TEST(GlyphCache, ShelfThatStillDoesNotFitStaysStarted)
{
    CpuGlyphCache cache;
    cache.SetOption(GlyphCache::kOptionTextureWidth, 128);
    cache.SetOption(GlyphCache::kOptionTextureHeight, 64);
    cache.Init(1, 1);
    unsigned int x = 0;
    unsigned int y = 0;
    ASSERT_NE(cache.AllocateTextureArea(20, 30, x, y), nullptr);
    ASSERT_NE(cache.AllocateTextureArea(20, 30, x, y), nullptr);
    EXPECT_EQ(y, 32u);
    // Two 30-tall shelves fill y 0 and 32; the third needs a shelf at 64 in a 64-tall texture and
    // fails, yet the record shows that shelf begun: y 64, x back at 108, height 0.
    EXPECT_EQ(cache.AllocateTextureArea(20, 30, x, y), nullptr);
    TextureInfo* texture = cache.GetTextureInfo(0);
    EXPECT_EQ(texture->mShelfY, 64u);
    EXPECT_EQ(texture->mShelfX, 108u);
    EXPECT_EQ(texture->mShelfHeight, 0u);
}

TEST(GlyphCache, GapAndColumnScaleOptions)
{
    struct Case {
        const char* name;
        int option;
        int value;
        int readBack;
        // The second area follows a first 3 x 8 area placed at (0, 0) by the same cache.
        Placement second; // after a 3 x 8 area at (0, 0)
    };
    using At = std::pair<unsigned int, unsigned int>;
    // A gap of 1 puts the second area at 8 + 1 = 9, rounded up to 12; a stored gap of 0 leaves it
    // at 8. The column scale 131072 is 2 x 65536 and, per the case comment, doubles every column
    // width.
    const Case cases[] = {
        {"default gap of 1", GlyphCache::kOptionGap, 1, 1, {3, 8, At {0, 12}}},
        {"negative gap stores 0", GlyphCache::kOptionGap, -3, 0, {3, 8, At {0, 8}}},
        // Columns 8, 16, 24, ...: a 4-wide area fits column 0 now.
        {"doubled column widths", GlyphCache::kOptionColumnScale, 131072, 131072,
            {4, 8, At {0, 12}}},
    };
    for (const Case& c : cases) {
        CpuGlyphCache cache;
        cache.SetOption(c.option, c.value);
        EXPECT_EQ(cache.GetOption(c.option), c.readBack) << c.name;
        cache.Init(1, 1);
        unsigned int x = 0;
        unsigned int y = 0;
        ASSERT_NE(cache.AllocateTextureArea(3, 8, x, y), nullptr) << c.name;
        ASSERT_NE(cache.AllocateTextureArea(c.second.width, c.second.height, x, y), nullptr);
        EXPECT_EQ(std::make_pair(x, y), *c.second.at) << c.name;
    }
    // Doubled columns also double the start of the shelves, from 108 to 216.
    CpuGlyphCache scaled;
    scaled.SetOption(GlyphCache::kOptionColumnScale, 131072);
    scaled.Init(1, 1);
    EXPECT_EQ(scaled.GetTextureInfo(0)->mShelfX, 216u);
}

TEST(GlyphCache, TablesOfThirtyTwoColumns)
{
    CpuGlyphCache cache;
    // The column count defaults to 8; 33 is refused and the count keeps its value, while 32 is
    // accepted.
    EXPECT_EQ(cache.GetOption(GlyphCache::kOptionColumnCount), 8);
    cache.SetOption(GlyphCache::kOptionColumnCount, 33);
    EXPECT_EQ(cache.GetOption(GlyphCache::kOptionColumnCount), 8);
    cache.SetOption(GlyphCache::kOptionColumnCount, 32);
    EXPECT_EQ(cache.GetOption(GlyphCache::kOptionColumnCount), 32);
    cache.SetOption(GlyphCache::kOptionColumnWidth0 + 31, 6);
    EXPECT_EQ(cache.GetOption(GlyphCache::kOptionColumnWidth0 + 31), 6);
    // These option ids are ignored: setting them leaves them reading 0.
    for (int id : {132, 150, 199}) {
        cache.SetOption(id, 7);
        EXPECT_EQ(cache.GetOption(id), 0) << id;
    }
    // 200 x 2 does not fit an 8-bit width: it stays at 255.
    cache.SetOption(GlyphCache::kOptionColumnWidth0, 200);
    cache.SetOption(GlyphCache::kOptionColumnScale, 131072);
    // A 2048-wide texture is set alongside the 32 scaled columns.
    cache.SetOption(GlyphCache::kOptionTextureWidth, 2048);
    cache.Init(1, 1);
    TextureInfo* texture = cache.GetTextureInfo(0);
    EXPECT_EQ(texture->mColumnCount, 32);
    EXPECT_EQ(texture->mColumnWidths[0], 255);
    // Column 31 was set to 6, and the scale of 2 gives 12.
    EXPECT_EQ(texture->mColumnWidths[31], 12);
    // The texture limit reads back the 1 given to Init, and setting the option does not change it;
    // an unknown id reads 0.
    EXPECT_EQ(cache.GetOption(GlyphCache::kOptionMaxTextures), 1);
    cache.SetOption(GlyphCache::kOptionMaxTextures, 9);
    EXPECT_EQ(cache.GetOption(GlyphCache::kOptionMaxTextures), 1);
    EXPECT_EQ(cache.GetOption(42), 0);
}

TEST(GlyphCache, ScaleKeysKeepGlyphsApart)
{
    CountingAllocator allocator;
    OutlineFont font(&allocator);
    OutlineFont other(&allocator);
    CpuGlyphCache cache(&allocator);
    cache.SetOption(GlyphCache::kOptionTextureFormat, kTextureFormatA8);
    cache.Init(1, 1);
    const uint8_t pixels[16] = {};
    GlyphTextureInfo at64;
    GlyphTextureInfo at96;
    // Added without a scale, so stored under scale 1; a lookup at 1.5 then finds nothing.
    ASSERT_TRUE(cache.AddGlyphTexture(&font, 7, pixels, 4, 4, 4, kTextureFormatA8, at64));
    GlyphTextureInfo found;
    EXPECT_FALSE(cache.GetGlyphTextureInfo(&font, 7, 1.5f, 1.5f, found));
    ASSERT_TRUE(
        cache.AddGlyphTexture(&font, 7, 1.5f, 1.5f, pixels, 4, 4, 4, kTextureFormatA8, at96));
    // 1.51 truncates to the same key as 1.5 (96); 1.0 is 64.
    ASSERT_TRUE(cache.GetGlyphTextureInfo(&font, 7, 1.51f, 1.5f, found));
    EXPECT_EQ(found.mY1, at96.mY1);
    ASSERT_TRUE(cache.GetGlyphTextureInfo(&font, 7, found));
    EXPECT_EQ(found.mY1, at64.mY1);
    EXPECT_NE(at64.mY1, at96.mY1);
    EXPECT_FALSE(cache.GetGlyphTextureInfo(&other, 7, found));

    ASSERT_TRUE(cache.AddGlyphTexture(&other, 7, pixels, 4, 4, 4, kTextureFormatA8, found));
    // Removing a font drops all of its glyphs at every scale but keeps the other font's glyph.
    cache.RemoveTextureInfo(&font);
    EXPECT_FALSE(cache.GetGlyphTextureInfo(&font, 7, found));
    EXPECT_FALSE(cache.GetGlyphTextureInfo(&font, 7, 1.5f, 1.5f, found));
    EXPECT_TRUE(cache.GetGlyphTextureInfo(&other, 7, found));
}

// Fonts are told apart by their whole address: ones that differ only in
// bits a 32-bit sum would shift out still spread over the map.
TEST(GlyphCache, GlyphMapHashTakesTheWholeFontAddress)
{
    // An address-like value that is only hashed, never dereferenced.
    const uintptr_t base = uintptr_t(0x7f3a12340000);
    const CpuGlyphCache::GlyphInfoHash hash;
    auto key = [](uintptr_t font) {
        GlyphCache::GlyphInfo info;
        info.mpFont = reinterpret_cast<const Font*>(font); // compared, never used
        info.mGlyphId = 36;
        return info;
    };
    // Each offset sets a single bit at position 16, 24, 32 or 44; the hash must change for every
    // one.
    for (uintptr_t apart :
        {uintptr_t(1) << 16, uintptr_t(1) << 24, uintptr_t(1) << 32, uintptr_t(1) << 44}) {
        EXPECT_NE(hash(key(base)), hash(key(base + apart))) << std::hex << apart;
    }
}

// Both glyphs are 3 x 2 in a 128 x 64 A8 texture: glyph 1 at (0, 0) and glyph 2 below it at y 2 +
// 1 = 3, rounded up to 4. Its texture coordinates are pixel positions divided by the texture size:
// x from 0 to 3 / 128 and y from 4 / 64 to 6 / 64.
TEST(GlyphCache, AddedGlyphRecordsItsAreaAndLeavesTheUpdateOpen)
{
    CpuGlyphCache cache;
    cache.SetOption(GlyphCache::kOptionTextureFormat, kTextureFormatA8);
    cache.SetOption(GlyphCache::kOptionTextureWidth, 128);
    cache.SetOption(GlyphCache::kOptionTextureHeight, 64);
    cache.Init(1, 1);
    TextureInfo* texture = cache.GetTextureInfo(0);
    const uint8_t pixels[3 * 2] = {1, 2, 3, 4, 5, 6};
    GlyphTextureInfo info;
    ASSERT_TRUE(cache.AddGlyphTexture(nullptr, 1, pixels, 3, 2, 3, kTextureFormatA8, info));
    ASSERT_TRUE(cache.AddGlyphTexture(nullptr, 2, pixels, 3, 2, 3, kTextureFormatA8, info));
    EXPECT_EQ(info.mpTextureInfo, texture);
    EXPECT_FLOAT_EQ(info.mX1, 0.0f);
    EXPECT_FLOAT_EQ(info.mY1, 4.0f / 64.0f);
    EXPECT_FLOAT_EQ(info.mX2, 3.0f / 128.0f);
    EXPECT_FLOAT_EQ(info.mY2, 6.0f / 64.0f);
    // The texture stays open for updates after the add; the only update ended so far is the one
    // that cleared the new texture.
    EXPECT_TRUE(cache.IsUpdating(texture));
    EXPECT_EQ(cache.mUpdatesEnded, 1); // only the clearing of the new texture
    // The source stride is 3, so pixel 2 of row 0 (value 3) lands at image row 4, column 2, and
    // pixel 0 of row 1 (value 4) at row 5, column 0.
    EXPECT_EQ(cache.Image(texture)[4 * 128 + 2], 3);
    EXPECT_EQ(cache.Image(texture)[5 * 128 + 0], 4);
    cache.EndUpdate(texture);

    // No room: nothing recorded.
    EXPECT_FALSE(cache.AddGlyphTexture(nullptr, 3, pixels, 3, 65, 3, kTextureFormatA8, info));
    EXPECT_FALSE(cache.GetGlyphTextureInfo(nullptr, 3, info));
    // Not being updated: the write fails.
    EXPECT_FALSE(cache.WriteTextureArea(texture, 0, 0, pixels, 3, 2, 3, kTextureFormatA8));
}

TEST(GlyphCache, ClearTextureEmptiesInPlaceOrEnlarged)
{
    struct Case {
        int factor;
        uint32_t side; // after clearing
        bool newHandle;
    };
    // Factor 1 clears the 64 x 64 texture in place; factor 2 replaces it by a 128 x 128 one with a
    // new handle, destroying the old texture once.
    for (const Case& c : {Case {1, 64, false}, Case {2, 128, true}}) {
        CpuGlyphCache cache;
        cache.SetOption(GlyphCache::kOptionTextureFormat, kTextureFormatA8);
        cache.SetOption(GlyphCache::kOptionTextureWidth, 64);
        cache.SetOption(GlyphCache::kOptionTextureHeight, 64);
        cache.Init(2, 2);
        TextureInfo* first = cache.GetTextureInfo(0);
        TextureInfo* second = cache.GetTextureInfo(1);
        const uint8_t ink[4] = {9, 9, 9, 9};
        GlyphTextureInfo info;
        ASSERT_TRUE(cache.AddGlyphTexture(nullptr, 1, ink, 2, 2, 2, kTextureFormatA8, info));
        cache.EndUpdate(first);
        // The first texture's column 0 and shelf are full: glyph 2 goes to the second.
        first->mColumnFill[0] = 64;
        for (int i = 1; i < 8; ++i) {
            first->mColumnFill[i] = 64;
        }
        // Shelf Y at the texture height leaves no room for a new shelf either.
        first->mShelfY = 64;
        ASSERT_TRUE(cache.AddGlyphTexture(nullptr, 2, ink, 2, 2, 2, kTextureFormatA8, info));
        ASSERT_EQ(info.mpTextureInfo, second);
        cache.EndUpdate(second);

        const uintptr_t handle = first->mTexture;
        const uint32_t clears = first->mClearCount;
        // Clearing resets the texture's layout and drops only the glyphs it held: glyph 1 goes
        // while glyph 2, on the second texture, stays. The U scale becomes 1 / side and the clear
        // count rises by one.
        ASSERT_TRUE(cache.ClearTexture(first, c.factor, c.factor));
        EXPECT_EQ(first->mWidth, c.side) << c.factor;
        EXPECT_EQ(first->mHeight, c.side) << c.factor;
        EXPECT_EQ(first->mTexture != handle, c.newHandle) << c.factor;
        EXPECT_FLOAT_EQ(first->mUScale, 1.0f / float(c.side));
        EXPECT_EQ(first->mClearCount, clears + 1);
        EXPECT_EQ(cache.mDestroyed, c.newHandle ? 1 : 0);
        EXPECT_FALSE(cache.GetGlyphTextureInfo(nullptr, 1, info)) << c.factor;
        EXPECT_TRUE(cache.GetGlyphTextureInfo(nullptr, 2, info)) << c.factor;
        EXPECT_EQ(cache.Image(first)[0], 0) << c.factor;
        EXPECT_EQ(first->mShelfX, 108u);
        EXPECT_EQ(first->mShelfY, 0u);
        EXPECT_EQ(first->mColumnFill[0], 0u);
        unsigned int x = 9;
        unsigned int y = 9;
        // The cleared texture is searched first again, and its column 0 starts at (0, 0).
        EXPECT_EQ(cache.AllocateTextureArea(2, 2, x, y), first);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(0u, 0u));
    }
}

TEST(GlyphCache, TextureRecordsJoinWithinTheLimit)
{
    CountingAllocator allocator;
    {
        CpuGlyphCache cache(&allocator);
        // Up to 2 texture records and none made at Init.
        cache.Init(2, 0);
        TextureInfo narrow;
        narrow.mWidth = 10;
        narrow.mHeight = 100;
        // A record passed in is taken as is: its width of 10 is raised to 64, its height of 100
        // kept, its format set to DXT3 and its count to 1; passing it again adds no reference.
        ASSERT_EQ(cache.AddTextureInfo(&narrow, false, false), &narrow);
        EXPECT_EQ(narrow.mWidth, 64u);
        EXPECT_EQ(narrow.mHeight, 100u);
        EXPECT_EQ(narrow.mFormat, uint32_t(kTextureFormatDXT3));
        EXPECT_EQ(narrow.mRefCount, 1);
        EXPECT_EQ(cache.AddTextureInfo(&narrow, false, false), &narrow);
        EXPECT_EQ(narrow.mRefCount, 1);

        // A null request makes a record from the cache's allocator with the default width of 512;
        // with the limit of 2 reached, the next null request returns null.
        TextureInfo* made = cache.AddTextureInfo(nullptr, false, false);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->mWidth, 512u);
        EXPECT_EQ(made->mpOwnerAllocator, &allocator);
        EXPECT_EQ(allocator.LiveNamed("QorvText::Cache::TextureStruct"), 1u);
        EXPECT_EQ(cache.AddTextureInfo(nullptr, false, false), nullptr);

        // A texture whose creation fails is released: a record the cache
        // made is freed.
        cache.mFailCreate = true;
        EXPECT_EQ(cache.AddTextureInfo(nullptr, false, true), nullptr);
        EXPECT_EQ(allocator.LiveNamed("QorvText::Cache::TextureStruct"), 1u);
        cache.mFailCreate = false;

        TextureInfo filled;
        filled.mTexture = 77;
        filled.mWidth = 32;
        filled.mHeight = 32;
        // Although a null request was refused at the limit, this record passed with both flags
        // true is taken, making three records; its clear count stays 0.
        ASSERT_EQ(cache.AddTextureInfo(&filled, true, true), &filled);
        EXPECT_EQ(filled.mClearCount, 0u); // not laid out
        EXPECT_EQ(cache.GetTextureInfoCount(), 3u);
        EXPECT_EQ(cache.GetTextureInfo(3), nullptr);
        cache.Shutdown();
        EXPECT_EQ(cache.GetTextureInfoCount(), 0u);
        // Shutdown removes every record; one without an owner allocator is not freed and keeps its
        // count.
        EXPECT_EQ(narrow.mRefCount, 1); // no owner allocator: not freed, count kept
    }
    // Everything the cache took from the allocator is back once it is destroyed.
    EXPECT_EQ(allocator.Live(), 0u);
}

TEST(GlyphCache, AddsOneTexturePerRequestWhenAllAreFull)
{
    CpuGlyphCache cache;
    cache.SetOption(GlyphCache::kOptionTextureWidth, 64);
    cache.SetOption(GlyphCache::kOptionTextureHeight, 64);
    // Limit 2, one texture made; a 64-tall area never fits a 64-tall texture.
    cache.Init(2, 1);
    unsigned int x = 0;
    unsigned int y = 0;
    EXPECT_EQ(cache.AllocateTextureArea(3, 64, x, y), nullptr);
    // With automatic adding on, a failed request adds one texture and tries again; that one is
    // full too, and the limit of 2 stops any further texture.
    cache.SetOption(GlyphCache::kOptionAutoAddTextures, 5);
    EXPECT_EQ(cache.AllocateTextureArea(3, 64, x, y), nullptr);
    EXPECT_EQ(cache.GetTextureInfoCount(), 2u); // added once, still no room
    EXPECT_EQ(cache.AllocateTextureArea(3, 64, x, y), nullptr);
    EXPECT_EQ(cache.GetTextureInfoCount(), 2u);
}

TEST(GlyphCache, InitAndShutdownCount)
{
    CpuGlyphCache cache;
    EXPECT_EQ(cache.Shutdown(), 0);
    // Init and Shutdown nest: a second Init returns 2 and makes no new texture, and only the
    // Shutdown that brings the count to 0 removes the texture; Shutdown with no Init returns 0.
    EXPECT_EQ(cache.Init(1, 1), 1);
    EXPECT_EQ(cache.Init(4, 3), 2);
    EXPECT_EQ(cache.GetTextureInfoCount(), 1u);
    EXPECT_EQ(cache.Shutdown(), 1);
    EXPECT_EQ(cache.GetTextureInfoCount(), 1u);
    EXPECT_EQ(cache.Shutdown(), 0);
    EXPECT_EQ(cache.GetTextureInfoCount(), 0u);
    EXPECT_EQ(cache.mDestroyed, 1);
    EXPECT_EQ(cache.Init(1, 1), 1); // initialised again
    EXPECT_EQ(cache.GetTextureInfoCount(), 1u);
}

// ---- pixel conversions ----

uint32_t Word(const std::vector<uint8_t>& image, size_t at)
{
    // Reads four bytes as a little-endian 32-bit word.
    return uint32_t(image[at]) | uint32_t(image[at + 1]) << 8 | uint32_t(image[at + 2]) << 16
        | uint32_t(image[at + 3]) << 24;
}

// Writes each word as four little-endian bytes, the inverse of Word.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(w >> (8 * i)));
        }
    }
    return bytes;
}

TEST(GlyphCache, ConvertsIntoEveryFormat)
{
    struct Case {
        const char* name;
        uint32_t imageFormat;
        uint32_t sourceFormat;
        std::vector<uint8_t> source; // one row of two pixels (1-bit: one byte)
        std::vector<uint32_t> expected; // the two image pixels (bytes for format 8)
    };
    // Format 1 is one bit per pixel, most significant bit first; 8 is one alpha byte; 32, 33 and
    // 34 are 32-bit words whose byte order the case names give.
    const std::vector<uint8_t> bits = {0x80}; // pixel 0 set, pixel 1 clear
    const std::vector<uint8_t> alpha = {0x40, 0xFF};
    const std::vector<uint8_t> argb = Words({0x80112233, 0xFF445566});
    // Mono and alpha sources become white with the source as alpha: a set bit gives 0xFF and a
    // clear one 0, placed in the top byte for 32 and 34 and the low byte for 33. Unsupported
    // pairs, like 8 from 32 or a source format of 33 or 0, write nothing and leave the 0xCD
    // filler.
    const Case cases[] = {
        {"8 from 1", 8, 1, bits, {0xFF, 0x00}},
        {"8 from 8", 8, 8, alpha, {0x40, 0xFF}},
        {"8 from 32 writes nothing", 8, 32, argb, {0xCD, 0xCD}},
        {"32 from 1", 32, 1, bits, {0xFFFFFFFF, 0x00FFFFFF}},
        {"32 from 8", 32, 8, alpha, {0x40FFFFFF, 0xFFFFFFFF}},
        {"32 from 32", 32, 32, argb, {0x80112233, 0xFF445566}},
        {"34 from 1", 34, 1, bits, {0xFFFFFFFF, 0x00FFFFFF}},
        {"34 from 8", 34, 8, alpha, {0x40FFFFFF, 0xFFFFFFFF}},
        {"34 from 32 swaps red and blue", 34, 32, argb, {0x80332211, 0xFF665544}},
        {"33 from 1", 33, 1, bits, {0xFFFFFFFF, 0xFFFFFF00}},
        {"33 from 8", 33, 8, alpha, {0xFFFFFF40, 0xFFFFFFFF}},
        {"33 from 32 rotates", 33, 32, argb, {0x11223380, 0x445566FF}},
        {"32 from 33 writes nothing", 32, 33, argb, {0xCDCDCDCD, 0xCDCDCDCD}},
        {"32 from 0 writes nothing", 32, 0, argb, {0xCDCDCDCD, 0xCDCDCDCD}},
    };
    for (const Case& c : cases) {
        CpuGlyphCache cache;
        const bool bytes = c.imageFormat == kTextureFormatA8;
        const uint32_t stride = CpuGlyphCache::Stride(c.imageFormat, 8);
        // Four rows of 8 pixels filled with 0xCD, so untouched bytes can be told apart.
        std::vector<uint8_t> image(stride * 4, 0xCD);
        cache.WriteTextureArea(image.data(), 4, 2, stride, c.imageFormat, c.source.data(), 2, 1,
            uint32_t(c.source.size()), c.sourceFormat);
        for (size_t k = 0; k < 2; ++k) {
            // The area sits at column 4 of row 2: byte 4 + k for A8 images, pixel 4 + k at 4 bytes
            // each for the word formats.
            const size_t at = 2 * stride + (bytes ? 4 + k : 4 * (4 + k));
            EXPECT_EQ(bytes ? image[at] : Word(image, at), c.expected[k]) << c.name << " " << k;
        }
        // Nothing outside the area changed.
        EXPECT_EQ(image[0], 0xCD) << c.name;
        // The byte just left of the area: column 3 for A8, the last byte of pixel 3 (bytes 12 to
        // 15) otherwise.
        EXPECT_EQ(image[2 * stride + (bytes ? 3 : 15)], 0xCD) << c.name;
    }
}

TEST(GlyphCache, MonoSourceRowsStartOnAByte)
{
    CpuGlyphCache cache;
    // 9 pixels wide: two bytes per row; the second byte's top bit is pixel 8.
    const uint8_t bits[4] = {0x00, 0x80, 0xFF, 0x00};
    std::vector<uint8_t> image(16 * 2, 0xCD);
    // Source stride 2 bytes for a 9-pixel row, written into an A8 image of stride 16 at (0, 0).
    cache.WriteTextureArea(image.data(), 0, 0, 16, 8, bits, 9, 2, 2, kTextureFormatMono);
    const std::vector<uint8_t> row0(image.begin(), image.begin() + 9);
    const std::vector<uint8_t> row1(image.begin() + 16, image.begin() + 25);
    EXPECT_EQ(row0, std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 0, 0, 0xFF}));
    EXPECT_EQ(row1, std::vector<uint8_t>({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
    // Byte 9, just past the area's 9 pixels in row 0, is left alone.
    EXPECT_EQ(image[9], 0xCD);
}

TEST(GlyphCache, EmptyImagesPerFormat)
{
    CpuGlyphCache cache;
    for (uint32_t format : {8u, 32u, 33u, 34u}) {
        std::vector<uint8_t> image(64, 0xCD);
        // Two rows of stride 16 are zeroed, bytes 0 to 31; byte 32 is outside.
        cache.ClearTextureImage(image.data(), 2, 16, format);
        EXPECT_EQ(image[31], 0) << format;
        EXPECT_EQ(image[32], 0xCD) << format;
    }
    // DXT3: (rows + 3) / 4 block rows of stride / 16 empty blocks.
    std::vector<uint8_t> image(2 * 32 + 16, 0xCD);
    cache.ClearTextureImage(image.data(), 5, 32, kTextureFormatDXT3);
    const uint8_t empty[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    for (size_t block = 0; block < 4; ++block) {
        EXPECT_EQ(std::memcmp(image.data() + 16 * block, empty, 16), 0) << block;
    }
    EXPECT_EQ(image[64], 0xCD);
    std::vector<uint8_t> other(16, 0xCD);
    // Format 1 is not an image format: nothing is written.
    cache.ClearTextureImage(other.data(), 4, 16, 1);
    EXPECT_EQ(other[0], 0xCD);
}

// The 4 x 4 RGBA pixels of one DXT3 block, decoded by libsquish.
std::vector<uint8_t> Decode(const uint8_t* block)
{
    std::vector<uint8_t> rgba(64);
    // libsquish writes the 16 pixels row by row, 4 bytes each, so pixel p's alpha is byte 4p + 3.
    squish::Decompress(rgba.data(), block, squish::kDxt3);
    return rgba;
}

TEST(GlyphCache, Dxt3AlphaFromCoverageKeepsTheWhiteColour)
{
    struct Case {
        const char* name;
        uint32_t format;
        std::vector<uint8_t> row; // 5 pixels
        std::vector<uint8_t> alpha; // decoded alpha of pixels 0..4 in row 1
    };
    // DXT3 keeps 4 bits of alpha: 0x3F keeps its top nibble 3 and decodes as 0x33, 0x9A as 0x99.
    // The mono byte 0xA8 sets pixels 0, 2 and 4.
    const Case cases[] = {
        {"from 8-bit", 8, {0x00, 0x3F, 0x80, 0xFF, 0x9A}, {0x00, 0x33, 0x88, 0xFF, 0x99}},
        {"from 1-bit", 1, {0xA8}, {0xFF, 0x00, 0xFF, 0x00, 0xFF}},
    };
    for (const Case& c : cases) {
        CpuGlyphCache cache;
        std::vector<uint8_t> image(32 * 2);
        // Eight rows at stride 32: 2 block rows of 2 blocks, filling the 64-byte image.
        cache.ClearTextureImage(image.data(), 8, 32, kTextureFormatDXT3);
        // Image row 1 of block row 0; the last pixel makes a block of its own.
        cache.WriteTextureArea(image.data(), 0, 1, 32, kTextureFormatDXT3, c.row.data(), 5, 1,
            uint32_t(c.row.size()), c.format);
        const std::vector<uint8_t> first = Decode(image.data());
        const std::vector<uint8_t> second = Decode(image.data() + 16);
        for (size_t k = 0; k < 5; ++k) {
            const std::vector<uint8_t>& block = k < 4 ? first : second;
            // Row 1 of a block holds pixels 4 to 7; image column k is column k % 4 of its block.
            const size_t pixel = 4 + k % 4;
            EXPECT_EQ(block[4 * pixel + 3], c.alpha[k]) << c.name << " " << k;
            // Coverage sources leave the colour white: red decodes as 0xFF.
            EXPECT_EQ(block[4 * pixel + 0], 0xFF) << c.name << " " << k;
        }
        // Pixel 5 of the second block is image column 5, outside the 5-pixel area, so its alpha
        // stays 0.
        EXPECT_EQ(second[4 * 5 + 3], 0) << c.name; // missing nibbles are 0
        EXPECT_EQ(first[3], 0) << c.name; // row 0 untouched
    }
}

TEST(GlyphCache, Dxt3BlocksFromColourSources)
{
    struct Case {
        const char* name;
        uint32_t format;
        uint32_t left; // pixel words of the two halves of the area
        uint32_t right;
        uint8_t red; // decoded colour of the left half
        uint8_t green;
        uint8_t blue;
        uint8_t alpha;
    };
    // Both cases carry the same left colour: red 0xF0, green 0x80, blue 0x10, alpha nibble C
    // decoding as 0xCC. The tolerances of 8 and 4 allow for colour stored in 5, 6 and 5 bits.
    const Case cases[] = {
        {"ARGB words", 32, 0xC0F08010, 0x40102030, 0xF0, 0x80, 0x10, 0xCC},
        {"RGBA words", 33, 0xF08010C0, 0x10203040, 0xF0, 0x80, 0x10, 0xCC},
    };
    for (const Case& c : cases) {
        CpuGlyphCache cache;
        // 6 x 3: the area ends inside the second block in both directions,
        // and the source holds exactly its 3 rows (no row is read beyond).
        const unsigned int width = 6;
        const unsigned int height = 3;
        std::vector<uint8_t> source;
        for (unsigned int r = 0; r < height; ++r) {
            for (unsigned int k = 0; k < width; ++k) {
                const std::vector<uint8_t> word = Words({k < 4 ? c.left : c.right});
                source.insert(source.end(), word.begin(), word.end());
            }
        }
        // The source is copied into a buffer of exactly its size, so it ends where row 3 ends.
        auto* exact = new uint8_t[source.size()];
        std::memcpy(exact, source.data(), source.size());
        std::vector<uint8_t> image(32 * 2);
        cache.ClearTextureImage(image.data(), 8, 32, kTextureFormatDXT3);
        // Image row 4 starts block row 1, so the left 4 x 4 block is at byte 32 and the one
        // holding columns 4 and 5 at byte 48.
        cache.WriteTextureArea(
            image.data(), 0, 4, 32, kTextureFormatDXT3, exact, width, height, width * 4, c.format);
        delete[] exact;
        const std::vector<uint8_t> block = Decode(image.data() + 32);
        // Pixels 0, 5 and 11 are inside the area's three rows and left four columns.
        for (size_t pixel : {0u, 5u, 11u}) {
            EXPECT_NEAR(block[4 * pixel + 0], c.red, 8) << c.name << " " << pixel;
            EXPECT_NEAR(block[4 * pixel + 1], c.green, 4) << c.name << " " << pixel;
            EXPECT_NEAR(block[4 * pixel + 2], c.blue, 8) << c.name << " " << pixel;
            EXPECT_EQ(block[4 * pixel + 3], c.alpha) << c.name << " " << pixel;
        }
        EXPECT_EQ(block[4 * 12 + 3], 0) << c.name; // row 3 lies outside the area
        const std::vector<uint8_t> edge = Decode(image.data() + 48);
        // The right half's red of 0x10 and alpha nibble 4, which decodes as 0x44.
        EXPECT_NEAR(edge[0], 0x10, 8) << c.name;
        EXPECT_EQ(edge[3], 0x44) << c.name;
        EXPECT_EQ(edge[4 * 2 + 3], 0) << c.name; // column 6 lies outside
    }
}

} // namespace
