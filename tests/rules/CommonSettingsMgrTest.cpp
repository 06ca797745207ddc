/*
 * Tests CommonSettingsMgr, which tallies chosen settings and keeps them in VantryPreferences under
 * the PrefsFixture. The cases cover adding counts, picking the most common value with equal
 * tallies going to the smallest key, and the byte layout of the saved blobs. A restart() and
 * reload must bring the tallies back, and a wrong version or a damaged blob must be discarded.
 * Tallies added by a manager in an inner scope are still there after restart() without an explicit
 * save().
 */
#include "objects/PrefsFixture.h"

#include "rules/CommonSettingsMgr.h"
#include "rules/VantryPreferences.h"

#include <cstring>
#include <memory>

namespace {

using CommonSettingsTest = PrefsFixture;

// owned frees the buffer from load with delete[] once it has been copied into the returned vector.
std::vector<unsigned char> Stored(const char* key)
{
    unsigned char* bytes = nullptr;
    int length = 0;
    VantryPreferences::load(key, &bytes, &length);
    std::unique_ptr<unsigned char[]> owned(bytes);
    return std::vector<unsigned char>(bytes, bytes + length);
}

TEST_F(CommonSettingsTest, EmptyTalliesGiveEmptyAnswersAndTheDefaults)
{
    CommonSettingsMgr mgr;
    // With no tallies, strings come back empty and numbers 0, and the house rules are the defaults
    // passed in.
    EXPECT_EQ(mgr.getMostCommonEnvironment(), "");
    EXPECT_EQ(mgr.getMostCommonGameType(), "");
    EXPECT_EQ(mgr.getMostCommonNumberOfPlayers(), 0u);
    EXPECT_EQ(mgr.getMostCommonAILevel(), 0u);
    HouseRulesData defaults;
    defaults.salary = 321;
    std::unique_ptr<HouseRulesData> rules(mgr.getMostCommonHouseRules(defaults));
    EXPECT_EQ(rules->salary, 321);
    EXPECT_EQ(rules->hotelLevel, 4);
}

TEST_F(CommonSettingsTest, EqualTalliesResolveToTheSmallestKey)
{
    CommonSettingsMgr mgr;
    for (const char* name : {"meadow", "harbour", "meadow", "harbour", "alps"}) {
        mgr.addToEnvironmentCount(name);
    }
    // "harbour" and "meadow" both have 2, and "harbour" is the smaller string.
    EXPECT_EQ(mgr.getMostCommonEnvironment(), "harbour");
    mgr.addToNumberOfPlayersCount(4);
    mgr.addToNumberOfPlayersCount(3);
    EXPECT_EQ(mgr.getMostCommonNumberOfPlayers(), 3u);
    mgr.addToAILevelCount(0x43BD9C91, 2);
    mgr.addToAILevelCount(0x1442D3F7, 1);
    EXPECT_EQ(mgr.getMostCommonAILevel(), 0x43BD9C91u);
}

TEST_F(CommonSettingsTest, UnrecordedByteRuleComesBackAsNoChoice)
{
    CommonSettingsMgr mgr;
    HouseRulesData chosen;
    chosen.salary = 400;
    chosen.bonusesOn = 1;
    // Each field is tallied on its own: salary 400 was added twice and 100 once, so 400 wins.
    mgr.addToHouseRulesCount(chosen);
    mgr.addToHouseRulesCount(chosen);
    chosen.salary = 100;
    mgr.addToHouseRulesCount(chosen);
    std::unique_ptr<HouseRulesData> rules(mgr.getMostCommonHouseRules(HouseRulesData()));
    EXPECT_EQ(rules->salary, 400);
    EXPECT_EQ(rules->bonusesOn, 1);
    EXPECT_EQ(rules->hotelLevel, 4);
}

TEST_F(CommonSettingsTest, TokensSkipUninstalledAssets)
{
    CommonSettingsMgr mgr;
    for (const char* name :
        {"zeppelin", "zeppelin", "zeppelin", "kettle", "kettle", "anchor", "bell"}) {
        mgr.addToTokensCount(name);
    }
    auto installed = [](int category, const char* name) {
        return category == 4 && std::strcmp(name, "zeppelin") != 0;
    };
    // Assets are kept only if `installed` accepts them. "zeppelin" is skipped despite its 3
    // tallies, so a limit of 2 gives kettle and anchor, and 9 gives all three that are left.
    EXPECT_EQ(mgr.getMostCommonTokens(2, false, installed),
        (std::vector<std::string> {"kettle", "anchor"}));
    EXPECT_EQ(mgr.getMostCommonTokens(9, false, installed),
        (std::vector<std::string> {"kettle", "anchor", "bell"}));
    EXPECT_TRUE(mgr.getMostCommonTokens(2, true, installed).empty());
}

TEST_F(CommonSettingsTest, BlobLayoutsAndRoundTrip)
{
    HouseRulesData rules;
    rules.startingProperties = -1;
    // 70000 does not fit in 16 bits, so auctionMode must travel in a 32-bit entry;
    // startingProperties checks that the sign survives.
    rules.auctionMode = 70000;
    {
        CommonSettingsMgr mgr;
        mgr.addToEnvironmentCount(std::string(40, 'e')); // cut to 32 when stored
        mgr.addToGameTypeCount("Devavor");
        mgr.addToNumberOfHumansCount(1);
        mgr.addToNumberOfHumansCount(1);
        mgr.addToHouseRulesCount(rules);
        ASSERT_TRUE(mgr.save());
    }
    EXPECT_EQ(Stored("commonsettings.version"), std::vector<unsigned char> {1});
    const std::vector<unsigned char> types = Stored("commonsettings.gameTypes");
    // A 2-byte entry count, then one 38-byte entry: a 2-byte field holding 32, a 32-byte name from
    // offset 4, and a 4-byte tally at offset 36.
    ASSERT_EQ(types.size(), 2u + 38u);
    EXPECT_EQ(types[2], 32);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&types[4])), "Devavor");
    EXPECT_EQ(types[36], 1); // tally
    // Count 1, key 1 and tally 2, little-endian, as 2 + 4 + 4 bytes.
    EXPECT_EQ(Stored("commonsettings.numHumans"),
        (std::vector<unsigned char> {1, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
    // 4 i16 fields (6-byte entries), 3 + 1 i32 (8), 8 byte fields (5), each with a count.
    EXPECT_EQ(Stored("commonsettings.houseRules").size(), 16u * 2 + 4 * 6 + 4 * 8 + 8 * 5);

    restart();
    CommonSettingsMgr again;
    EXPECT_EQ(again.getMostCommonEnvironment(), std::string(32, 'e'));
    EXPECT_EQ(again.getMostCommonNumberOfHumans(), 1u);
    std::unique_ptr<HouseRulesData> back(again.getMostCommonHouseRules(HouseRulesData()));
    EXPECT_EQ(back->startingProperties, -1);
    EXPECT_EQ(back->auctionMode, 70000);
}

TEST_F(CommonSettingsTest, OtherVersionErasesEveryTally)
{
    {
        CommonSettingsMgr mgr;
        mgr.addToTokensCount("kettle");
    }
    // Any stored version other than 1 makes the next manager erase every tally key and the version
    // key itself.
    const unsigned char two = 2;
    VantryPreferences::save("commonsettings.version", &two, 1);
    restart();
    {
        CommonSettingsMgr mgr;
        EXPECT_TRUE(mgr.tokens().empty());
        EXPECT_EQ(VantryPreferences::exists("commonsettings.tokens"), 0);
        EXPECT_EQ(VantryPreferences::exists("commonsettings.version"), 0);
    }
}

struct DamageCase {
    const char* name;
    const char* key;
    std::vector<unsigned char> payload; // stored in place of the tally blob
    bool tokensKept;
    bool humansKept;
};

// Lets gtest print the case name in failure messages instead of the raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommonSettingsDamageTest : public PrefsFixture,
                                 public ::testing::WithParamInterface<DamageCase> { };

TEST_P(CommonSettingsDamageTest, ADamagedBlobDropsOnlyItsOwnTallies)
{
    const DamageCase& c = GetParam();
    {
        CommonSettingsMgr mgr;
        mgr.addToTokensCount("kettle");
        mgr.addToNumberOfHumansCount(2);
    }
    VantryPreferences::save(c.key, c.payload.data(), static_cast<int>(c.payload.size()));
    restart();
    CommonSettingsMgr mgr;
    EXPECT_EQ(mgr.tokens().size(), c.tokensKept ? 1u : 0u);
    EXPECT_EQ(mgr.getMostCommonNumberOfHumans(), c.humansKept ? 2u : 0u);
}

// Each case breaks a single key, so only that key's tallies may be lost. Too few bytes for the
// stated count, a negative length or count, and extra trailing bytes all drop their blob. A
// version stored as two bytes erases nothing.
INSTANTIATE_TEST_SUITE_P(Blobs, CommonSettingsDamageTest,
    ::testing::Values(
        DamageCase {"CountPastEnd", "commonsettings.tokens", {5, 0, 32, 0}, false, true},
        DamageCase {"NegativeNameLength", "commonsettings.tokens", {1, 0, 0xFF, 0xFF, 1, 0, 0, 0},
            false, true},
        DamageCase {"TrailingBytes", "commonsettings.numHumans", {1, 0, 2, 0, 0, 0, 1, 0, 0, 0, 9},
            true, false},
        DamageCase {"NegativeCount", "commonsettings.numHumans", {0xFF, 0xFF}, true, false},
        DamageCase {"VersionNotByte", "commonsettings.version", {1, 0}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
