// Loading, resuming and the checks the screens ask before offering a game.
#include "rules/SaveGameMgr.h"

#include "rules/ISaveGameHost.h"
#include "rules/NetGame.h"
#include "rules/VantryPreferences.h"

#include <memory>

namespace {

// The id that makes loadLog read the autosave's log rather than a slot's log; as an unsigned, -3
// becomes the largest unsigned value minus 2.
constexpr unsigned kAutoSaveLog = static_cast<unsigned>(-3);

bool KnownVersion(unsigned version)
{
    return isSlotVersion(version);
}

// Owns the buffer VantryPreferences::load hands back and releases it with delete[] when it goes
// out of scope; callers treat a null `bytes` as no stored value for the key.
struct StoredValue {
    std::unique_ptr<unsigned char[]> bytes;
    int length = 0;

    explicit StoredValue(const char* key)
    {
        unsigned char* out = nullptr;
        VantryPreferences::load(key, &out, &length);
        bytes.reset(out);
    }
    const char* data() const { return reinterpret_cast<const char*>(bytes.get()); }
};

} // namespace

// Loads the blob under `dataKey` recorded by `meta`; 1 when the whole blob,
// exactly as long as the record says, was read.
int SaveGameMgr::loadBlob(const char* dataKey, const MetaData& meta)
{
    const StoredValue blob(dataKey);
    // Rejects the blob before the game sees any byte: nothing stored, a version isKnownVersion
    // refuses, or a length other than the recorded one.
    if (!blob.bytes || !KnownVersion(meta.m_uVersion) || blob.length != meta.m_iDataLength) {
        return 0;
    }
    const int end = m_pGame->loadGame(
        blob.data(), static_cast<unsigned>(blob.length), meta.m_uVersion, false);
    // The value loadGame returns must equal the recorded length; for example, a 500-byte record
    // whose load returns 480 gives 0.
    return end == meta.m_iDataLength ? 1 : 0;
}

// Gives the controller the saved clock, tutorial stamp and session number; does nothing when there
// is no controller.
void SaveGameMgr::handBackTimes(const MetaData& meta)
{
    if (m_pController != nullptr) {
        m_pController->setGameTime(meta.m_dGameTime);
        m_pController->setLastTutorialTimeStamp(meta.m_dLastTutorialTime);
        m_pController->setGameSessionNumber(meta.m_iSessionNumber);
    }
}

// Reads the blob from the entry's stored slot, which can differ from `id`, then its log and times.
// A local game then becomes the autosave's owner and is written again as the autosave, so the
// result also depends on that write.
int SaveGameMgr::load(int id)
{
    if (id == kAutoSaveId) {
        return resume();
    }
    const auto listed = find(id);
    if (listed == m_pSaveList.end()) {
        return 0;
    }
    const MetaData& meta = **listed;
    if (loadBlob(key("savegame.data%i", meta.m_iStoredSlot), meta) != 1) {
        return 0;
    }
    loadLog(static_cast<unsigned>(id));
    handBackTimes(meta);
    if (m_pGame->isNetworkGame() || meta.m_uGameType == kTypeNetwork0
        || meta.m_uGameType == kTypeNetwork1) {
        return 1;
    }
    m_iAutoSaveOwner = meta.m_iId;
    m_pAutoSaveMeta->m_uVersion = static_cast<uint8_t>(kSaveVersionCurrent);
    bool ok = false;
    autoSave(ok);
    return ok ? 1 : 0;
}

int SaveGameMgr::resume()
{
    if (loadBlob("savegame.autodata", *m_pAutoSaveMeta) != 1) {
        return 0;
    }
    loadLog(kAutoSaveLog);
    handBackTimes(*m_pAutoSaveMeta);
    return 1;
}

// Returns 1 when there is nothing to load (no listed entry or no stored blob), 2 when a blob
// exists but the game refuses it, and 0 when it can be loaded.
int SaveGameMgr::canLoad(int id)
{
    const auto listed = find(id);
    if (listed == m_pSaveList.end()) {
        return 1;
    }
    const MetaData& meta = **listed;
    const StoredValue blob(key("savegame.data%i", meta.m_iStoredSlot));
    if (!blob.bytes) {
        return 1;
    }
    if (blob.length != meta.m_iDataLength) {
        return 2; // the record belongs to another save than the blob
    }
    return m_pGame->canLoadGame(blob.data(), static_cast<unsigned>(blob.length), meta.m_uVersion)
            != 0
        ? 0
        : 2;
}

// Uses the same codes as canLoad, for the autosave blob and its record.
int SaveGameMgr::canResume()
{
    const StoredValue blob("savegame.autodata");
    if (!blob.bytes) {
        return 1;
    }
    const unsigned version = m_pAutoSaveMeta->m_uVersion;
    const bool accepted = KnownVersion(version) && blob.length == m_pAutoSaveMeta->m_iDataLength
        && m_pGame->canLoadGame(blob.data(), static_cast<unsigned>(blob.length), version) != 0;
    return accepted ? 0 : 2;
}

int SaveGameMgr::loadLog(unsigned id)
{
    const char* logKey = "savegame.autolog";
    if (id != kAutoSaveLog) {
        const auto listed = find(static_cast<int>(id));
        // A listed id reads the log of its stored slot; an unlisted id is used as the slot number
        // itself.
        logKey = key("savegame.log%i",
            listed == m_pSaveList.end() ? static_cast<int>(id) : (*listed)->m_iStoredSlot);
    }
    const StoredValue log(logKey);
    if (!log.bytes || m_pController == nullptr) {
        return 0;
    }
    // Returns the controller's result, or 0 when there is no log or no controller.
    return m_pController->eventLogLoadFromBuffer(log.data(), log.length);
}
