/*
 * Keeps a store's values in memory as archived bytes by key and turns each change into one delayed
 * write. A value is archived once, when it is set, and getValue unarchives it on every read. store
 * compares the new bytes with the kept ones, so an unchanged value neither marks the store changed
 * nor restarts the timer. markChanged sets the flag and schedules a one-shot timer whose callback
 * calls synchronize, which calls save only while the flag is set. The lock is recursive, so a
 * locked method may call another method that locks again.
 */
#include "sdk/KorrinPersistenceImpl.h"

#include "sdk/KorrinLog.h"
#include "sdk/KorrinPersistenceService.h"
#include "sdk/foundation/Archiver.h"
#include "sdk/foundation/Timer.h"

using Korrin::Foundation::Archiver;
using Korrin::Foundation::Bytes;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Value;

KorrinPersistenceImpl::KorrinPersistenceImpl(std::string identifier, int storage,
    std::shared_ptr<KorrinEncryptor> encryptor, std::string accessGroup)
    : m_identifier(std::move(identifier))
    , m_storage(storage)
    , m_encryptor(std::move(encryptor))
    , m_keychainAccessGroup(std::move(accessGroup))
{
}

std::shared_ptr<KorrinPersistenceImpl> KorrinPersistenceImpl::create(const std::string& identifier,
    int storage, std::shared_ptr<KorrinEncryptor> encryptor, const std::string& accessGroup)
{
    // Uses new rather than make_shared because the constructor is private; shared ownership is
    // needed because markChanged relies on weak_from_this.
    return std::shared_ptr<KorrinPersistenceImpl>(
        new KorrinPersistenceImpl(identifier, storage, std::move(encryptor), accessGroup));
}

std::shared_ptr<KorrinPersistenceImpl> KorrinPersistenceImpl::createCopy(
    KorrinPersistenceImpl& other, const std::string& identifier)
{
    // Holding the source's lock copies its content and flags as one snapshot; the new copy is not
    // yet visible to any other thread.
    std::lock_guard<std::recursive_mutex> guard(other.m_lock);
    std::shared_ptr<KorrinPersistenceImpl> copy
        = create(identifier, other.m_storage, other.m_encryptor, std::string());
    copy->m_content = other.m_content;
    copy->m_remote = other.m_remote;
    copy->m_encryption = other.m_encryption;
    copy->m_backUp = other.m_backUp;
    // Set directly, not through markChanged, so no delayed write is scheduled; the copy is written
    // by synchronize or after a later change starts the timer.
    copy->m_changed = true;
    return copy;
}

KorrinPersistenceImpl::~KorrinPersistenceImpl()
{
    if (m_synchronizeTimer != nullptr)
        m_synchronizeTimer->invalidate();
}

std::string KorrinPersistenceImpl::storageName() const
{
    return KorrinPersistenceService::persistenceStorageToName(m_storage);
}

bool KorrinPersistenceImpl::store(const Value& value, const std::string& key)
{
    // A value that cannot be archived is logged as fatal and leaves any old bytes under the key in
    // place.
    std::optional<Bytes> bytes = Archiver::archive(value);
    if (!bytes) {
        KorrinLog::getComponent()->write(KorrinLog::kLevelFatal, this,
            "Cannot archive value %s, expect it conforming NSCoding protocol",
            value.description().c_str());
        return false;
    }
    const auto found = m_content.find(key);
    // Equal bytes count as no change, so setting the same value twice does not restart the save
    // delay.
    if (found != m_content.end() && found->second == *bytes)
        return false;
    m_content[key] = std::move(*bytes);
    return true;
}

void KorrinPersistenceImpl::setValue(const Value& value, const std::string& key)
{
    // Checked before the lock is taken; an empty key is logged as fatal and nothing changes.
    if (key.empty()) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelFatal, this, "Cannot accept an invalid string %s as key", key.c_str());
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // erase returns how many entries it removed, so removing an absent key is not a change.
    const bool changed = value.isNull() ? m_content.erase(key) != 0 : store(value, key);
    if (changed)
        markChanged();
}

Value KorrinPersistenceImpl::getValue(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto found = m_content.find(key);
    if (found == m_content.end())
        return Value();
    // Bytes that no longer unarchive read as the null value, the same as a missing key.
    return Archiver::unarchive(found->second).value_or(Value());
}

Value KorrinPersistenceImpl::getStringValue(const std::string& key)
{
    // getValue takes the lock itself; a null result passes through, and any non-text value is
    // logged and returned as null.
    const Value value = getValue(key);
    if (value.isNull() || value.isText())
        return value;
    KorrinLog::getComponent()->write(KorrinLog::kLevelFatal, this,
        "Invalid value type for getStringValue call, value is %s", value.description().c_str());
    return Value();
}

