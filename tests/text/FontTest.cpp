// Reference counting of fonts and of the font sets that hold them.
#include "text/FontSet.h"
#include "text/LayoutSettings.h"
#include "text/OutlineFont.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

using namespace Qorv::Text;
using TextTest::CountingAllocator;

// Places an OutlineFont in memory taken from the counting allocator under the name "font", so the
// allocator's live counts show when the font's memory goes back to it.
Font* NewFont(CountingAllocator& allocator)
{
    return new (allocator.Alloc(sizeof(OutlineFont), "font", 0)) OutlineFont(&allocator);
}

TEST(Font, ReleaseDestroysAtTheLastReference)
{
    struct Case {
        int references;
        std::vector<int> releases; // results, the last one destroying the font
    };
    // In the cases a new font has no references: AddRef takes it to 1, and Release on 0 or 1
    // returns 0 and destroys it; three references count down 2, 1, 0.
    const Case cases[] = {{0, {0}}, {1, {0}}, {3, {2, 1, 0}}};
    for (const Case& c : cases) {
        CountingAllocator allocator;
        Font* font = NewFont(allocator);
        for (int i = 0; i < c.references; ++i) {
            font->AddRef();
        }
        for (size_t i = 0; i < c.releases.size(); ++i) {
            EXPECT_EQ(allocator.LiveNamed("font"), 1u) << c.references;
            EXPECT_EQ(font->Release(), c.releases[i]) << c.references;
        }
        // After the last release nothing is live in the allocator, so destruction returned the
        // font's memory to it.
        EXPECT_EQ(allocator.Live(), 0u) << c.references;
    }
}

TEST(Font, FontSetsHoldOneReferencePerFont)
{
    CountingAllocator allocator;
    Font* a = NewFont(allocator);
    Font* b = NewFont(allocator);
    // The test's own references: each font now counts 1.
    a->AddRef();
    b->AddRef();
    {
        LayoutSettings settings;
        // Insert adds a reference and reports true; a font already present or a null pointer is
        // refused and adds none, leaving a at 2.
        EXPECT_TRUE(settings.mFontSet.Insert(b));
        EXPECT_TRUE(settings.mFontSet.Insert(a));
        EXPECT_FALSE(settings.mFontSet.Insert(a));
        EXPECT_FALSE(settings.mFontSet.Insert(nullptr));
        EXPECT_EQ(a->GetRefCount(), 2);
        // Copying the settings copies the font set, adding one reference per font it holds.
        LayoutSettings copy(settings);
        EXPECT_EQ(a->GetRefCount(), 3);
        EXPECT_EQ(copy.mFontSet.Size(), 2u);
        // Fonts were inserted b before a, yet the set holds them in ascending address order.
        EXPECT_TRUE(copy.mFontSet.begin()->get() < (copy.mFontSet.begin() + 1)->get());
        // Erase drops the copy's reference once; a second Erase of the same font finds nothing.
        EXPECT_TRUE(copy.mFontSet.Erase(a));
        EXPECT_FALSE(copy.mFontSet.Erase(a));
        EXPECT_FALSE(copy.mFontSet.Contains(a));
        EXPECT_TRUE(copy.mFontSet.Contains(b));
        EXPECT_EQ(a->GetRefCount(), 2);
    }
    // Leaving the scope destroys both settings, releasing every reference their sets held; only
    // the test's own remain.
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 1);
    a->Release();
    b->Release();
    EXPECT_EQ(allocator.Live(), 0u);
}

} // namespace
