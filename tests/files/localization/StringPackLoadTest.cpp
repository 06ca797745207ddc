// Adding, replacing and removing string packs in memory.
#include "files/io/IOTestSupport.h"
#include "files/localization/LocalizationManager.h"
#include "files/localization/StringPackFixtures.h"

#include <gtest/gtest.h>

namespace {

using LocalizationTest::Bytes;
using LocalizationTest::Format;
using LocalizationTest::MakePack;
using LocalizationTest::Text;
using Qorv::Localization::LocalizationManager;

// Each test gets a manager that uses a counting allocator and an "en-GB" device. TearDown destroys
// the manager before looking for live blocks, because the manager frees its blocks into
// mAllocator.
class StringPackLoadTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        mManager.reset();
        EXPECT_EQ(mAllocator.mnLive, 0) << "blocks left after the manager was destroyed";
    }
    // Returns the pack's number, or -1 when the pack is refused.
    int Add(const Bytes& pack)
    {
        return mManager->AddStrings(pack.data(), static_cast<uint32_t>(pack.size()));
    }
    // A null lookup comes back as empty text, so tests that need to see a missing id call
    // GetString directly.
    std::u16string Get(uint32_t id) { return Text(mManager->GetString(id)); }

    IOTest::MallocAllocator mAllocator;
    LocalizationTest::FixedLanguage mDevice {"en-GB"};
    std::unique_ptr<LocalizationManager> mManager
        = std::make_unique<LocalizationManager>(&mDevice, &mAllocator, nullptr, nullptr);
};

TEST_F(StringPackLoadTest, EveryHeaderVariantLoads)
{
    struct Case {
        uint8_t version;
        bool little, wide, hashed;
    };
    // Versions 0 and 1 appear only narrow and unhashed, wide offsets only from version 3, and
    // hashed ids only from version 4, as the writer requires. Version 9 checks that a version
    // above 5 still loads.
    const Case cases[] = {
        {0, true, false, false},
        {1, false, false, false},
        {2, true, false, false},
        {2, false, false, false},
        {3, true, false, false},
        {3, false, false, false},
        {3, true, true, false},
        {3, false, true, false},
        {4, true, false, false},
        {4, false, true, false},
        {4, true, false, true},
        {4, false, false, true},
        {4, true, true, true},
        {4, false, true, true},
        {5, true, false, false},
        {5, false, true, false},
        {5, true, false, true},
        {5, false, false, true},
        {5, true, true, true},
        {5, false, true, true},
        {9, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "version " << int(c.version) << (c.little ? " LE" : " BE")
            << (c.wide ? " wide" : " narrow") << (c.hashed ? " hashed" : ""));
        // Assigning a fresh manager destroys the previous one, which returns its blocks to the
        // same allocator.
        mManager = std::make_unique<LocalizationManager>(&mDevice, &mAllocator, nullptr, nullptr);
        // Hashed packs take arbitrary 32-bit ids, while indexed packs take small indices, hence
        // the two pairs of ids.
        const uint32_t first = c.hashed ? 0x5bc2b44c : 0;
        const uint32_t second = c.hashed ? 0xE0000001 : 1;
        const StringPack::PackFormat format = Format(c.version, c.little, c.wide, c.hashed);
        // The accented and CJK characters check that both byte orders yield the same UTF-16 units.
        ASSERT_EQ(Add(MakePack({{first, u"Rent \u00E9\u4E2D"}, {second, u"Two"}}, format)), 0);
        EXPECT_EQ(Get(first), u"Rent \u00E9\u4E2D");
        EXPECT_EQ(Get(second), u"Two");
        // 3 is loaded plus hashed; 1 is loaded alone.
        EXPECT_EQ(mManager->GetMode(), c.hashed ? 3u : 1u);
    }
}

