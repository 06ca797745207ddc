/*
 * Checks how a computer seat loads its strength tables from per-level JSON files in the bundle
 * directory. strengthFile writes an AIPlayerData's five tables in the layout the loader reads,
 * with each row carrying all profile columns. The fixture points the bundle directory at a fresh
 * temporary folder, writes files there and has seat 0 read them at a given level. Comparing row 41
 * with the defaults from defaults() shows whether a file was taken or refused. Levels 0 and 2 both
 * read the normal file, using columns 0 and 2.
 */
#include "RulesFixture.h"

#include "platform/os/Clock.h"
#include "platform/os/StoragePaths.h"
#include "rules/AIPlayer.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using Qorv::VantryDavivov::AIPlayer;
using Qorv::VantryDavivov::AIPlayerData;

namespace {

// The five tables of `d` as a strength file, all four profile columns.
std::string strengthFile(AIPlayerData d)
{
    // Holds one flat vector per table. Each row appends one value per profile, so profiles vary
    // fastest within a row.
    std::vector<std::vector<int>> tables(5);
    auto row = [&](int table, const std::function<int(AIPlayerData&)>& get) {
        // d is a by-value copy, so switching its profile never affects the caller's object.
        for (short p = 0; p < AIPlayerData::kProfiles; ++p) {
            d.SetProfileToUse(p);
            tables[size_t(table)].push_back(get(d));
        }
    };
    for (int r = 0; r < AIPlayerData::kRows; ++r)
        row(0, [r](AIPlayerData& x) { return x.GetAIData(r); });
    for (short g = 1; g <= AIPlayerData::kGroups; ++g)
        row(1, [g](AIPlayerData& x) { return x.GetAIGroupValueModifier(g); });
    for (short g = 1; g <= AIPlayerData::kGroups; ++g)
        row(2, [g](AIPlayerData& x) { return x.GetAIGroupFromPriority(g); });
    for (short r = 0; r < AIPlayerData::kMortgageRows; ++r)
        row(3, [r](AIPlayerData& x) { return x.GetMortgageOrder(r); });
    for (short r = 0; r < AIPlayerData::kTradeRows; ++r)
        row(4, [r](AIPlayerData& x) { return x.GetTradeOrder(r); });
    // These names must stay in the same order as the table indices 0 to 4 used above.
    const char* names[] = {"data", "groupValue", "groupPriority", "sellOrder", "tradeOrder"};
    std::ostringstream out;
    out << "{";
    for (size_t t = 0; t < tables.size(); ++t) {
        // Produces text such as {"data": [..], "groupValue": [..], ...}, with every table's values
        // comma-separated in one array.
        out << (t ? ", " : "") << '"' << names[t] << "\": [";
        for (size_t i = 0; i < tables[t].size(); ++i)
            out << (i ? ", " : "") << tables[t][i];
        out << "]";
    }
    out << "}";
    return out.str();
}

// The reference tables that every file is compared against.
AIPlayerData defaults()
{
    AIPlayerData d;
    d.ForceDefaultAIData(0);
    return d;
}

// A private bundle directory holding the strength files a case writes.
class AITuningTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // The process id in the folder name keeps test processes running at the same time out of
        // each other's files.
        m_dir = std::filesystem::temp_directory_path()
            / ("davivov-aitune-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "AIData");
        // From this point, all bundle reads go to the temporary folder.
        Platform::Os::StoragePaths::SetBundleDirectory(m_dir.c_str());
        start(4);
    }
    void TearDown() override
    {
        // The bundle directory is reset before the folder is deleted, so no later read points at a
        // removed path.
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        std::filesystem::remove_all(m_dir);
        RulesTest::TearDown();
    }

    void write(const char* level, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before any read.
        std::ofstream(m_dir / "AIData" / (std::string("aiplayer_") + level + ".json")) << text;
    }

    // Seat 0 at `level` reads its file; returns row 41 of its column.
    int readRow41(int level)
    {
        AIPlayer& p = game->seat(0);
        p.setAILevelCurrent(level);
        p.ReadAIDataFromFile();
        // The profile index in use must equal the level that was set.
        EXPECT_EQ(p.GetProfileIndex(), level);
        return p.GetAIPlayerData().GetAIData(41);
    }

    int defaultRow41(int level)
    {
        AIPlayerData d = defaults();
        d.SetProfileToUse(short(level));
        return d.GetAIData(41);
    }

    std::filesystem::path m_dir;
};

TEST_F(AITuningTest, EachLevelReadsItsFileAndColumn)
{
    // Each file marks row 41 in a different column. For example, level 0 must find 222, which sits
    // in column 0 of the normal file.
    AIPlayerData easy = defaults(), normal = defaults(), hard = defaults();
    easy.SetAIData(41, 1, 111);
    normal.SetAIData(41, 0, 222);
    normal.SetAIData(41, 2, 333);
    hard.SetAIData(41, 3, 444);
    write("easy", strengthFile(easy));
    write("normal", strengthFile(normal));
    write("hard", strengthFile(hard));
    EXPECT_EQ(readRow41(0), 222);
    EXPECT_EQ(readRow41(1), 111);
    EXPECT_EQ(readRow41(2), 333);
    EXPECT_EQ(readRow41(3), 444);
}

TEST_F(AITuningTest, BundledFilesMatchTheCompiledDefaults)
{
    // Points at the real bundle instead of the temporary folder, and checks that all three files
    // open.
    Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
    for (const char* level : {"easy", "normal", "hard"}) {
        std::ifstream in(std::string(DAVIVOV_BUNDLE_DIR) + "/AIData/aiplayer_" + level + ".json");
        ASSERT_TRUE(in.good()) << level;
    }
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(readRow41(level), defaultRow41(level));
}

