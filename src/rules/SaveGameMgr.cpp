/*
 * Keeps the list of saved-game records and the autosave record, picks slots for new saves, and
 * packs each record into the 36-byte form kept in the preferences. Construction resets the
 * autosave and reads the index; if a game cannot be given a free slot, all stored save data is
 * erased. A non-empty list is written back as the index on destruction.
 */
#include "rules/SaveGameMgr.h"

#include "objects/runtime/CFAbsoluteTime.h"
#include "rules/ISaveGameHost.h"
#include "rules/NetGame.h"
#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"

#include <cstdio>
#include <cstring>

SaveGameMgr::SaveGameMgr(NetGame* game, ISaveGameHost* host)
    : m_pGame(game)
    , m_pController(host)
    , m_pAutoSaveMeta(std::make_unique<MetaData>())
{
    std::memset(m_Buffer, 0, sizeof(m_Buffer));
    std::memset(m_szKey, 0, sizeof(m_szKey));
    // resetAutoSave must run before initFromIndex, which reads the autosave record into
    // m_pAutoSaveMeta and may set its owner.
    resetAutoSave();
    if (!initFromIndex()) {
        eraseAllSaveGameData();
    }
}

SaveGameMgr::~SaveGameMgr()
{
    if (!m_pSaveList.empty()) {
        writeIndex();
    }
}

SaveGameMgr::MetaList::iterator SaveGameMgr::find(int id)
{
    // Matches m_iId, the slot the game is known by, not m_iStoredSlot.
    for (auto it = m_pSaveList.begin(); it != m_pSaveList.end(); ++it) {
        if ((*it)->m_iId == id) {
            return it;
        }
    }
    return m_pSaveList.end();
}

const char* SaveGameMgr::key(const char* format, int slot)
{
    // The key lives in m_szKey, so each call overwrites the previous one; use the result before
    // calling key again.
    std::snprintf(m_szKey, sizeof(m_szKey), format, slot);
    return m_szKey;
}

void SaveGameMgr::resetAutoSave()
{
    *m_pAutoSaveMeta = MetaData();
    m_pAutoSaveMeta->m_iId = kAutoSaveId;
    m_pAutoSaveMeta->m_iStoredSlot = kAutoSaveId;
    m_iAutoSaveOwner = kNoAutoSave;
}

void SaveGameMgr::fillMeta(MetaData& meta) const
{
    // Saved games keep seconds since 2001-01-01; the clock counts from 1970.
    constexpr double kSeconds1970To2001 = 978307200.0;
    meta.m_dSaveTime = CFAbsoluteTimeGetCurrent() - kSeconds1970To2001;
    meta.m_uNumPlayers = static_cast<uint8_t>(m_pGame->getNumPlayers());
    meta.m_uGameType = getSaveGameType();
    // With no host the times are 0 and the session number is 1.
    meta.m_dGameTime = m_pController != nullptr ? m_pController->getGameTime() : 0.0;
    meta.m_dLastTutorialTime
        = m_pController != nullptr ? m_pController->getLastTutorialTimeStamp() : 0.0;
    meta.m_iSessionNumber = m_pController != nullptr ? m_pController->getGameSessionNumber() : 1;
}

uint8_t SaveGameMgr::getSaveGameType() const
{
    if (m_pGame->isNetworkGame()) {
        return kTypeNetwork0; // the transport in use reports connection type 0
    }
    if (m_pGame->m_bTableTopMode) {
        return kTypeTableTop;
    }
    return m_pGame->getGameType() == kGameTypeSpeedBoard ? kTypeSpeedBoard : kTypeClassic;
}

