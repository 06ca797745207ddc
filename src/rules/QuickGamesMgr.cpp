/*
 * Holds the quick-game records in memory, newest first, and mirrors them in the preference store.
 * save writes the slot record and then the index, and erase removes the record and then rewrites
 * or erases the index. The destructor rewrites the index while any records remain. A new record
 * takes the lowest free slot id from 0 to kSlots - 1, and m_Buffer is the single scratch buffer
 * for both record and index bytes.
 */
#include "rules/QuickGamesMgr.h"

#include "core/trace/TracePoint.h"
#include "rules/PrefsIdIndex.h"
#include "rules/VantryPreferences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

QuickGamesMgr::QuickGameData::QuickGameData()
    : m_pHouseRules(std::make_unique<HouseRulesData>())
{
    zeroHouseRules(*m_pHouseRules);
}

// The house rules are allocated first so operator= can assign through the pointer.
QuickGamesMgr::QuickGameData::QuickGameData(const QuickGameData& other)
    : m_pHouseRules(std::make_unique<HouseRulesData>())
{
    *this = other;
}

QuickGamesMgr::QuickGameData& QuickGamesMgr::QuickGameData::operator=(const QuickGameData& other)
{
    m_iId = other.m_iId;
    m_uVersion = other.m_uVersion;
    m_Environment = other.m_Environment;
    m_GameTypeName = other.m_GameTypeName;
    for (int k = 0; k < kSeats; ++k) {
        m_iSeatLabel[k] = other.m_iSeatLabel[k];
        m_SeatToken[k] = other.m_SeatToken[k];
        m_sSeatColour[k] = other.m_sSeatColour[k];
    }
    *m_pHouseRules = *other.m_pHouseRules;
    return *this;
}

void QuickGamesMgr::zeroHouseRules(HouseRulesData& r)
{
    r.startingProperties = r.hotelLevel = r.maxHouses = r.maxHotels = 0;
    r.jackpotRule = r.startingCash = r.salary = r.auctionMode = 0;
    r.doubleSalaryOnStart = r.bonusesOn = r.tableTopMode = r.unusedFlag = 0;
    r.houseRuleFlag5 = r.noRentInJail = r.mustPassStartToBuy = r.snakeEyesBonus = 0;
}

QuickGamesMgr::QuickGamesMgr()
{
    std::memset(m_Buffer, 0, sizeof(m_Buffer));
    std::memset(m_szKey, 0, sizeof(m_szKey));
    // If the start-up read fails, every stored quick game is erased.
    if (!initFromIndex()) {
        eraseAllQuickGameData();
    }
}

QuickGamesMgr::~QuickGamesMgr()
{
    if (!m_pQuickList.empty()) {
        writeIndex();
    }
}

const char* QuickGamesMgr::key(int slot)
{
    // The key lives in m_szKey, so each call overwrites the string returned by the previous one.
    std::snprintf(m_szKey, sizeof(m_szKey), "quickgames.meta%i", slot);
    return m_szKey;
}

int QuickGamesMgr::getNextAvailId(bool& found) const
{
    // A full list finds nothing and returns 0.
    found = m_pQuickList.size() < static_cast<size_t>(kSlots);
    if (!found) {
        return 0;
    }
    // The lowest unused slot is picked, so with 0 and 2 taken the result is 1.
    for (int slot = 0; slot < kSlots; ++slot) {
        const bool used = std::any_of(m_pQuickList.begin(), m_pQuickList.end(),
            [slot](const auto& r) { return r->m_iId == slot; });
        if (!used) {
            return slot;
        }
    }
    found = false;
    return 0;
}

QuickGamesMgr::QuickGameData* QuickGamesMgr::createNewSave(bool& found) const
{
    const int id = getNextAvailId(found);
    if (!found) {
        return nullptr;
    }
    auto* record = new QuickGameData();
    record->m_iId = id;
    return record;
}

intptr_t QuickGamesMgr::save(const QuickGameData& source, bool& ok)
{
    ok = true;
    bool found = false;
    std::unique_ptr<QuickGameData> record(createNewSave(found));
    if (!record) {
        ok = false;
        return 0;
    }
    const int id = record->m_iId;
    *record = source;
    record->m_iId = id;
    record->m_uVersion = kVersion;
    const int length = writeMetaData(*record, m_Buffer);
    m_pQuickList.push_front(std::move(record));
    // The record is stored before writeIndex, which reuses m_Buffer. ok reports only the record
    // store; the index is written either way.
    ok = VantryPreferences::save(key(id), m_Buffer, length) == 1;
    writeIndex();
    return id;
}

int QuickGamesMgr::erase(int id)
{
    const auto listed = std::find_if(
        m_pQuickList.begin(), m_pQuickList.end(), [id](const auto& r) { return r->m_iId == id; });
    if (listed == m_pQuickList.end()) {
        return id;
    }
    VantryPreferences::erase(key(id));
    m_pQuickList.erase(listed);
    // With no records left, the index key is removed instead of storing a count of 0.
    if (m_pQuickList.empty()) {
        VantryPreferences::erase("quickgames.index"); // it must not list the game any more
    } else {
        writeIndex();
    }
    return -1;
}

int QuickGamesMgr::getMetaData(QuickGameData** out, short max) const
{
    int count = 0;
    for (auto it = m_pQuickList.begin(); it != m_pQuickList.end() && count < max; ++it) {
        // The pointers stay owned by the manager and remain valid until the list drops those
        // records.
        out[count++] = it->get();
    }
    return count;
}

bool QuickGamesMgr::writeIndex()
{
    std::vector<int> ids;
    for (const auto& record : m_pQuickList) {
        ids.push_back(record->m_iId);
    }
    return PrefsIdIndex::save("quickgames.index", ids, m_Buffer, sizeof(m_Buffer));
}