void KorrinPersistenceImpl::addEntries(const std::vector<Value>& list)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    KorrinLog* log = KorrinLog::getComponent();
    bool changed = false;
    // Even indexes are values and odd ones keys, and the loop ends at the first null element. For
    // [v0, "a", v1, "b"], index 1 stores v0 under "a" and index 3 stores v1 under "b"; an
    // odd-length list leaves its last value unstored.
    for (size_t index = 0; index < list.size() && !list[index].isNull(); ++index) {
        if (index % 2 == 0 && !Archiver::isArchivable(list[index])) {
            log->write(KorrinLog::kLevelFatal, this,
                "Invalid value in KorrinPersistenceImpl::addEntries at index %d, expect conforming "
                "NSCoding protocol",
                static_cast<int>(index));
            // Breaks rather than skips, so pairs stored before the bad entry stay and still mark
            // the store changed.
            break;
        }
        if (index % 2 == 0)
            continue;
        if (!list[index].isText() || list[index].text().empty()) {
            log->write(KorrinLog::kLevelFatal, this,
                "Invalid key in KorrinPersistenceImpl::addEntries at index %d, not a valid string",
                static_cast<int>(index));
            break;
        }
        // store is called first, so it runs for every pair even after an earlier pair already
        // changed the store.
        changed = store(list[index - 1], list[index].text()) || changed;
    }
    if (changed)
        markChanged();
}

void KorrinPersistenceImpl::addEntriesFromDictionary(const Dictionary& entries)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    KorrinLog* log = KorrinLog::getComponent();
    bool changed = false;
    for (const auto& [key, value] : entries) {
        // Unlike addEntries, a bad entry here is logged and skipped, and the rest of the
        // dictionary is still added.
        if (key.empty()) {
            log->write(KorrinLog::kLevelError, this,
                "Invalid key %s in KorrinPersistenceImpl::addEntriesInDictionary, not a string, "
                "skip it",
                key.c_str());
        } else if (value.isNull() || !Archiver::isArchivable(value)) {
            log->write(KorrinLog::kLevelError, this,
                "Invalid value %s for key %s in KorrinPersistenceImpl::addEntriesInDictionary, "
                "expect conforming NSCoding protocol, skip it",
                value.description().c_str(), key.c_str());
        } else {
            changed = store(value, key) || changed;
        }
    }
    if (changed)
        markChanged();
}

KorrinPersistence::ArchivedContent KorrinPersistenceImpl::archivedContent()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_content;
}

void KorrinPersistenceImpl::merge(KorrinPersistence& other, int policy)
{
    // The other store's snapshot is taken before this lock, so the two stores' locks are never
    // held at the same time.
    const ArchivedContent theirs = other.archivedContent();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    switch (policy) {
    case kKorrinPersistenceMergeReplace:
        // Keys missing from the other store are dropped as well.
        m_content = theirs;
        break;
    case kKorrinPersistenceMergeOverwrite:
        for (const auto& [key, bytes] : theirs)
            m_content[key] = bytes;
        break;
    case kKorrinPersistenceMergeKeep:
        // map::insert skips keys already present, so this store's value wins for shared keys.
        m_content.insert(theirs.begin(), theirs.end());
        break;
    // An unknown policy leaves the content unchanged. No branch marks the store changed, so merged
    // content is written only after a later change.
    default:
        break;
    }
}

bool KorrinPersistenceImpl::encryption()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_encryption;
}

bool KorrinPersistenceImpl::backUp()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_backUp;
}

bool KorrinPersistenceImpl::changed()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_changed;
}

void KorrinPersistenceImpl::setEncryption(bool encryption)
{
    // m_storage is const, so it is read before taking the lock.
    if (m_storage == kKorrinPersistenceStorageKeychain) {
        KorrinLog::getComponent()->write(KorrinLog::kLevelFatal, this,
            "Error: Encryption flag not supported for storage: %s", storageName().c_str());
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A real change marks the store changed, so the next save writes the content in the other
    // form.
    if (encryption == m_encryption)
        return;
    m_encryption = encryption;
    markChanged();
}

// The flag reaches the file with the next save.
void KorrinPersistenceImpl::setBackUp(bool backUp)
{
    // Only document stores accept the flag, because write applies the backup exclusion only to
    // document files.
    if (m_storage != kKorrinPersistenceStorageDocument) {
        KorrinLog::getComponent()->write(KorrinLog::kLevelFatal, this,
            "Error: Backup flag not supported for storage: %s", storageName().c_str());
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_backUp = backUp;
}

// Under the lock. Every change restarts the delay, so a burst is written once.
void KorrinPersistenceImpl::markChanged()
{
    m_changed = true;
    stopTimer();
    std::weak_ptr<KorrinPersistenceImpl> weak = weak_from_this();
    // Each call replaces the pending timer, so changes at 0.0 s and 0.3 s lead to a single write
    // at about 0.8 s. The weak pointer lets a pending timer skip a store that has been destroyed.
    m_synchronizeTimer = Korrin::Foundation::Timer::scheduledTimer(kSaveDelay, false, [weak] {
        if (const std::shared_ptr<KorrinPersistenceImpl> store = weak.lock())
            store->synchronize();
    });
}

// Under the lock.
void KorrinPersistenceImpl::stopTimer()
{
    if (m_synchronizeTimer != nullptr)
        m_synchronizeTimer->invalidate();
    m_synchronizeTimer.reset();
}

void KorrinPersistenceImpl::synchronize()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // An unchanged store is not written, so a timer that fires after an explicit synchronize does
    // nothing.
    if (!m_changed)
        return;
    // Cancels the pending delayed write so the same changes are not saved twice.
    stopTimer();
    save();
}
