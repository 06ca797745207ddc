// Start-up reading of the index and records, and deleting saved games.
// A record that is missing or damaged drops only its own game; an index that
// is damaged is rebuilt from the slot records that are intact.
#include "rules/SaveGameMgr.h"

#include "core/trace/TracePoint.h"
#include "rules/PrefsIdIndex.h"
#include "rules/RecordReader.h"
#include "rules/VantryPreferences.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxListedSlot = 0x7FFF;

} // namespace

SaveGameMgr::MetaData* SaveGameMgr::readMetaData(int id, bool slotKeys)
{
    if (id != kAutoSaveId || slotKeys) {
        auto meta = std::make_unique<MetaData>();
        unsigned char record[kMetaSize];
        if (VantryPreferences::load(key("savegame.meta%i", id), record, kMetaSize) != 1
            || !readMetaRecord(record, *meta)) {
            return nullptr;
        }
        meta->m_iId = id;
        meta->m_iStoredSlot = id;
        return meta.release();
    }
    unsigned char record[kAutoMetaSize];
    if (VantryPreferences::load("savegame.autometa", record, kAutoMetaSize) != 1
        || !readMetaRecord(record + 4, *m_pAutoSaveMeta)) {
        resetAutoSave();
        return nullptr;
    }
    RecordReader owner(record, 4);
    m_iAutoSaveOwner = owner.i32();
    m_pAutoSaveMeta->m_iId = kAutoSaveId;
    m_pAutoSaveMeta->m_iStoredSlot = kAutoSaveId;
    return m_pAutoSaveMeta.get();
}

// The listed games whose records are intact; false when the index itself is
// missing or damaged.
bool SaveGameMgr::readIndex(MetaList& out, bool& dropped)
{
    std::vector<int> ids;
    if (!PrefsIdIndex::load("savegame.index", ids)) {
        return false;
    }
    for (int id : ids) {
        const bool duplicate
            = std::any_of(out.begin(), out.end(), [id](const auto& m) { return m->m_iId == id; });
        MetaData* meta
            = id < 0 || id > kMaxListedSlot || duplicate ? nullptr : readMetaData(id, true);
        if (meta == nullptr) {
            QORV_TRACE_ERROR("Rules", "saved game %d dropped: record missing or damaged", id);
            dropped = true;
            if (id >= 0 && id <= kMaxListedSlot && !duplicate) {
                dropSlotValues(id);
            }
            continue;
        }
        out.emplace_back(meta);
    }
    return true;
}

// Intact records of slots 0-3, most recently saved first.
void SaveGameMgr::readIndexFromSlots(MetaList& out)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        if (MetaData* meta = readMetaData(slot, true)) {
            out.emplace_back(meta);
        }
    }
    out.sort([](const auto& a, const auto& b) { return a->m_dSaveTime > b->m_dSaveTime; });
}

bool SaveGameMgr::initFromIndex()
{
    VantryPreferences::Group group; // what start-up drops goes in one write
    m_pSaveList.clear();
    const bool indexed = VantryPreferences::exists("savegame.index") == 1;
    bool dropped = false;
    const bool indexRead = indexed && readIndex(m_pSaveList, dropped);
    if (indexed && !indexRead) {
        QORV_TRACE_ERROR("Rules", "saved-game index damaged; rebuilt from the slot records");
        readIndexFromSlots(m_pSaveList);
    }
    const bool hadAutoMeta = VantryPreferences::exists("savegame.autometa") == 1;
    if (readMetaData(kAutoSaveId, false) == nullptr && hadAutoMeta) {
        QORV_TRACE_ERROR("Rules", "autosave dropped: record damaged");
        dropAutoSaveValues();
    }
    while (m_pSaveList.size() > static_cast<size_t>(kSlots)) {
        erase(m_pSaveList.back()->m_iId, true);
    }
    for (auto& meta : m_pSaveList) {
        if (meta->m_iStoredSlot >= kSlots) {
            bool found = false;
            const int id = getNextAvailId(found);
            if (!found) {
                return false;
            }
            if (m_iAutoSaveOwner == meta->m_iStoredSlot) {
                m_iAutoSaveOwner = id;
            }
            meta->m_iId = id;
        }
    }
    if (m_iAutoSaveOwner >= 0 && find(m_iAutoSaveOwner) == m_pSaveList.end()) {
        m_iAutoSaveOwner = kUnownedAutoSave; // its slot is gone; the autosave stays resumable
    }
    if ((indexed && !indexRead) || dropped) {
        writeIndex();
    }
    return true;
}

void SaveGameMgr::dropSlotValues(int slot)
{
    VantryPreferences::erase(key("savegame.data%i", slot));
    VantryPreferences::erase(key("savegame.meta%i", slot));
    VantryPreferences::erase(key("savegame.log%i", slot));
}

void SaveGameMgr::dropAutoSaveValues()
{
    VantryPreferences::erase("savegame.autodata");
    VantryPreferences::erase("savegame.autometa");
    VantryPreferences::erase("savegame.autolog");
    resetAutoSave();
}

int SaveGameMgr::erase(int id, bool fromList)
{
    VantryPreferences::Group group; // the game, its autosave and the index go together
    if (id == kAutoSaveId && !fromList) {
        dropAutoSaveValues();
        return id;
    }
    const auto listed = find(id);
    if (listed == m_pSaveList.end()) {
        return id;
    }
    if (id == m_iAutoSaveOwner) {
        dropAutoSaveValues();
    }
    dropSlotValues((*listed)->m_iStoredSlot);
    m_pSaveList.erase(listed);
    writeIndex(); // an empty index too: it must not list the game any more
    return -1;
}

void SaveGameMgr::eraseAllSaveGameData()
{
    VantryPreferences::Group group;
    VantryPreferences::erase("savegame.index");
    for (int slot = 0; slot < kSlots; ++slot) {
        dropSlotValues(slot);
    }
    dropAutoSaveValues();
    m_pSaveList.clear();
}
