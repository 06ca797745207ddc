/*
 * Loads rule packs with loadRulePack into a fresh BoardManager, NetGame and header. It checks the
 * board's groups and money values, then checks that packs of versions 2 to 4 decode to the same
 * rents, names and card text as version 5. Fields that an older version does not carry must read
 * as empty or zero.
 */
#include "RulesFixture.h"

namespace {

// A file that cannot be opened reads as an empty vector rather than throwing.
std::vector<char> readVersionPack(int version)
{
    // Written by the rule-pack tool next to the bundle (tools/CMakeLists.txt).
    std::ifstream in(std::string(DAVIVOV_BUNDLE_DIR) + "/../rulepack-versions/pack_v"
            + std::to_string(version) + ".bin",
        std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BundlePackTest, BoardKeepsTheFixedGeometry)
{
    BoardManager board;
    NetGame game;
    RulePackHeader header;
    const std::vector<char> pack = readBundlePack();
    ASSERT_TRUE(loadRulePack(pack.data(), pack.size(), header, board, game));
    // Colour groups 1 to 8 are listed here in order, so group g is at index g - 1.
    const std::vector<std::vector<short>> groups = {{1, 3}, {6, 8, 9}, {11, 13, 14}, {16, 18, 19},
        {21, 23, 24}, {26, 27, 29}, {31, 32, 34}, {37, 39}};
    for (short g = 1; g <= 8; ++g)
        EXPECT_EQ(game.getGroupMembers(g), groups[size_t(g - 1)]) << g;
    EXPECT_EQ(game.getGroupMembers(9), (std::vector<short> {5, 15, 25, 35}));
    EXPECT_EQ(game.getGroupMembers(10), (std::vector<short> {12, 28}));
    EXPECT_EQ(game.getGroupMembers(-2), (std::vector<short> {2, 17, 33}));
    EXPECT_EQ(game.getGroupMembers(-3), (std::vector<short> {7, 22, 36}));
    // These squares belong to no property group; their group id is negative.
    for (short sq : {0, 4, 10, 20, 30, 38})
        EXPECT_LT(game.getPropertyGroupID(sq), 0) << sq;
    EXPECT_EQ(game.getCardDeckManager().GetDeckSize(), 16);
    EXPECT_EQ(game.getStartingCash(), 1500);
    EXPECT_EQ(game.getSalary(), 200);
    EXPECT_EQ(game.getBail(), 50);
    EXPECT_EQ(game.getMortgageInterestDivisor(), 10);
    EXPECT_EQ(header.currencyFor(2), 0xA4);
}

TEST(BundlePackTest, ToolWritesEveryVersionTheReaderAccepts)
{
    BoardManager board5;
    NetGame game5;
    RulePackHeader header5;
    const std::vector<char> pack5 = readVersionPack(5);
    ASSERT_TRUE(loadRulePack(pack5.data(), pack5.size(), header5, board5, game5));
    // Each older pack is checked against version 5: the skipped name appears only from version 3,
    // the card image value only from version 4, and the deck log string id stays 0 before version
    // 5.
    for (int version = 2; version <= 4; ++version) {
        BoardManager board;
        NetGame game;
        RulePackHeader header;
        const std::vector<char> pack = readVersionPack(version);
        ASSERT_TRUE(loadRulePack(pack.data(), pack.size(), header, board, game)) << version;
        EXPECT_EQ(header.version, version);
        EXPECT_EQ(header.skippedName, version >= 3 ? header5.skippedName : "");
        EXPECT_EQ(header.cardImages.size(), header5.cardImages.size());
        EXPECT_EQ(header.cardImages[0].values[2], version >= 4 ? 256 : 0);
        EXPECT_EQ(game.getCardDeckManager().GetDeckLogStringID(0), 0u);
        for (short sq = 0; sq < 40; ++sq) {
            EXPECT_EQ(game.m_Squares[0][sq].rent, game5.m_Squares[0][sq].rent);
            EXPECT_EQ(game.getPropertyName(sq), game5.getPropertyName(sq));
        }
        for (short c = 0; c < 16; ++c)
            EXPECT_EQ(game.getCardDeckManager().GetStringForCard(1, c),
                game5.getCardDeckManager().GetStringForCard(1, c));
    }
    // Shows that the zero ids above are a feature of the older versions, not of the comparison.
    EXPECT_NE(game5.getCardDeckManager().GetDeckLogStringID(0), 0u);
}

} // namespace
