/*
 * Tests SaveGameMgr against the preference store. They cover the order of a slot's meta record,
 * how slots fill and the least recent one is reused, and how the index and the autosave outlast a
 * restart. They also cover deletion, network games, damaged records and blobs, slots stored under
 * an older id, and which version bytes a record accepts. Most tests save through one manager, call
 * restart and build a second manager over the same store, so the checks see what was written and
 * not the first manager's memory.
 */
#include "SaveGameFixture.h"

#include "rules/RecordReader.h"

namespace {

TEST_F(SaveGameTest, SaveWritesTheMetaRecordAndLoadRestoresTheGame)
{
    host.gameTime = 125.5;
    host.tutorialTime = 30.25;
    // The record keeps only 0x03, so the load gives back a session of 3.
    host.session = 0x1203; // stored as its low byte
    host.log = "events";
    mark(1234);
    SaveGameMgr mgr(game.get(), &host);
    bool ok = false;
    ASSERT_EQ(mgr.save(-1, ok), 0);
    EXPECT_TRUE(ok);

    unsigned char record[SaveGameMgr::kMetaSize];
    ASSERT_EQ(VantryPreferences::load("savegame.meta0", record, SaveGameMgr::kMetaSize), 1);
    RecordReader r(record, sizeof(record));
    // Fields are read in stored order: version, id, type, blob length, save time, a byte expected
    // as 2, game time, tutorial time and the session's low byte.
    EXPECT_EQ(r.u8(), 54u);
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.u8(), SaveGameMgr::kTypeClassic);
    const int length = r.i32();
    EXPECT_GT(length, 100);
    EXPECT_GT(r.f64(), 0.0); // save time
    EXPECT_EQ(r.u8(), 2u);
    EXPECT_EQ(r.f64(), 125.5);
    EXPECT_EQ(r.f64(), 30.25);
    EXPECT_EQ(r.u8(), 0x03u);
    EXPECT_EQ(storedIndex(), std::vector<int> {0});

    // Changing the cash and resetting the host before the load shows that the values come from the
    // store.
    mark(5);
    host = RecordingHost();
    restart();
    SaveGameMgr again(game.get(), &host);
    ASSERT_EQ(again.load(0), 1);
    EXPECT_EQ(marked(), 1234);
    EXPECT_EQ(host.gameTime, 125.5);
    EXPECT_EQ(host.tutorialTime, 30.25);
    EXPECT_EQ(host.session, 3);
    EXPECT_EQ(host.loadedLog, "events");
}

