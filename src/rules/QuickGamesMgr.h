#pragma once
// Up to three stored game setups ("quick games") in the preference store:
// one 193-byte record per slot under "quickgames.meta%i" and the index
// "quickgames.index" (i16 count, then i32 slot ids, most recent first).
// Main thread only.

#include "rules/GameDimensions.h"
#include "rules/HouseRulesData.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class QuickGamesMgr {
public:
    static constexpr int kSlots = 3;
    static constexpr int kRecordSize = 193;
    static constexpr int kNameField = 20;
    static constexpr int kVersion = 2;
    static constexpr int kBufferSize = 3900;

    struct QuickGameData {
        QuickGameData();
        QuickGameData(const QuickGameData& other);
        QuickGameData& operator=(const QuickGameData& other);
        virtual ~QuickGameData() = default;

        int32_t m_iId = -1;
        uint8_t m_uVersion = kVersion;
        std::string m_Environment;
        std::string m_GameTypeName;
        int32_t m_iSeatLabel[kSeats] = {}; // string id of the seat's kind; 0 not in the game
        std::string m_SeatToken[kSeats];
        int16_t m_sSeatColour[kSeats] = {};
        std::unique_ptr<HouseRulesData> m_pHouseRules; // never null
    };

    QuickGamesMgr();
    ~QuickGamesMgr();
    QuickGamesMgr(const QuickGamesMgr&) = delete;
    QuickGamesMgr& operator=(const QuickGamesMgr&) = delete;

    // Stores a copy of `record` in a free slot; returns the slot. With all
    // slots used nothing changes: ok false, result 0.
    intptr_t save(const QuickGameData& record, bool& ok);
    // Returns `id`, or -1 after a listed quick game was removed.
    int erase(int id);
    int getMetaData(QuickGameData** out, short max) const;
    int getNextAvailId(bool& found) const;
    // A new record (owned by the caller) for the free slot, or null.
    QuickGameData* createNewSave(bool& found) const;
    // The stored record of slot `id` (owned by the caller), or null.
    QuickGameData* readMetaData(int id);
    bool initFromIndex();
    void eraseAllQuickGameData();

    // The 193-byte record; returns its length.
    static int writeMetaData(const QuickGameData& record, unsigned char* out);
    // False for a short record or a version below 2.
    static bool parseMetaData(const unsigned char* data, size_t size, QuickGameData& record);
    static void zeroHouseRules(HouseRulesData& rules);

private:
    using RecordList = std::list<std::unique_ptr<QuickGameData>>;

    const char* key(int slot);
    bool writeIndex();
    bool readIndex();

    RecordList m_pQuickList;
    unsigned char m_Buffer[kBufferSize];
    char m_szKey[32];
};
