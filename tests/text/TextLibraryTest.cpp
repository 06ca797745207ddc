// The library's process-wide state: FreeType's memory, the library-owned font
// server, the FreeType memory callbacks and face records that outlive the
// library.
#include "text/TextLibrary.h"
#include "text/FaceData.h"
#include "text/FontServer.h"
#include "text/OutlineFont.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace Qorv::Text;
using TextTest::CountingAllocator;
using TextTest::LibraryScope;

// The name under which the library allocates FreeType's own memory; the tests split live blocks by
// it.
constexpr const char* kFreeType = "QorvText/FreeType";

// Opens a face, sizes it and renders a few glyphs, so FreeType allocates.
void UseFace(CountingAllocator& allocator)
{
    std::vector<uint8_t> bytes = TextTest::ReadFile(TextTest::FontPath("DejaVuSans.ttf"));
    OutlineFont font(&allocator);
    // ASSERT_TRUE in a void helper returns from UseFace only; the calling test goes on.
    ASSERT_TRUE(font.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
    ASSERT_TRUE(font.SetTransform(24.0f, 0, 0));
    font.SetSmoothing(kSmoothEnabled);
    const Font::GlyphBitmap* bitmap = nullptr;
    // The range loop over the literal also visits its terminating zero; a glyph is rendered only
    // where GetGlyphIds reports one mapped character.
    for (char16_t c : u"Qorv") {
        uint16_t id = 0;
        if (font.GetGlyphIds(&c, 1, &id, false, 2, false) == 1) {
            EXPECT_TRUE(font.RenderGlyphBitmap(&bitmap, id, 0, 0, 0));
        }
    }
    font.Close();
}

TEST(TextLibrary, FreeTypeMemoryIsNamedAndAllGoneAfterShutdown)
{
    CountingAllocator allocator;
    {
        LibraryScope library(&allocator);
        ASSERT_NE(gFTLibrary, nullptr);
        UseFace(allocator);
        EXPECT_GT(allocator.LiveNamed(kFreeType), 0u);
        // Face, size and stream records are ours and went with the font.
        EXPECT_EQ(allocator.LiveOtherThan(kFreeType), std::set<std::string> {});
    }
    // LibraryScope's destructor shuts the library down, which clears the global pointer and
    // returns every block.
    EXPECT_EQ(gFTLibrary, nullptr);
    EXPECT_EQ(allocator.Live(), 0u);
    // These three names are the only ones this test ever allocated under.
    EXPECT_EQ(allocator.mNames,
        (std::set<std::string> {kFreeType, "QorvText/FaceData", "QorvText/GlyphMetrics"}));
}

TEST(TextLibrary, InitMakesOneLibraryUntilShutdown)
{
    CountingAllocator allocator;
    LibraryScope library(&allocator);
    FT_LibraryRec_* first = gFTLibrary;
    const uint32_t generation = GetFreeTypeGeneration();
    const long allocations = allocator.mAllocations;
    // A second Init while a library exists keeps the same library and generation and allocates
    // nothing.
    Init();
    EXPECT_EQ(gFTLibrary, first);
    EXPECT_EQ(GetFreeTypeGeneration(), generation);
    EXPECT_EQ(allocator.mAllocations, allocations);

    Shutdown();
    EXPECT_EQ(gFTLibrary, nullptr);
    EXPECT_EQ(allocator.Live(), 0u);
    // Init after Shutdown makes a new library and raises the generation by exactly one; the
    // scope's destructor shuts it down at the end.
    Init();
    EXPECT_NE(gFTLibrary, nullptr);
    EXPECT_EQ(GetFreeTypeGeneration(), generation + 1);
}

TEST(TextLibrary, InitWithoutMemoryLeavesNoLibraryAndFontsCannotOpen)
{
    // With 0 the first allocation fails, with 1 the second; either way Init leaves no library and
    // no live blocks.
    for (int failAfter : {0, 1}) {
        CountingAllocator allocator;
        allocator.mFailAfter = failAfter;
        LibraryScope library(&allocator);
        EXPECT_EQ(gFTLibrary, nullptr) << failAfter;
        EXPECT_EQ(allocator.Live(), 0u) << failAfter;
        // Lifting the failure shows that the later open fails for lack of a library, not of
        // memory.
        allocator.mFailAfter = -1;
        std::vector<uint8_t> bytes = TextTest::ReadFile(TextTest::FontPath("DejaVuSans.ttf"));
        OutlineFont font(&allocator);
        EXPECT_FALSE(font.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
        EXPECT_FALSE(font.SetTransform(12.0f, 0, 0));
    }
}

TEST(TextLibrary, FTReallocCases)
{
    CountingAllocator allocator;
    // Only the allocator is set; the FreeType callbacks are called without Init.
    SetAllocator(&allocator);
    struct Case {
        const char* name;
        long current;
        long next;
        bool withBlock;
        int failAfter;
        bool expectBlock;
    };
    // Each case gives the old and new sizes, whether a block exists first, the allocation
    // countdown and whether a block comes back; a null result for size 0, a negative size or a
    // failed allocation leaves the old block with the caller.
    const Case cases[] = {
        {"null block allocates", 0, 16, false, -1, true},
        {"size 0 keeps the block", 8, 0, true, -1, false},
        {"negative size keeps the block", 8, -4, true, -1, false},
        {"grow copies and zero-fills", 8, 24, true, -1, true},
        {"shrink copies the head", 16, 4, true, -1, true},
        {"failed allocation keeps the block", 8, 32, true, 0, false},
    };
    for (const Case& c : cases) {
        uint8_t* block = nullptr;
        if (c.withBlock) {
            block = static_cast<uint8_t*>(FTAlloc(nullptr, c.current));
            for (long i = 0; i < c.current; ++i) {
                // The bytes 1, 2, 3 and on mark the old contents.
                block[i] = static_cast<uint8_t>(i + 1);
            }
        }
        allocator.mFailAfter = c.failAfter;
        auto* result = static_cast<uint8_t*>(FTRealloc(nullptr, c.current, c.next, block));
        allocator.mFailAfter = -1;
        ASSERT_EQ(result != nullptr, c.expectBlock) << c.name;
        if (result) {
            // Bytes below min(current, next) keep their values and the rest are zero: growing 8 to
            // 24 keeps 1 to 8 and zeroes bytes 8 to 23, shrinking 16 to 4 keeps 1 to 4, and a null
            // block gives 16 zeros.
            const long kept = c.withBlock ? std::min(c.current, c.next) : 0;
            for (long i = 0; i < c.next; ++i) {
                EXPECT_EQ(result[i], i < kept ? uint8_t(i + 1) : 0) << c.name << " byte " << i;
            }
            FTFree(nullptr, result);
        } else if (block) {
            EXPECT_EQ(block[0], 1) << c.name; // still alive and unchanged
            FTFree(nullptr, block);
        }
        EXPECT_EQ(allocator.Live(), 0u) << c.name;
    }
    // All three callbacks allocate only under the FreeType name.
    EXPECT_EQ(allocator.mNames, std::set<std::string> {kFreeType});
    SetAllocator(nullptr);
}

TEST(TextLibrary, LibraryOwnedFontServer)
{
    // The server's own block is unnamed; its containers are named.
    const std::string kServerMemory = "QorvText/FontServer";
    CountingAllocator allocator;
    LibraryScope library(&allocator);
    // Passing false never creates a server, so none exists yet.
    EXPECT_EQ(GetFontServer(false), nullptr);
    EXPECT_EQ(allocator.LiveNamed(kServerMemory), 0u);

    // Passing true creates the library's own server once; later calls return that same one.
    FontServer* own = GetFontServer(true);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsInitialized());
    EXPECT_EQ(GetFontServer(true), own);
    EXPECT_EQ(GetFontServer(false), own);
    // The server object itself is the only unnamed live block.
    EXPECT_EQ(allocator.LiveNamed(""), 1u);
    EXPECT_GT(allocator.LiveNamed(kServerMemory), 0u);

    // Making the current server current again changes nothing.
    EXPECT_EQ(SetFontServer(own), own);
    EXPECT_EQ(allocator.LiveNamed(""), 1u);

    // Replacing the library's own server destroys it.
    CountingAllocator elsewhere;
    FontServer mine(&elsewhere);
    // Replacing the library's own server destroys it, freeing its unnamed block and its named
    // containers.
    EXPECT_EQ(SetFontServer(&mine), own);
    EXPECT_EQ(allocator.LiveNamed(""), 0u);
    EXPECT_EQ(allocator.LiveNamed(kServerMemory), 0u);
    EXPECT_EQ(GetFontServer(true), &mine);
    EXPECT_EQ(SetFontServer(nullptr), &mine);

    // A new own server lives until the library shuts down, and goes back to
    // the allocator it came from.
    Shutdown();
    ASSERT_NE(GetFontServer(true), nullptr);
    CountingAllocator later;
    SetAllocator(&later);
    // The server goes back to the allocator it was created with, not the one current at shutdown,
    // so `later` never holds a block.
    Shutdown();
    SetAllocator(&allocator);
    EXPECT_EQ(GetFontServer(false), nullptr);
    EXPECT_EQ(allocator.Live(), 0u);
    EXPECT_EQ(later.Live(), 0u);
}

TEST(TextLibrary, ArenaCallbacksUseTheGivenAllocator)
{
    CountingAllocator allocator;
    size_t given = 0;
    // The arena callback reports the granted size through `given`, here exactly the 512 asked for,
    // and names the block "QorvText/Stack".
    void* block = StackAllocatorCoreAllocate(512, &given, &allocator);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(given, 512u);
    EXPECT_EQ(allocator.LiveNamed("QorvText/Stack"), 1u);
    StackAllocatorCoreFree(block, &allocator);
    EXPECT_EQ(allocator.Live(), 0u);
}

// Faces die with the FreeType library that opened them: records released
// later are freed without calling FreeType, also when a new library exists.
TEST(TextLibrary, FaceRecordsOutliveTheLibrary)
{
    std::vector<uint8_t> bytes = TextTest::ReadFile(TextTest::FontPath("DejaVuSans.ttf"));
    for (bool reinit : {false, true}) {
        CountingAllocator allocator;
        LibraryScope library(&allocator);
        FaceData* shared = OutlineFont::CreateFaceData(
            &allocator, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
        ASSERT_NE(shared, nullptr);
        auto* font = new OutlineFont(&allocator);
        font->SetFaceData(shared);
        ASSERT_TRUE(font->Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
        ASSERT_TRUE(font->SetTransform(16.0f, 0, 0));
        Shutdown();
        if (reinit) {
            Init();
        }
        // Calls on the old face fail after Shutdown, also when Init has made a new library.
        EXPECT_FALSE(font->SetTransform(20.0f, 0, 0)) << reinit;
        EXPECT_FALSE(font->RenderGlyphBitmap(nullptr, 36, 0, 0, 0)) << reinit;
        delete font; // closes: size and face data of the dead library
        // Release returning 0 shows that this drops the last reference, the deleted font no longer
        // holding one.
        EXPECT_EQ(shared->Release(), 0) << reinit;
        EXPECT_EQ(allocator.LiveOtherThan(kFreeType), std::set<std::string> {}) << reinit;
    }
}

} // namespace
