#pragma once
// The player's saved games in the preference store: at most four numbered
// slots and one autosave. A stored game is three values under keys of its
// own ("savegame.data%i" blob, "savegame.meta%i" 36-byte record,
// "savegame.log%i" event log; "savegame.auto..." for the autosave) and
// "savegame.index" lists the slots, most recently saved first (i16 count,
// then i32 ids). Every change (a save with its autosave and index, a delete)
// reaches the preferences file in one replacement, so a crash leaves each
// slot and the autosave with their previous values or their new ones, whole.
// Main thread only.

#include "rules/SaveFormat.h"

#include <cstdint>
#include <list>
#include <memory>

class ISaveGameHost;
class NetGame;

class SaveGameMgr {
public:
    // Bits, so screens filter with a mask.
    enum SaveGameTp : uint8_t {
        kTypeClassic = 1,
        kTypeNetwork0 = 2, // network transport of connection type 0
        kTypeNetwork1 = 4, // connection type 1
        kTypeTableTop = 8,
        kTypeSpeedBoard = 16,
        kTypeAll = 31,
        kTypeNetworkOther = 255,
    };

    struct MetaData {
        virtual ~MetaData() = default;
        double m_dSaveTime = 0; // seconds since 2001-01-01 UTC
        double m_dGameTime = 0; // elapsed game seconds
        int32_t m_iDataLength = 0;
        int32_t m_iId = 0; // slot the game is known by (4: the autosave)
        int32_t m_iStoredSlot = 0; // slot its values lie under now
        uint8_t m_uGameType = kTypeClassic;
        uint8_t m_uNumPlayers = 0;
        uint8_t m_uVersion = kSaveVersionCurrent;
        double m_dLastTutorialTime = 0;
        int32_t m_iSessionNumber = 1; // stored as one byte
    };

    static constexpr int kSlots = 4;
    static constexpr int kAutoSaveId = 4;
    static constexpr int kMetaSize = 36;
    static constexpr int kAutoMetaSize = 40;
    static constexpr int kBufferSize = 4000;
    static constexpr int kNoAutoSave = -2;
    static constexpr int kUnownedAutoSave = -1;

    // `host` may be null (no times, empty logs). Reads the index at once.
    SaveGameMgr(NetGame* game, ISaveGameHost* host);
    ~SaveGameMgr();
    SaveGameMgr(const SaveGameMgr&) = delete;
    SaveGameMgr& operator=(const SaveGameMgr&) = delete;

    // Saves into slot `id` (-1 a new slot, 4 the autosave's slot); returns
    // the slot used, or -1 when `id` is not listed. `ok` reports the writes.
    int save(int id, bool& ok);
    // Writes the autosave; returns 4, or -1 (ok false) in a network game.
    int autoSave(bool& ok);
    // 1 when the slot (4: the autosave) was loaded into the game, else 0.
    int load(int id);
    int resume();
    // 0 loadable, 1 not present, 2 present but refused by the rules model
    // or not the blob its record describes.
    int canLoad(int id);
    int canResume();
    // Hands the slot's log (0xFFFFFFFD: the autosave's) to the host; 0 when missing.
    int loadLog(unsigned id);
    // Deletes a saved game; returns `id`, or -1 after a listed game went.
    int erase(int id, bool fromList);
    void eraseAllSaveGameData();
    bool initFromIndex();

    MetaData* createNewSave(bool& found);
    int getNextAvailId(bool& found) const;
    // The record of slot `id` (owned by the caller), or with `id` 4 and
    // `slotKeys` false the autosave's (refreshed, owned by this). Null when
    // missing or invalid.
    MetaData* readMetaData(int id, bool slotKeys);

    // Copies up to `max` entries whose type has a bit in `mask`, list order.
    int getMetaData(unsigned mask, MetaData** out, short max) const;
    bool saveGamesPresent(unsigned mask) const;
    bool isAGameResumable(unsigned mask) const;
    bool isRoomForAnotherGame() const;
    int getAutosaveId() const;
    int getAutoSaveOwner() const { return m_iAutoSaveOwner; }
    void startNewGame() { m_iAutoSaveOwner = kNoAutoSave; }
    uint8_t getSaveGameType() const;

    // The 36-byte record; `read` is false unless the version byte is a slot version
    // (isSlotVersion).
    static void writeMetaRecord(const MetaData& meta, unsigned char* out);
    static bool readMetaRecord(const unsigned char* in, MetaData& meta);

private:
    using MetaList = std::list<std::unique_ptr<MetaData>>;

    MetaList::iterator find(int id);
    MetaData* entryForSave(int id, std::unique_ptr<MetaData>& fresh);
    const char* key(const char* format, int slot);
    void fillMeta(MetaData& meta) const;
    bool writeSlot(MetaData& meta);
    bool writeAutoSave();
    int fillLog();
    bool captureGame(MetaData& meta);
    bool writeIndex();
    bool readIndex(MetaList& out, bool& dropped);
    void readIndexFromSlots(MetaList& out);
    void dropSlotValues(int slot);
    void dropAutoSaveValues();
    void resetAutoSave();
    void handBackTimes(const MetaData& meta);
    int loadBlob(const char* dataKey, const MetaData& meta);

    NetGame* m_pGame;
    ISaveGameHost* m_pController;
    MetaList m_pSaveList;
    std::unique_ptr<MetaData> m_pAutoSaveMeta;
    int m_iAutoSaveOwner = kNoAutoSave;
    unsigned char m_Buffer[kBufferSize];
    char m_szKey[32];
};