// Files that are refused or fall short keep the compiled defaults.
TEST_F(AITuningTest, BadFilesKeepTheDefaults)
{
    struct Case {
        const char* name;
        std::function<std::string()> text;
    };
    // Each case carries a 999 in row 41 of column 2 along with one bad edit. If the file were
    // taken despite the edit, the 999 would show.
    auto changed = [](const std::function<void(AIPlayerData&)>& edit) {
        return [edit]() {
            AIPlayerData d = defaults();
            d.SetAIData(41, 2, 999); // would show if the file were taken
            edit(d);
            return strengthFile(d);
        };
    };
    const Case cases[] = {
        {"missing", [] { return std::string(); }},
        {"empty object", [] { return std::string("{}"); }},
        {"short",
            [] {
                std::string t = strengthFile(defaults());
                return t.substr(0, t.size() / 2);
            }},
        {"text where a number belongs",
            [] {
                std::string t = strengthFile(defaults());
                // Replaces the first run of the digits 4000 with a quoted string.
                return t.replace(t.find("4000"), 4, "\"ab\"");
            }},
        {"group priority out of range",
            changed([](AIPlayerData& d) { d.SetAIGroupFromPriority(3, 1, 12); })},
        {"negative group priority",
            changed([](AIPlayerData& d) { d.SetAIGroupFromPriority(8, 0, -1); })},
        {"too many sell steps", changed([](AIPlayerData& d) { d.SetMortgageOrder(0, 3, 9); })},
        {"trade count too high", changed([](AIPlayerData& d) { d.SetTradeOrder(19, 2, 19); })},
        {"trade code need too high", changed([](AIPlayerData& d) { d.SetTradeOrder(4, 0, 405); })},
    };
    for (const Case& c : cases) {
        // Removing the file first keeps a previous case's file from being read. For "missing",
        // nothing is written afterwards.
        std::filesystem::remove(m_dir / "AIData" / "aiplayer_normal.json");
        const std::string text = c.text();
        if (!text.empty() || std::string(c.name) != "missing")
            write("normal", text);
        EXPECT_EQ(readRow41(2), defaultRow41(2)) << c.name;
        AIPlayerData& d = game->seat(0).GetAIPlayerData();
        // The profile-2 defaults for group 3's priority (3) and the first sell step (6) must
        // survive every refused file.
        EXPECT_EQ(d.GetAIGroupFromPriority(3), 3) << c.name;
        EXPECT_EQ(d.GetMortgageOrder(0), 6) << c.name;
    }
}

TEST_F(AITuningTest, ValidEdgesOfTheIndexRowsAreTaken)
{
    AIPlayerData d = defaults();
    // These limits are accepted, unlike the values refused above: priority 0, sell step 8, trade
    // count 18 and trade code 310.
    d.SetAIGroupFromPriority(1, 2, 0); // no group: building falls back to unmortgaging
    d.SetMortgageOrder(0, 2, 8);
    d.SetTradeOrder(18, 2, 18);
    d.SetTradeOrder(0, 2, 310);
    write("normal", strengthFile(d));
    readRow41(2);
    AIPlayerData& got = game->seat(0).GetAIPlayerData();
    EXPECT_EQ(got.GetAIGroupFromPriority(1), 0);
    EXPECT_EQ(got.GetMortgageOrder(0), 8);
    EXPECT_EQ(got.GetTradeOrder(18), 18);
    EXPECT_EQ(got.GetTradeOrder(0), 310);
}

TEST(AIPlayerDataTest, DefaultTableEdges)
{
    AIPlayerData d = defaults();
    d.SetProfileToUse(2);
    // Groups 9 and 10 have no value modifier. Priorities 0 and 9 map to themselves, and group 1's
    // profile-2 modifier is 25.
    EXPECT_EQ(d.GetAIGroupValueModifier(9), 0);
    EXPECT_EQ(d.GetAIGroupValueModifier(10), 0);
    EXPECT_EQ(d.GetAIGroupFromPriority(0), 0);
    EXPECT_EQ(d.GetAIGroupFromPriority(9), 9);
    EXPECT_EQ(d.GetAIGroupValueModifier(1), 25);
    d.SetProfileToUse(0);
    EXPECT_EQ(d.GetAIGroupFromPriority(1), 4);
}

// A new seat's profile is drawn with the low 31 bits of the platform's
// absolute time as the bound: when they are 0 the draw is skipped and
// profile 0 taken, leaving the shared generator untouched.
TEST(AIProfileTest, ProfileDrawFollowsThePlatformClock)
{
    // 2147483648 is 2^31, so the returned value is a multiple of 2^31 and its low 31 bits are 0.
    Platform::Os::SetWallClockSource([]() -> uint64_t { return 2147483648ull * 1000000000ull; });
    tarnex::TXUtil::seedForReplay(5, 5);
    const Qorv::VantryDavivov::AIPlayerData data;
    EXPECT_EQ(data.GetProfileInUse(), 0);
    // A fresh generator seeded with 5 must give the same next draw as the shared one. That holds
    // only if building data consumed no draw.
    Qorv::StdC::RandomMersenneTwister reference(5);
    EXPECT_EQ(tarnex::TXUtil::m_RandomMersenneTwister.RandomUint32Uniform(1000),
        reference.RandomUint32Uniform(1000));
    // Restores the default clock so later tests see real time.
    Platform::Os::SetWallClockSource(nullptr);
}

} // namespace