int SaveGameMgr::getNextAvailId(bool& found) const
{
    found = true;
    if (m_pSaveList.empty()) {
        return 0;
    }
    bool used[kSlots] = {};
    int seen = 0;
    // Only the first kSlots entries count, and ids outside 0 to 3 mark nothing.
    for (auto it = m_pSaveList.begin(); it != m_pSaveList.end() && seen < kSlots; ++it, ++seen) {
        if ((*it)->m_iId >= 0 && (*it)->m_iId < kSlots) {
            used[(*it)->m_iId] = true;
        }
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!used[slot]) {
            return slot;
        }
    }
    found = false;
    // With every slot taken, found is false and the list's last id is returned: ids 2, 0, 3, 1
    // give 1.
    return m_pSaveList.back()->m_iId;
}

SaveGameMgr::MetaData* SaveGameMgr::createNewSave(bool& found)
{
    const int id = getNextAvailId(found);
    const auto existing = find(id);
    // Only a full list reaches this, since a free id is never listed. The existing entry is handed
    // back so the save reuses its slot; otherwise the new record is not yet in the list.
    if (existing != m_pSaveList.end()) {
        return existing->get();
    }
    auto* meta = new MetaData();
    meta->m_iId = id;
    meta->m_iStoredSlot = id;
    meta->m_uGameType = getSaveGameType();
    return meta;
}

int SaveGameMgr::getMetaData(unsigned mask, MetaData** out, short max) const
{
    int count = 0;
    for (auto it = m_pSaveList.begin(); it != m_pSaveList.end() && count < max; ++it) {
        // Types are single bits, so mask 9 (kTypeClassic | kTypeTableTop) selects both kinds.
        if (((*it)->m_uGameType & mask) != 0) {
            out[count++] = it->get();
        }
    }
    return count;
}

bool SaveGameMgr::saveGamesPresent(unsigned mask) const
{
    for (const auto& meta : m_pSaveList) {
        if ((meta->m_uGameType & mask) != 0) {
            return true;
        }
    }
    return false;
}

bool SaveGameMgr::isAGameResumable(unsigned mask) const
{
    // kUnownedAutoSave (-1) still counts as resumable; only kNoAutoSave does not.
    return m_iAutoSaveOwner != kNoAutoSave && (m_pAutoSaveMeta->m_uGameType & mask) != 0;
}

bool SaveGameMgr::isRoomForAnotherGame() const
{
    bool found = false;
    getNextAvailId(found);
    return found;
}

int SaveGameMgr::getAutosaveId() const
{
    return m_iAutoSaveOwner == kNoAutoSave ? -1 : m_pAutoSaveMeta->m_iId;
}

void SaveGameMgr::writeMetaRecord(const MetaData& meta, unsigned char* out)
{
    // Layout is version 1, id 4, type 1, data length 4, save time 8, players 1, game time 8,
    // tutorial time 8 and session 1 bytes, exactly 36.
    RecordWriter w(out, kMetaSize);
    w.u8(meta.m_uVersion);
    w.i32(meta.m_iId);
    w.u8(meta.m_uGameType);
    w.i32(meta.m_iDataLength);
    w.f64(meta.m_dSaveTime);
    w.u8(meta.m_uNumPlayers);
    w.f64(meta.m_dGameTime);
    w.f64(meta.m_dLastTutorialTime);
    // Only the low byte is kept, so session 300 is stored as 44.
    w.u8(static_cast<unsigned>(meta.m_iSessionNumber));
}

bool SaveGameMgr::readMetaRecord(const unsigned char* in, MetaData& meta)
{
    RecordReader r(in, kMetaSize);
    const unsigned version = r.u8();
    // Versions 49 to 54 pass; any other first byte rejects the record before meta is touched.
    if (!isSlotVersion(version)) {
        return false;
    }
    meta.m_uVersion = static_cast<uint8_t>(version);
    meta.m_iId = r.i32();
    meta.m_uGameType = static_cast<uint8_t>(r.u8());
    meta.m_iDataLength = r.i32();
    meta.m_dSaveTime = r.f64();
    meta.m_uNumPlayers = static_cast<uint8_t>(r.u8());
    meta.m_dGameTime = r.f64();
    meta.m_dLastTutorialTime = r.f64();
    meta.m_iSessionNumber = static_cast<int32_t>(r.u8());
    return r.ok();
}
