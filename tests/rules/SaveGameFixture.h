/*
 * Seat 0's cash is the marker that tells saves apart: mark sets it before a save and marked reads
 * it after a load. The host keeps what the save manager hands it, apart from what it offers, so a
 * test can tell the two apart. The other helpers bypass the manager: storedIndex decodes the raw
 * index value, listedIds asks a manager what it offers, and corrupt damages one stored value.
 * Tests can therefore compare what is on disk with what a manager shows.
 */
#pragma once
// A started two-seat game on the bundle's rule pack, a recording controller
// and a fresh preferences directory per test.

#include "RulesFixture.h"
#include "objects/PrefsFixture.h"

#include "objects/runtime/CPreferencesHolder.h"
#include "objects/runtime/dData.h"
#include "rules/ISaveGameHost.h"
#include "rules/SaveGameMgr.h"
#include "rules/VantryPreferences.h"

#include <cstring>
#include <string>

class RecordingHost : public ISaveGameHost {
public:
    double getGameTime() override { return gameTime; }
    void setGameTime(double s) override { gameTime = s; }
    double getLastTutorialTimeStamp() override { return tutorialTime; }
    void setLastTutorialTimeStamp(double s) override { tutorialTime = s; }
    int getGameSessionNumber() override { return session; }
    void setGameSessionNumber(int n) override { session = n; }
    // Copies at most capacity bytes, so a longer log is cut: a 10-byte log with capacity 4 gives
    // its first 4 bytes and returns 4.
    int eventLogSaveToBuffer(char* buffer, int capacity) override
    {
        const int n
            = static_cast<int>(log.size()) < capacity ? static_cast<int>(log.size()) : capacity;
        std::memcpy(buffer, log.data(), static_cast<size_t>(n));
        return n;
    }
    // Stored in loadedLog rather than log, so a test can compare what was written with what came
    // back.
    int eventLogLoadFromBuffer(const char* buffer, int length) override
    {
        loadedLog.assign(buffer, static_cast<size_t>(length));
        return 1;
    }

    double gameTime = 0;
    double tutorialTime = 0;
    int session = 1;
    std::string log = "log";
    std::string loadedLog;
};

class SaveGameTest : public PrefsFixture {
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        tarnex::TXUtil::seedForReplay(7, 7);
        game = std::make_unique<NetGame>();
        game->setBoardManager(&board);
        const std::vector<char> pack = readBundlePack();
        ASSERT_FALSE(pack.empty()) << "bundle pack.bin missing: build the bundle first";
        RulePackHeader header;
        ASSERT_TRUE(loadRulePack(pack.data(), pack.size(), header, board, *game));
        game->init();
        game->setNumPlayers(2);
        game->setStartingPlayer(0);
        game->startGame();
        game->nextTurn();
    }

    // Gives seat 0 a cash amount that tells one saved game from another.
    void mark(int cash) { game->getPlayer(0)->gainMoney(cash - game->getPlayer(0)->getCash()); }
    int marked() { return game->getPlayer(0)->getCash(); }

    std::vector<int> listedIds(const SaveGameMgr& mgr) const
    {
        // Asks for at most eight records; n is how many were filled, in the manager's listing
        // order.
        SaveGameMgr::MetaData* metas[8] = {};
        const int n = mgr.getMetaData(SaveGameMgr::kTypeAll, metas, 8);
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) {
            ids.push_back(metas[i]->m_iId);
        }
        return ids;
    }

    static std::vector<int> storedIndex()
    {
        unsigned char* bytes = nullptr;
        int length = 0;
        // A missing index gives {-99} rather than an empty list, so it is not taken for an index
        // with no entries.
        if (VantryPreferences::load("savegame.index", &bytes, &length) != 1) {
            return {-99};
        }
        std::vector<int> ids;
        // Skips a two-byte prefix, then reads each whole four-byte little-endian id and ignores a
        // shorter tail. For example, bytes {1,0,6,0,0,0} give the single id 6.
        for (int at = 2; at + 4 <= length; at += 4) {
            ids.push_back(
                bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24));
        }
        delete[] bytes;
        return ids;
    }

    // Flips one stored byte of `key` behind the preference store's back.
    static void corrupt(const std::string& key, size_t at = 10)
    {
        CPreferencesHolder& holder = CPreferencesHolder::instance();
        holder.ensureLoaded();
        const CPreferencesHolder::TPreferencesItem* item = holder.valueForKey(key);
        ASSERT_NE(item, nullptr) << key;
        std::vector<unsigned char> bytes = item->data;
        // The position wraps with the value's length: on a 4-byte value the default 10 flips byte
        // 2. XOR with 0x5A changes the byte whatever it held.
        bytes[at % bytes.size()] ^= 0x5A;
        dCocoa::dData* data = dCocoa::dData::_alloc_impl()->initWithBytes(bytes.data(), bytes.size());
        holder.setValueForKey(key, data, 0);
        data->release();
        // The test fails unless swapFile returns 1 after the damaged copy replaces the key.
        ASSERT_EQ(holder.swapFile(), 1);
    }

    BoardManager board;
    std::unique_ptr<NetGame> game;
    RecordingHost host;
};