TEST_F(StringPackLoadTest, LaterPackRedefinesAnIdAndMovesTheTextBehindIt)
{
    ASSERT_EQ(Add(MakePack({{1, u"one"}, {2, u"two"}, {3, u"three"}})), 0);
    const char16_t* one = mManager->GetString(1);
    // A pack's texts sit back to back, each ending in a zero unit, so id 3 starts 8 units after id
    // 1.
    EXPECT_EQ(mManager->GetString(3) - one, 8); // "one\0two\0"
    // A big-endian pack after a little-endian one.
    ASSERT_EQ(Add(MakePack({{2, u"TWO!"}, {4, u"four"}}, Format(5, false, true, true))), 1);
    EXPECT_EQ(Get(2), u"TWO!");
    EXPECT_EQ(Get(1), u"one");
    EXPECT_EQ(Get(3), u"three");
    EXPECT_EQ(Get(4), u"four");
    // The redefined text is cut out of the shared buffer rather than left as a gap. Pack 0 shrinks
    // to "one\0three\0", 10 units, and pack 1 starts right after it.
    EXPECT_EQ(mManager->GetString(3) - mManager->GetString(1), 4); // "two" was cut out
    EXPECT_EQ(mManager->FindPack(0)->mnCount, 2u);
    EXPECT_EQ(mManager->FindPack(0)->mnLength, 10u);
    EXPECT_EQ(mManager->FindPack(1)->mnStart, 10u);
}

TEST_F(StringPackLoadTest, RemovingPacksForgetsOnlyTheirOwnIds)
{
    ASSERT_EQ(Add(MakePack({{1, u"one"}, {2, u"two"}, {3, u"three"}})), 0);
    ASSERT_EQ(Add(MakePack({{2, u"TWO"}, {4, u"four"}})), 1);
    ASSERT_EQ(Add(MakePack({{5, u"five"}})), 2);

    mManager->RemoveStrings(mManager->FindPack(1));
    // The old "two" was cut out when pack 1 redefined id 2, so removing pack 1 leaves id 2 with no
    // text at all.
    EXPECT_EQ(mManager->GetString(2), nullptr); // the second pack's text was the only one
    EXPECT_EQ(mManager->GetString(4), nullptr);
    EXPECT_EQ(Get(1), u"one");
    EXPECT_EQ(Get(5), u"five");
    // Pack 2 moves down from 19 (10 plus the 9 units of "TWO\0four\0") to 10.
    EXPECT_EQ(mManager->FindPack(2)->mnStart, 10u); // lowered by the removed pack

    // Pack numbers are not reused: the next number is 3 even though pack 1 is gone.
    ASSERT_EQ(Add(MakePack({{2, u"again"}})), 3);
    mManager->RemoveStrings(mManager->FindPack(0)); // no longer owns id 2
    EXPECT_EQ(Get(2), u"again");
    EXPECT_EQ(mManager->GetString(1), nullptr);
    EXPECT_EQ(Get(5), u"five");
    // Both a null pack and a number that is no longer present are ignored.
    mManager->RemoveStrings(nullptr);
    mManager->RemoveStrings(mManager->FindPack(0)); // already gone
    EXPECT_EQ(Get(5), u"five");
}

TEST_F(StringPackLoadTest, CutAtTheStartOrEndOfAPackKeepsEveryRangeExact)
{
    ASSERT_EQ(Add(MakePack({{1, u"one"}, {2, u"two"}})), 0);
    ASSERT_EQ(Add(MakePack({{3, u"three"}, {4, u"four"}})), 1);
    // Pack 0 loses all of its texts and pack 1 loses its first one, yet every pack's range must
    // still line up.
    ASSERT_EQ(Add(MakePack({{1, u"ONE"}, {3, u"THREE"}, {2, u"TWO"}})), 2); // every first string
    EXPECT_EQ(mManager->FindPack(0)->mnLength, 0u);
    EXPECT_EQ(mManager->FindPack(1)->mnStart, 0u);
    // Pack 1 keeps only "four\0", 5 units, and now starts where the emptied pack 0 was.
    EXPECT_EQ(mManager->FindPack(1)->mnLength, 5u);
    EXPECT_EQ(mManager->FindPack(2)->mnStart, 5u);
    mManager->RemoveStrings(mManager->FindPack(0));
    mManager->RemoveStrings(mManager->FindPack(1));
    EXPECT_EQ(mManager->GetString(4), nullptr);
    EXPECT_EQ(Get(1), u"ONE");
    EXPECT_EQ(Get(2), u"TWO");
    EXPECT_EQ(Get(3), u"THREE");
    EXPECT_EQ(mManager->FindPack(2)->mnStart, 0u);
}

