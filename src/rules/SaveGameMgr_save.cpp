// Writing slots and the autosave.
#include "rules/SaveGameMgr.h"

#include "rules/ISaveGameHost.h"
#include "rules/NetGame.h"
#include "rules/PrefsIdIndex.h"
#include "rules/RecordWriter.h"
#include "rules/VantryPreferences.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kLogCapacity = VantryPreferences::kMaxPayload;

} // namespace

// The event log in m_Buffer (cleared first); returns its length.
int SaveGameMgr::fillLog()
{
    std::memset(m_Buffer, 0, sizeof(m_Buffer));
    if (m_pController == nullptr) {
        return 0;
    }
    const int length
        = m_pController->eventLogSaveToBuffer(reinterpret_cast<char*>(m_Buffer), kLogCapacity);
    return std::clamp(length, 0, kLogCapacity);
}

// The entry a save of `id` writes: listed, reused (the least recent) or new
// (returned in `fresh`); null when `id` is not listed.
SaveGameMgr::MetaData* SaveGameMgr::entryForSave(int id, std::unique_ptr<MetaData>& fresh)
{
    if (id != -1) {
        const auto listed = find(id);
        return listed == m_pSaveList.end() ? nullptr : listed->get();
    }
    bool found = false;
    MetaData* meta = createNewSave(found);
    if (find(meta->m_iId) == m_pSaveList.end()) {
        fresh.reset(meta);
    }
    return meta;
}

// The game's blob into m_Buffer and its facts into `meta`; false, with
// `meta` untouched, when the game cannot be written.
bool SaveGameMgr::captureGame(MetaData& meta)
{
    const int length
        = m_pGame->saveGame(reinterpret_cast<char*>(m_Buffer), kSaveVersionCurrent, false);
    if (length <= 0 || length > VantryPreferences::kMaxPayload) {
        return false;
    }
    fillMeta(meta);
    meta.m_iDataLength = length;
    meta.m_uVersion = static_cast<uint8_t>(kSaveVersionCurrent);
    return true;
}

int SaveGameMgr::save(int id, bool& ok)
{
    ok = true;
    // The slot's values, the autosave and the index reach the file together.
    VantryPreferences::Group group;
    std::unique_ptr<MetaData> fresh;
    MetaData* meta = entryForSave(id == kAutoSaveId ? m_iAutoSaveOwner : id, fresh);
    // The blob first: a game that cannot be written leaves the slot as it was.
    if (meta == nullptr || !captureGame(*meta)) {
        ok = false;
        return -1;
    }
    if (fresh) {
        m_pSaveList.push_front(std::move(fresh));
    } else {
        const auto at = find(meta->m_iId);
        m_pSaveList.splice(m_pSaveList.begin(), m_pSaveList, at);
    }
    ok = writeSlot(*meta);
    const uint8_t type = meta->m_uGameType;
    if (!m_pGame->isNetworkGame() && type != kTypeNetwork0 && type != kTypeNetwork1) {
        m_iAutoSaveOwner = meta->m_iId;
        bool autoOk = false;
        autoSave(autoOk);
        ok = ok && autoOk;
    }
    ok = writeIndex() && ok;
    ok = group.commit() == 1 && ok;
    return meta->m_iId;
}

// Data (already in m_Buffer), meta record and log of a listed entry; the
// values of an older stored slot are removed as they move.
bool SaveGameMgr::writeSlot(MetaData& meta)
{
    const bool moving = meta.m_iStoredSlot != meta.m_iId;
    bool ok = true;
    auto write = [&](const char* format, const void* data, int length) {
        if (moving) {
            VantryPreferences::erase(key(format, meta.m_iStoredSlot));
        }
        ok = VantryPreferences::save(key(format, meta.m_iId), data, length) == 1 && ok;
    };
    write("savegame.data%i", m_Buffer, meta.m_iDataLength);
    unsigned char record[kMetaSize];
    writeMetaRecord(meta, record);
    write("savegame.meta%i", record, kMetaSize);
    const int logLength = fillLog();
    write("savegame.log%i", m_Buffer, logLength);
    meta.m_iStoredSlot = meta.m_iId;
    return ok;
}

int SaveGameMgr::autoSave(bool& ok)
{
    if (m_pGame->isNetworkGame() || !captureGame(*m_pAutoSaveMeta)) {
        ok = false;
        return -1;
    }
    // Owned before the record is written, so that a restart finds it resumable.
    if (m_iAutoSaveOwner == kNoAutoSave) {
        m_iAutoSaveOwner = kUnownedAutoSave;
    }
    VantryPreferences::Group group;
    ok = writeAutoSave();
    ok = group.commit() == 1 && ok;
    return m_pAutoSaveMeta->m_iId;
}

bool SaveGameMgr::writeAutoSave()
{
    bool ok = VantryPreferences::save("savegame.autodata", m_Buffer, m_pAutoSaveMeta->m_iDataLength)
        == 1;
    unsigned char record[kAutoMetaSize];
    RecordWriter owner(record, 4);
    owner.i32(m_iAutoSaveOwner);
    writeMetaRecord(*m_pAutoSaveMeta, record + 4);
    ok = VantryPreferences::save("savegame.autometa", record, kAutoMetaSize) == 1 && ok;
    const int logLength = fillLog();
    return VantryPreferences::save("savegame.autolog", m_Buffer, logLength) == 1 && ok;
}

bool SaveGameMgr::writeIndex()
{
    std::vector<int> ids;
    for (const auto& meta : m_pSaveList) {
        ids.push_back(meta->m_iId);
    }
    return PrefsIdIndex::save("savegame.index", ids, m_Buffer, sizeof(m_Buffer));
}