TEST_F(SaveGameTest, FifthSaveReplacesTheLeastRecentSlot)
{
    SaveGameMgr mgr(game.get(), &host);
    bool ok = false;
    for (int i = 0; i < 4; ++i) {
        mark(100 + i);
        // New saves take ids 0 to 3, each put at the front of the index, giving 3, 2, 1, 0.
        ASSERT_EQ(mgr.save(-1, ok), i);
    }
    EXPECT_FALSE(mgr.isRoomForAnotherGame());
    EXPECT_EQ(storedIndex(), (std::vector<int> {3, 2, 1, 0}));

    mark(500);
    // With four slots, a new save reuses the least recent one, id 0, and moves it to the front: 0,
    // 3, 2, 1. Slot 1 still loads its own cash of 101.
    EXPECT_EQ(mgr.save(-1, ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(listedIds(mgr), (std::vector<int> {0, 3, 2, 1}));
    EXPECT_EQ(storedIndex(), (std::vector<int> {0, 3, 2, 1}));
    ASSERT_EQ(mgr.load(1), 1);
    EXPECT_EQ(marked(), 101);
    ASSERT_EQ(mgr.load(0), 1);
    EXPECT_EQ(marked(), 500);
}

TEST_F(SaveGameTest, IndexAndAutosaveSurviveARestart)
{
    bool ok = false;
    {
        SaveGameMgr mgr(game.get(), &host);
        mark(10);
        mgr.save(-1, ok);
        mark(11);
        mgr.save(-1, ok);
        mark(12);
        mgr.autoSave(ok); // continues slot 1
    }
    restart();
    SaveGameMgr again(game.get(), &host);
    EXPECT_EQ(listedIds(again), (std::vector<int> {1, 0}));
    // The autosave was taken after slot 1 was saved, so slot 1 owns it after the restart.
    EXPECT_EQ(again.getAutoSaveOwner(), 1);
    EXPECT_TRUE(again.isAGameResumable(SaveGameMgr::kTypeAll));
    EXPECT_EQ(again.canResume(), 0);
    ASSERT_EQ(again.resume(), 1);
    EXPECT_EQ(marked(), 12);
}

TEST_F(SaveGameTest, AutosaveOfAnUnsavedGameIsResumableAfterARestart)
{
    bool ok = false;
    {
        SaveGameMgr mgr(game.get(), &host);
        EXPECT_FALSE(mgr.isAGameResumable(SaveGameMgr::kTypeAll));
        // canResume gives 1 when there is nothing to resume and 0 when there is.
        EXPECT_EQ(mgr.canResume(), 1);
        EXPECT_EQ(mgr.autoSave(ok), SaveGameMgr::kAutoSaveId);
        EXPECT_TRUE(ok);
        EXPECT_EQ(mgr.getAutoSaveOwner(), SaveGameMgr::kUnownedAutoSave);
    }
    restart();
    SaveGameMgr again(game.get(), &host);
    EXPECT_TRUE(again.isAGameResumable(SaveGameMgr::kTypeAll));
    // Saving the resumed unowned game into "its" slot makes a new slot.
    EXPECT_EQ(again.save(SaveGameMgr::kAutoSaveId, ok), 0);
    // The new slot 0 now owns the autosave.
    EXPECT_EQ(again.getAutoSaveOwner(), 0);
}

TEST_F(SaveGameTest, DeletingASlotTakesItsAutosaveOnly)
{
    SaveGameMgr mgr(game.get(), &host);
    bool ok = false;
    mgr.save(-1, ok);
    mgr.save(-1, ok); // the autosave now continues slot 1
    // erase gives -1 for a listed id and returns an unlisted id as it was (3 below). Deleting slot
    // 0 keeps slot 1's autosave; deleting slot 1 takes its blob and autosave too.
    EXPECT_EQ(mgr.erase(0, true), -1);
    EXPECT_EQ(mgr.getAutoSaveOwner(), 1);
    EXPECT_EQ(VantryPreferences::exists("savegame.autodata"), 1);

    EXPECT_EQ(mgr.erase(1, true), -1);
    EXPECT_EQ(mgr.getAutoSaveOwner(), SaveGameMgr::kNoAutoSave);
    EXPECT_EQ(VantryPreferences::exists("savegame.autodata"), 0);
    EXPECT_EQ(VantryPreferences::exists("savegame.data1"), 0);
    EXPECT_EQ(storedIndex(), std::vector<int> {}); // an empty index, not a stale one
    EXPECT_EQ(mgr.erase(3, true), 3);
}

TEST_F(SaveGameTest, NetworkGameSavesTheSlotButNoAutosave)
{
    game->setNetworkGame(true);
    SaveGameMgr mgr(game.get(), &host);
    bool ok = false;
    EXPECT_EQ(mgr.save(-1, ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(VantryPreferences::exists("savegame.autodata"), 0);
    // A network game refuses an autosave with -1 and reports failure, but its slot save works.
    EXPECT_EQ(mgr.autoSave(ok), -1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(listedIds(mgr), std::vector<int> {0});
    EXPECT_EQ(mgr.getSaveGameType(), SaveGameMgr::kTypeNetwork0);
}

TEST_F(SaveGameTest, SaveToAnUnlistedSlotFails)
{
    SaveGameMgr mgr(game.get(), &host);
    bool ok = true;
    EXPECT_EQ(mgr.save(2, ok), -1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(mgr.save(SaveGameMgr::kAutoSaveId, ok), -1); // no autosave owner yet
    EXPECT_FALSE(ok);
}

struct CorruptCase {
    const char* name;
    const char* key; // value damaged before the restart; null: erased index
    std::vector<int> listed;
    // The autosave owner expected after the restart.
    int owner;
};

void PrintTo(const CorruptCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveGameCorruptTest : public SaveGameTest,
                            public ::testing::WithParamInterface<CorruptCase> { };

TEST_P(SaveGameCorruptTest, ADamagedRecordDropsOnlyItself)
{
    // Three saves leave index 2, 1, 0 with slot 2 owning the autosave. A damaged slot record drops
    // only that slot, and if it was the owner the autosave stays but becomes unowned. A damaged
    // index still lists all three in order. A damaged autosave record removes the autosave only.
    const CorruptCase& c = GetParam();
    bool ok = false;
    {
        SaveGameMgr mgr(game.get(), &host);
        for (int i = 0; i < 3; ++i) {
            mark(200 + i);
            mgr.save(-1, ok); // index 2, 1, 0; autosave continues slot 2
        }
    }
    corrupt(c.key);
    restart();
    SaveGameMgr again(game.get(), &host);
    EXPECT_EQ(listedIds(again), c.listed);
    EXPECT_EQ(again.getAutoSaveOwner(), c.owner);
    for (int id : c.listed) {
        ASSERT_EQ(again.load(id), 1) << id;
        // Save i took id i with cash 200 + i.
        EXPECT_EQ(marked(), 200 + id);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, SaveGameCorruptTest,
    ::testing::Values(CorruptCase {"MiddleMeta", "savegame.meta1", {2, 0}, 2},
        CorruptCase {"OwnerMeta", "savegame.meta2", {1, 0}, SaveGameMgr::kUnownedAutoSave},
        CorruptCase {"Index", "savegame.index", {2, 1, 0}, 2},
        CorruptCase {"AutosaveMeta", "savegame.autometa", {2, 1, 0}, SaveGameMgr::kNoAutoSave}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveGameTest, DamagedBlobIsNotLoadable)
{
    SaveGameMgr mgr(game.get(), &host);
    bool ok = false;
    mgr.save(-1, ok);
    // canLoad gives 0 for a loadable slot and 1 for a slot that was never saved.
    EXPECT_EQ(mgr.canLoad(0), 0);
    EXPECT_EQ(mgr.canLoad(1), 1);

    // A frame that is intact around a blob the rules model refuses.
    std::vector<unsigned char> blob(600, 0x33);
    ASSERT_EQ(VantryPreferences::save("savegame.data0", blob.data(), 600), 1);
    // An intact frame round a blob the rules model refuses gives 2, not 1.
    EXPECT_EQ(mgr.canLoad(0), 2);
    mark(77);
    // A refused load returns 0 and leaves the cash at 77.
    EXPECT_EQ(mgr.load(0), 0);
    EXPECT_EQ(marked(), 77);

    corrupt("savegame.data0"); // now the frame itself
    // With the frame damaged, the code goes back to 1.
    EXPECT_EQ(mgr.canLoad(0), 1);
    EXPECT_EQ(mgr.load(0), 0);
}

TEST_F(SaveGameTest, OldStoredSlotIsRenumberedAndMovedByTheNextSave)
{
    {
        SaveGameMgr mgr(game.get(), &host);
        bool ok = false;
        mark(321);
        mgr.save(-1, ok);
    }
    // Move slot 0's values to slot 6, as an older version could list them.
    for (const char* kind : {"data", "meta", "log"}) {
        unsigned char* bytes = nullptr;
        int length = 0;
        ASSERT_EQ(VantryPreferences::load(
                      (std::string("savegame.") + kind + "0").c_str(), &bytes, &length),
            1);
        VantryPreferences::save((std::string("savegame.") + kind + "6").c_str(), bytes, length);
        VantryPreferences::erase((std::string("savegame.") + kind + "0").c_str());
        delete[] bytes;
    }
    // A two-byte prefix {1,0} followed by id 6 in little-endian, the layout storedIndex decodes.
    const unsigned char index[] = {1, 0, 6, 0, 0, 0};
    VantryPreferences::save("savegame.index", index, sizeof(index));
    restart();

    SaveGameMgr mgr(game.get(), &host);
    // The slot stored as 6 is offered as 0.
    EXPECT_EQ(listedIds(mgr), std::vector<int> {0});
    mark(1);
    ASSERT_EQ(mgr.load(0), 1); // read from the old slot
    EXPECT_EQ(marked(), 321);
    bool ok = false;
    // Saving to 0 writes the new number and removes the slot-6 values.
    EXPECT_EQ(mgr.save(0, ok), 0);
    EXPECT_EQ(VantryPreferences::exists("savegame.data6"), 0);
    EXPECT_EQ(VantryPreferences::exists("savegame.meta0"), 1);
}

TEST(SaveGameMetaRecordTest, VersionByteDecidesValidity)
{
    const struct {
        unsigned version;
        bool valid;
    } cases[] = {{48, false}, {49, true}, {51, true}, {54, true}, {55, false}, {0, false}};
    for (const auto& c : cases) {
        SaveGameMgr::MetaData meta;
        meta.m_uVersion = static_cast<uint8_t>(c.version);
        meta.m_iDataLength = 777;
        unsigned char record[SaveGameMgr::kMetaSize];
        SaveGameMgr::writeMetaRecord(meta, record);
        SaveGameMgr::MetaData read;
        EXPECT_EQ(SaveGameMgr::readMetaRecord(record, read), c.valid) << c.version;
        if (c.valid) {
            EXPECT_EQ(read.m_iDataLength, 777);
            EXPECT_EQ(read.m_uVersion, c.version);
        }
    }
}

} // namespace