TEST_F(StringPackLoadTest, DuplicateIdInsideOnePackKeepsTheLastText)
{
    // The builder refuses duplicates, so patch the second id of a pack.
    Bytes pack = MakePack({{7, u"first"}, {8, u"second"}});
    // The second id is little-endian at bytes 14..17 with its upper bytes already zero, so
    // changing one byte turns 8 into 7.
    pack[14] = 7; // ids start at byte 10 in a version 5 pack
    ASSERT_EQ(Add(pack), 0);
    EXPECT_EQ(Get(7), u"second");
    EXPECT_EQ(mManager->FindPack(0)->mnCount, 1u);
    ASSERT_EQ(Add(MakePack({{7, u"third"}})), 1);
    EXPECT_EQ(Get(7), u"third");
}

TEST_F(StringPackLoadTest, CurrencySignsBecomeTheInfinityGlyph)
{
    ASSERT_EQ(Add(MakePack({{1, u"Pay $5 or \u00A310$"}, {2, u"no sign"}})), 0);
    EXPECT_EQ(Get(1), u"Pay \u221E5 or \u221E10\u221E");
    // A second lookup returns the same converted text.
    EXPECT_EQ(Get(1), u"Pay \u221E5 or \u221E10\u221E");
    EXPECT_EQ(Get(2), u"no sign");

    mManager = std::make_unique<LocalizationManager>(&mDevice, &mAllocator, nullptr, nullptr);
    // The narrow version 2 layout is converted too, even when the text is only the sign.
    ASSERT_EQ(Add(MakePack({{0, u"$"}}, Format(2, true, false, false))), 0);
    EXPECT_EQ(Get(0), u"\u221E");
}

TEST_F(StringPackLoadTest, IndexedPacksShareOneTableByIndex)
{
    EXPECT_EQ(mManager->GetString(0), nullptr);
    const StringPack::PackFormat indexed = Format(3, true, false, false);
    ASSERT_EQ(Add(MakePack({{0, u"a"}, {1, u"b"}, {2, u"c"}}, indexed)), 0);
    ASSERT_EQ(Add(MakePack({{0, u"A"}}, indexed)), 1);
    EXPECT_EQ(Get(0), u"A");
    EXPECT_EQ(Get(1), u"b");
    EXPECT_EQ(Get(2), u"c");
    EXPECT_EQ(Get(1000), u"c"); // beyond the table: its last entry
    ASSERT_EQ(Add(MakePack({{3, u"d"}}, indexed)), 2); // grows the table: "", "", "", "d"
    // Get cannot show whether index 0 now holds an empty text or none, but either way "A" is no
    // longer returned.
    EXPECT_EQ(Get(0), u"");
    EXPECT_EQ(Get(3), u"d");
}

TEST_F(StringPackLoadTest, HashedPackSwitchesModeForLaterPacks)
{
    const StringPack::PackFormat indexed = Format(5, true, true, false);
    ASSERT_EQ(Add(MakePack({{0, u"zero"}}, indexed)), 0);
    // An indexed pack on its own sets only the loaded bit.
    EXPECT_EQ(mManager->GetMode(), LocalizationManager::kModeLoaded);
    ASSERT_EQ(Add(MakePack({{0x100, u"hashed"}})), 1);
    EXPECT_EQ(
        mManager->GetMode(), LocalizationManager::kModeLoaded | LocalizationManager::kModeHashed);
    EXPECT_EQ(Get(0x100), u"hashed");
    // A pack without ids now defines ids by index.
    ASSERT_EQ(Add(MakePack({{0, u"a"}, {1, u"b"}}, indexed)), 2);
    EXPECT_EQ(Get(1), u"b");
    // In hashed mode, an id past the pack's entries finds nothing, unlike the indexed case where
    // such an id falls back to the last entry.
    EXPECT_EQ(mManager->GetString(2), nullptr);
}

} // namespace
