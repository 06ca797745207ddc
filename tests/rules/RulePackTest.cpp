/*
 * Builds rule packs with TestPackBuilder and checks what loadRulePack and RulePackHeader::read
 * take from them. Version cases 2 to 5 each add a section (skipped name, image values, deck log
 * ids), while the rest of the rules must still land in the board, the game, the decks and the AI
 * profiles. Other tests check image-name limits, skipped extra names, language fallbacks, and
 * refusal of bad counts, truncated data or huge counts. A refused pack must leave the state of an
 * earlier good load untouched.
 */
#include "RulesFixture.h"
#include "TestPackBuilder.h"

#include "rules/RecordReader.h"

namespace {

struct VersionCase {
    int version;
    bool hasSkippedName;
    bool hasImageValues;
    bool hasLogIds;
};

class RulePackVersionTest : public ::testing::TestWithParam<VersionCase> { };

TEST_P(RulePackVersionTest, ReadsEverySectionOfTheVersion)
{
    const VersionCase vc = GetParam();
    TestPackBuilder b;
    b.version = vc.version;
    // Two images, one with the longest name allowed (63 bytes), so the name limit is read
    // correctly in every version.
    b.images = {"short", std::string(63, 'x')};
    const std::vector<char> pack = b.build();

    RulePackHeader header;
    BoardManager board;
    NetGame game;
    game.setBoardManager(&board);
    ASSERT_TRUE(loadRulePack(pack.data(), pack.size(), header, board, game));

    EXPECT_EQ(header.version, vc.version);
    // Versions below 3 have no skipped name, so it reads back empty.
    EXPECT_EQ(header.skippedName, vc.hasSkippedName ? "Test" : "");
    ASSERT_EQ(header.cardImages.size(), 2u);
    EXPECT_EQ(header.cardImages[1].name, std::string(63, 'x'));
    EXPECT_EQ(header.cardImages[1].values[5], vc.hasImageValues ? 6 : 0);
    EXPECT_EQ(header.helpStrings[17], 0x1000u + 23);
    EXPECT_EQ(board.getRuleSetValue(4), 104);

    EXPECT_EQ(game.getStartingCash(), 1500);
    EXPECT_EQ(game.getPackInts(), (std::vector<int32_t> {10, 99}));
    EXPECT_EQ(game.getPackParam(9), 9);
    EXPECT_EQ(game.getRentCount(), 6);
    EXPECT_EQ(game.m_Squares[0][39].cost, 139);
    EXPECT_EQ(game.m_Squares[0][39].rent[5], 44);
    EXPECT_STREQ(game.m_Squares[0][39].cardImageName, "sq39");
    CardDeckManager& decks = game.getCardDeckManager();
    EXPECT_EQ(decks.GetDeckLogStringID(1), vc.hasLogIds ? 0x7101u : 0u);
    EXPECT_EQ(decks.GetStringForCard(1, 15), 0x8000u + 31);
    EXPECT_EQ(decks.GetCardData(1, 15, 1), 150);
    // The profile records come right after the cards in every version.
    game.seat(2).GetAIPlayerData().SetProfileToUse(3);
    // With profile 3 selected, the AI value for index 41 is 3003, which only appears when the
    // profile records are read from right after the cards.
    EXPECT_EQ(game.seat(2).GetAIPlayerData().GetAIData(41), 3003);
}

INSTANTIATE_TEST_SUITE_P(Versions, RulePackVersionTest,
    ::testing::Values(VersionCase {2, false, false, false}, VersionCase {3, true, false, false},
        VersionCase {4, true, true, false}, VersionCase {5, true, true, true}));

TEST(RulePackHeaderTest, SixtyThreeCharacterImageNameAdvancesSixtyFiveBytes)
{
    TestPackBuilder one;
    one.images = {std::string(63, 'n')};
    TestPackBuilder none;
    none.images = {};
    RulePackHeader a, b;
    const std::vector<char> pa = one.build(), pb = none.build();
    const int endA = a.read(pa.data(), pa.size());
    const int endB = b.read(pb.data(), pb.size());
    // The 63-byte name takes 65 bytes on disk, and the rest of that image record adds 24, so the
    // first pack ends 89 bytes later than the pack with no images.
    EXPECT_EQ(endA - endB, 65 + 24);
    EXPECT_EQ(a.cardImages[0].name.size(), 63u);
}

TEST(RulePackHeaderTest, ImageNameOverSixtyThreeIsRefused)
{
    TestPackBuilder b;
    b.images = {std::string(64, 'n')};
    const std::vector<char> pack = b.build();
    RulePackHeader h;
    EXPECT_EQ(h.read(pack.data(), pack.size()), -1);
}

TEST(RulePackHeaderTest, ExtraNamesAreSkipped)
{
    TestPackBuilder b;
    b.extraNames = 1;
    const std::vector<char> pack = b.build();
    RulePackHeader h;
    BoardManager board;
    NetGame game;
    ASSERT_TRUE(loadRulePack(pack.data(), pack.size(), h, board, game));
    EXPECT_EQ(h.extraNameList, std::vector<std::string> {"extra"});
}

TEST(RulePackHeaderTest, LanguageFallbacks)
{
    TestPackBuilder b;
    const std::vector<char> pack = b.build();
    RulePackHeader h;
    ASSERT_GT(h.read(pack.data(), pack.size()), 0);
    EXPECT_EQ(h.mortgageMarkerFor(1), "marker_en");
    // Language 2 has a table entry without a name and 2048 has no entry; both fall back to the
    // default marker name.
    EXPECT_EQ(h.mortgageMarkerFor(2), "propertymarkermorticon"); // in the table, no name
    EXPECT_EQ(h.mortgageMarkerFor(2048), "propertymarkermorticon"); // not in the table
    EXPECT_EQ(h.currencyFor(4), 0x20AC);
    EXPECT_EQ(h.currencyFor(1), u'$');
}

struct BadPack {
    const char* what;
    int rentCount;
    int deckSize;
    int costBase;
};

class RulePackRefusalTest : public ::testing::TestWithParam<BadPack> { };

TEST_P(RulePackRefusalTest, MalformedRulesChangeNothing)
{
    TestPackBuilder good;
    good.startingCash = 1234;
    std::vector<char> pack = good.build();
    RulePackHeader header;
    BoardManager board;
    NetGame game;
    ASSERT_TRUE(loadRulePack(pack.data(), pack.size(), header, board, game));

    TestPackBuilder bad;
    bad.rentCount = GetParam().rentCount;
    bad.deckSize = GetParam().deckSize;
    bad.costBase = GetParam().costBase;
    bad.startingCash = 999;
    // The bad pack is version 4 but the header keeps 5 from the good load, and deck size and
    // starting cash stay from the good load too, so a refused pack changes nothing.
    bad.version = 4;
    pack = bad.build();
    EXPECT_FALSE(loadRulePack(pack.data(), pack.size(), header, board, game)) << GetParam().what;
    EXPECT_EQ(game.getStartingCash(), 1234);
    EXPECT_EQ(header.version, 5);
    EXPECT_EQ(game.getCardDeckManager().GetDeckSize(), 16);
}

INSTANTIATE_TEST_SUITE_P(Cases, RulePackRefusalTest,
    ::testing::Values(BadPack {"deck size 0", 6, 0, 100}, BadPack {"deck size 17", 6, 17, 100},
        BadPack {"deck size negative", 6, -3, 100}, BadPack {"rent count 5", 5, 16, 100},
        BadPack {"rent count negative", -1, 16, 100},
        BadPack {"price beyond the money bound", 6, 16, 99990}));

TEST(RulePackRefusalTest, EveryTruncationIsRefusedWithoutReadingPastTheEnd)
{
    TestPackBuilder b;
    const std::vector<char> full = b.build();
    // Every proper prefix of a valid pack, from empty up to one byte short, must be refused.
    for (size_t len = 0; len < full.size(); ++len) {
        // A copy of exactly `len` bytes, so the sanitizer sees any over-read.
        std::vector<char> cut(full.begin(), full.begin() + long(len));
        RulePackHeader header;
        BoardManager board;
        NetGame game;
        EXPECT_FALSE(loadRulePack(cut.data(), cut.size(), header, board, game)) << len;
    }
}

TEST(RulePackRefusalTest, HugeCountsAreRefused)
{
    TestPackBuilder b;
    std::vector<char> pack = b.build();
    RulePackHeader header;
    // The rules section starts 20 bytes after the header ends.
    const int rulesAt = header.read(pack.data(), pack.size()) + 20;
    // Pack integer count K at rulesAt + 4 + 64: claim far more than the file holds.
    const size_t kAt = size_t(rulesAt) + 4 + 64;
    // Setting the top byte of the little-endian count K claims far more entries than the data
    // holds, so loadRuleSet returns -1.
    pack[kAt + 3] = 0x7F;
    NetGame game;
    EXPECT_EQ(game.loadRuleSet(5, pack.data() + rulesAt, pack.size() - size_t(rulesAt)), -1);
}

TEST(RecordReaderTest, FailedCursorStaysPut)
{
    const char bytes[] = {3, 0, 'a', 'b'};
    RecordReader c(bytes, sizeof(bytes));
    // The prefix says 3 bytes but only 2 follow, so the read fails and returns an empty string.
    EXPECT_EQ(c.prefixedText(10), "");
    EXPECT_TRUE(c.failed());
    EXPECT_EQ(c.i32(), 0);
    // Once failed, later reads return 0 and the cursor stays at 2, just past the length prefix.
    EXPECT_EQ(c.pos(), 2u);
}

} // namespace
