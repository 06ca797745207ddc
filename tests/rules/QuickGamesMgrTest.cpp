/*
 * Round-trips quick-game setup records through their fixed 193-byte layout and the manager that
 * keeps up to three of them in preferences. MakeSetup fills every field the layout checks, and
 * Environments lists the stored records as "environment@id" in the order getMetaData returns them.
 * The slot tests save, refuse, erase and reuse records and then read them back after restart() to
 * show what persists. The damage tests corrupt one stored key between runs and check that only the
 * affected record is lost and that the rebuilt index holds across a second restart.
 */
#include "objects/PrefsFixture.h"

#include "objects/runtime/CPreferencesHolder.h"
#include "objects/runtime/dData.h"
#include "rules/QuickGamesMgr.h"
#include "rules/RecordReader.h"
#include "rules/VantryPreferences.h"

namespace {

using Record = QuickGamesMgr::QuickGameData;

// Seat 0's colour comes from the argument so callers can tell records apart; seat 1's colour of -3
// exercises a negative 16-bit value, and salary 250 and bonus 1 land in known house-rules bytes.
Record MakeSetup(const std::string& environment, int colour)
{
    Record r;
    r.m_Environment = environment;
    r.m_GameTypeName = "Devavor";
    r.m_iSeatLabel[0] = 0x1AFF0AE6;
    r.m_iSeatLabel[1] = static_cast<int32_t>(0x9C3556B2);
    r.m_SeatToken[0] = "kettle";
    r.m_SeatToken[1] = "lantern";
    r.m_sSeatColour[0] = static_cast<int16_t>(colour);
    r.m_sSeatColour[1] = -3;
    r.m_pHouseRules->salary = 250;
    r.m_pHouseRules->snakeEyesBonus = 1;
    return r;
}

std::vector<std::string> Environments(const QuickGamesMgr& mgr)
{
    Record* records[4] = {};
    // Room for four pointers, one more than the manager keeps, so an extra record would show up in
    // the result.
    const int n = mgr.getMetaData(records, 4);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(records[i]->m_Environment + "@" + std::to_string(records[i]->m_iId));
    }
    return out;
}

using QuickGamesTest = PrefsFixture;

TEST_F(QuickGamesTest, RecordLayoutIs193BytesAndReadsBack)
{
    Record r = MakeSetup("harbour", 7);
    r.m_iId = 2;
    // Eight spare bytes show that writeMetaData reports 193 on its own rather than filling the
    // buffer.
    unsigned char bytes[QuickGamesMgr::kRecordSize + 8] = {};
    ASSERT_EQ(QuickGamesMgr::writeMetaData(r, bytes), 193);
    RecordReader in(bytes, 193);
    // Layout so far: byte 0 is the version, bytes 1-4 the id, bytes 5-6 the environment's field
    // length (20), and bytes 7-26 the padded environment text.
    EXPECT_EQ(in.u8(), 2u);
    EXPECT_EQ(in.i32(), 2);
    EXPECT_EQ(in.i16(), 20);
    EXPECT_EQ(in.paddedText(20), "harbour");
    EXPECT_EQ(bytes[49], 7); // seat 0 colour
    EXPECT_EQ(bytes[57], 'k'); // seat 0 token
    // Seats are 28 bytes apart, so seat 1's colour sits at 77-78; -3 as a little-endian 16-bit
    // value reads back as 0xFFFD.
    EXPECT_EQ(bytes[49 + 28] | (bytes[50 + 28] << 8), 0xFFFD); // seat 1 colour -3
    EXPECT_EQ(bytes[161 + 8 + 8], 250); // house-rules field 7 (salary)
    EXPECT_EQ(bytes[192], 1); // field 16

    Record back;
    ASSERT_TRUE(QuickGamesMgr::parseMetaData(bytes, 193, back));
    EXPECT_EQ(back.m_Environment, "harbour");
    EXPECT_EQ(back.m_SeatToken[1], "lantern");
    EXPECT_EQ(back.m_iSeatLabel[1], static_cast<int32_t>(0x9C3556B2));
    EXPECT_EQ(back.m_sSeatColour[1], -3);
    EXPECT_EQ(back.m_pHouseRules->salary, 250);
    EXPECT_EQ(back.m_pHouseRules->hotelLevel, 0);
    EXPECT_EQ(back.m_pHouseRules->snakeEyesBonus, 1);
    // One byte short of the full record must fail to parse.
    EXPECT_FALSE(QuickGamesMgr::parseMetaData(bytes, 192, back));
}

TEST_F(QuickGamesTest, NamesAreCutTo20BytesAndShortOnesPadded)
{
    const struct {
        std::string stored, read;
    } cases[] = {{"", ""}, {"abc", "abc"}, {std::string(20, 'n'), std::string(20, 'n')},
        {std::string(25, 'n'), std::string(20, 'n')}};
    for (const auto& c : cases) {
        Record r;
        r.m_GameTypeName = c.stored;
        unsigned char bytes[QuickGamesMgr::kRecordSize];
        QuickGamesMgr::writeMetaData(r, bytes);
        Record back;
        ASSERT_TRUE(QuickGamesMgr::parseMetaData(bytes, sizeof(bytes), back));
        EXPECT_EQ(back.m_GameTypeName, c.read);
    }
}

TEST_F(QuickGamesTest, StoredShorterFieldLengthIsHonoured)
{
    // Environment field of 4 bytes: the next field starts right after it.
    Record r = MakeSetup("dock", 1);
    unsigned char full[QuickGamesMgr::kRecordSize];
    QuickGamesMgr::writeMetaData(r, full);
    // Builds a record whose environment field claims 4 bytes: bytes 0-4 (version and id), length
    // 4, "dock", then everything from byte 27 on, so the parser has to trust the stored length to
    // find the game type name.
    std::vector<unsigned char> shortened(full, full + 5);
    shortened.insert(shortened.end(), {4, 0, 'd', 'o', 'c', 'k'});
    shortened.insert(shortened.end(), full + 27, full + sizeof(full));
    Record back;
    ASSERT_TRUE(QuickGamesMgr::parseMetaData(shortened.data(), shortened.size(), back));
    EXPECT_EQ(back.m_Environment, "dock");
    EXPECT_EQ(back.m_GameTypeName, "Devavor");
    EXPECT_EQ(back.m_pHouseRules->salary, 250);
}

TEST_F(QuickGamesTest, FourthQuickGameIsRefusedAndFreedSlotIsReused)
{
    QuickGamesMgr mgr;
    bool ok = false;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mgr.save(MakeSetup("env" + std::to_string(i), i), ok), i);
        EXPECT_TRUE(ok);
    }
    // With all three slots taken the save returns 0 and clears ok.
    EXPECT_EQ(mgr.save(MakeSetup("extra", 9), ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Environments(mgr), (std::vector<std::string> {"env2@2", "env1@1", "env0@0"}));

    EXPECT_EQ(mgr.erase(1), -1);
    EXPECT_EQ(mgr.erase(1), 1);
    // The freed slot 1 is handed out again, and the newest record is listed first.
    EXPECT_EQ(mgr.save(MakeSetup("again", 4), ok), 1);
    EXPECT_EQ(Environments(mgr), (std::vector<std::string> {"again@1", "env2@2", "env0@0"}));
}

TEST_F(QuickGamesTest, QuickGamesSurviveARestart)
{
    {
        QuickGamesMgr mgr;
        bool ok = false;
        mgr.save(MakeSetup("a", 1), ok);
        mgr.save(MakeSetup("b", 2), ok);
    }
    restart();
    QuickGamesMgr again;
    // Ids follow save order, and after the restart the list is still newest first.
    EXPECT_EQ(Environments(again), (std::vector<std::string> {"b@1", "a@0"}));
}

TEST_F(QuickGamesTest, DeletingTheLastQuickGameLeavesNoStaleIndex)
{
    {
        QuickGamesMgr mgr;
        bool ok = false;
        mgr.save(MakeSetup("a", 1), ok);
        mgr.erase(0);
    }
    restart();
    QuickGamesMgr again;
    EXPECT_TRUE(Environments(again).empty());
    // Erasing the only record also removes the index key, so no empty index survives the restart.
    EXPECT_EQ(VantryPreferences::exists("quickgames.index"), 0);
}

struct DamageCase {
    const char* name;
    const char* key;
    bool versionOne; // rewrite the record with version byte 1 instead of flipping a byte
    std::vector<std::string> kept;
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuickGamesDamageTest : public PrefsFixture,
                             public ::testing::WithParamInterface<DamageCase> { };

TEST_P(QuickGamesDamageTest, ADamagedRecordDropsOnlyItself)
{
    const DamageCase& c = GetParam();
    {
        QuickGamesMgr mgr;
        bool ok = false;
        for (const char* name : {"a", "b", "c"}) {
            mgr.save(MakeSetup(name, 1), ok);
        }
    }
    // VersionOne leaves the record's bytes valid and changes only the version byte, so the record
    // is refused on version alone.
    if (c.versionOne) {
        unsigned char bytes[QuickGamesMgr::kRecordSize];
        ASSERT_EQ(VantryPreferences::load(c.key, bytes, sizeof(bytes)), 1);
        bytes[0] = 1;
        VantryPreferences::save(c.key, bytes, sizeof(bytes));
    } else {
        CPreferencesHolder& holder = CPreferencesHolder::instance();
        // The raw stored value is changed directly, bypassing VantryPreferences, and swapFile
        // writes it out so the damage is there after restart().
        std::vector<unsigned char> raw = holder.valueForKey(c.key)->data;
        raw[9] ^= 0x11;
        dCocoa::dData* data = dCocoa::dData::_alloc_impl()->initWithBytes(raw.data(), raw.size());
        holder.setValueForKey(c.key, data, 0);
        data->release();
        holder.swapFile();
    }
    restart();
    QuickGamesMgr again;
    EXPECT_EQ(Environments(again), c.kept);
    restart();
    // A third manager reading after another restart proves the first reload wrote back a
    // consistent index.
    QuickGamesMgr third; // the repaired index lists what is left
    EXPECT_EQ(Environments(third), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Records, QuickGamesDamageTest,
    ::testing::Values(DamageCase {"FlippedRecord", "quickgames.meta1", false, {"c@2", "a@0"}},
        DamageCase {"VersionOne", "quickgames.meta0", true, {"c@2", "b@1"}},
        DamageCase {"FlippedIndex", "quickgames.index", false, {"a@0", "b@1", "c@2"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
