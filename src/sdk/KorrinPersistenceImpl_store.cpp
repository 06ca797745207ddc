// A store's file or keychain item: writing, reading back and removing it.
#include "sdk/KorrinPersistenceImpl.h"

#include "platform/os/BackupExclusion.h"
#include "sdk/KorrinApplicationEnvironment.h"
#include "sdk/KorrinEncryptor.h"
#include "sdk/KorrinKeychainWrapper.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinPersistenceService.h"
#include "sdk/foundation/Archiver.h"
#include "sdk/foundation/FileManager.h"

#include <cstring>

using Korrin::Foundation::Archiver;
using Korrin::Foundation::Bytes;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::FileManager;
using Korrin::Foundation::Value;

namespace {

// Top-level keys of the archive; restore reads them back by these exact strings, so changing one
// makes existing files unreadable.
constexpr char kVersionKey[] = "version";
constexpr char kEncryptionKey[] = "ecryption";
constexpr char kBackUpKey[] = "backUp";
constexpr char kContentKey[] = "content";
constexpr char kEncryptedContentKey[] = "*content";

KorrinLog* Log()
{
    return KorrinLog::getComponent();
}

// The SDK's folder of a file storage; empty for another storage.
std::string StorageFolder(int storage)
{
    // Without an application environment every storage gets an empty folder, which
    // getPersistencePath reports as a folder it cannot make.
    const std::shared_ptr<KorrinApplicationEnvironment> environment
        = KorrinApplicationEnvironment::getComponent();
    if (environment == nullptr)
        return std::string();
    switch (storage) {
    case kKorrinPersistenceStorageDocument:
        return environment->getDocumentPath();
    case kKorrinPersistenceStorageCache:
        return environment->getCachePath();
    case kKorrinPersistenceStorageTemp:
        return environment->getTempPath();
    default:
        return std::string();
    }
}

// A content dictionary whose every value is one whole archive.
std::optional<KorrinPersistence::ArchivedContent> ArchivedContentOf(const Value& value)
{
    // Anything other than a dictionary is rejected as not being store content.
    if (value.kind() != Value::Kind::kDictionary)
        return std::nullopt;
    KorrinPersistence::ArchivedContent content;
    for (const auto& [key, item] : value.dictionary()) {
        // A single item that is not data, or does not unarchive, rejects the whole content, so
        // restore never loads part of a store.
        if (item.kind() != Value::Kind::kData || !Archiver::unarchive(item.data()))
            return std::nullopt;
        // Keeps the raw archived bytes rather than the unarchived value, matching how setValue
        // stores entries.
        content[key] = item.data();
    }
    return content;
}

Value ContentDictionary(const KorrinPersistence::ArchivedContent& content)
{
    Dictionary dictionary;
    // The inverse of ArchivedContentOf: each key's archived bytes become a data value in the
    // dictionary that archive writes.
    for (const auto& [key, bytes] : content)
        dictionary.set(key, bytes);
    return dictionary;
}

} // namespace

std::string KorrinPersistence::getPersistencePath(const std::string& identifier, int storage)
{
    if (identifier.empty())
        return std::string();
    const std::string storageName = KorrinPersistenceService::persistenceStorageToName(storage);
    const std::string folder = StorageFolder(storage);
    // The folder is looked up before this check, but only document, cache and temp (0 to 2) have
    // paths. Keychain (3) and any other number are logged as fatal and get an empty path.
    if (storage < kKorrinPersistenceStorageDocument || storage > kKorrinPersistenceStorageTemp) {
        Log()->writeWithTitle(KorrinLog::kLevelFatal, "Persistence",
            "Error: Can't get persistence path for storage: %s", storageName.c_str());
        return std::string();
    }
    const std::string persistence = folder + "/persistence";
    int error = 0;
    // An empty folder and a failed createDirectory both return an empty path. The message shows
    // the error text when an error code was set, and "no folder" when it was not.
    if (folder.empty() || !FileManager::createDirectory(persistence, false, &error)) {
        Log()->writeWithTitle(KorrinLog::kLevelError, "Persistence",
            "Cannot create persistence folder for id[%s] in storage %s on path %s for error %s",
            identifier.c_str(), storageName.c_str(), persistence.c_str(),
            error != 0 ? std::strerror(-error) : "no folder");
        return std::string();
    }
    // For identifier "[APPLICATION]" in the cache storage, this gives the cache folder +
    // "/persistence/[APPLICATION].dat".
    return persistence + "/" + identifier + ".dat";
}

bool KorrinPersistence::existsWithIdentifier(
    const std::string& identifier, int storage, const std::string& accessGroup)
{
    if (storage == kKorrinPersistenceStorageKeychain)
        return KorrinKeychainWrapper::existsWithIdentifier(identifier, accessGroup);
    // For file storages, the path lookup may create the persistence folder even when only checking
    // whether the file exists.
    return FileManager::fileExistsAtPath(getPersistencePath(identifier, storage));
}

// Under the lock.
std::optional<Bytes> KorrinPersistenceImpl::archive()
{
    // Version and both flags are always written in plain form, so restore can check the version
    // and the encryption flag before touching the content.
    Dictionary top {{kVersionKey, Value::integer(kVersion)},
        {kEncryptionKey, Value::boolean(m_encryption)}, {kBackUpKey, Value::boolean(m_backUp)}};
    if (!m_encryption) {
        top.set(kContentKey, ContentDictionary(m_content));
        return Archiver::archive(top);
    }
    // Encrypted form: the content dictionary is archived on its own and its bytes are encrypted. A
    // missing encryptor or a failed archive or encryption returns nothing, and save then fails.
    const std::optional<Bytes> content = Archiver::archive(ContentDictionary(m_content));
    const std::optional<Bytes> frame
        = content && m_encryptor != nullptr ? m_encryptor->encrypt(*content) : std::nullopt;
    if (!frame)
        return std::nullopt;
    top.set(kEncryptedContentKey, *frame);
    return Archiver::archive(top);
}

// Under the lock.
bool KorrinPersistenceImpl::write(const Bytes& bytes)
{
    if (m_storage == kKorrinPersistenceStorageKeychain)
        return KorrinKeychainWrapper::writeData(bytes, m_identifier, m_keychainAccessGroup);
    const std::string path = getPersistencePath(m_identifier, m_storage);
    // An empty path, from a bad storage or a folder that cannot be made, fails the write before
    // anything is written.
    if (path.empty() || !FileManager::writeAtomically(path, bytes))
        return false;
    if (m_storage == kKorrinPersistenceStorageDocument && !m_backUp) {
        // Only a document store with backUp false is marked as excluded from backup. A failure to
        // mark it is logged but still counts as a successful write.
        if (const int error = Platform::Os::BackupExclusion::SetExcluded(path.c_str(), true))
            Log()->write(KorrinLog::kLevelError, this,
                "Couldn't set exclude from backup flag on persistence id[%s]. Error: %s",
                m_identifier.c_str(), std::strerror(-error));
    }
    return true;
}

// Under the lock. A failed save stays changed, so the next change or
// synchronisation tries again.
void KorrinPersistenceImpl::save()
{
    const std::optional<Bytes> bytes = archive();
    // An archive failure and a write failure are reported by the same message and leave m_changed
    // set.
    if (!bytes || !write(*bytes)) {
        Log()->write(KorrinLog::kLevelError, this,
            "Fail to save persistence file for id[%s] in storage %s", m_identifier.c_str(),
            storageName().c_str());
        return;
    }
    // The flag is cleared only after the bytes have been written.
    m_changed = false;
    Log()->write(KorrinLog::kLevelDebug, this, "Synchronize persistence for id[%s] in storage %s",
        m_identifier.c_str(), storageName().c_str());
}

// Under the lock.
std::optional<Bytes> KorrinPersistenceImpl::read()
{
    if (m_storage == kKorrinPersistenceStorageKeychain)
        return KorrinKeychainWrapper::readDataWithIdentifier(m_identifier, m_keychainAccessGroup);
    const std::string path = getPersistencePath(m_identifier, m_storage);
    // An empty path reads as no file, which restoreFrom logs at debug level instead of as an
    // error.
    return path.empty() ? std::nullopt : FileManager::contentsAtPath(path);
}

// Under the lock.
std::optional<KorrinPersistence::ArchivedContent> KorrinPersistenceImpl::contentOf(
    const Dictionary& archive, std::string& reason)
{
    // Both flags are taken from the archive before its content is checked, so an archive that is
    // later rejected still sets this store's flags.
    m_encryption = archive.get(kEncryptionKey).boolValue();
    m_backUp = archive.get(kBackUpKey).boolValue();
    Value content = archive.get(kContentKey);
    if (m_encryption) {
        const Value frame = archive.get(kEncryptedContentKey);
        // The frame must be data and an encryptor must be set; otherwise, or when decryption or
        // unarchiving fails, the content counts as unreadable.
        const std::optional<Bytes> plain = frame.kind() == Value::Kind::kData && m_encryptor
            ? m_encryptor->decrypt(frame.data())
            : std::nullopt;
        const std::optional<Value> unarchived = plain ? Archiver::unarchive(*plain) : std::nullopt;
        if (!unarchived) {
            reason = "the encrypted content does not decrypt to an archive";
            return std::nullopt;
        }
        content = *unarchived;
    }
    // The content, plain or decrypted, is checked item by item by ArchivedContentOf.
    return ArchivedContentOf(content);
}

void KorrinPersistenceImpl::restore()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // restoreFrom takes the same recursive lock again, which the recursive mutex allows.
    restoreFrom(read());
}

void KorrinPersistenceImpl::restoreFrom(const std::optional<Bytes>& bytes)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Cleared first, so a missing, incompatible or unreadable file leaves the store empty.
    m_content.clear();
    if (!bytes) {
        Log()->write(KorrinLog::kLevelDebug, this,
            "No persistence file for id[%s] to restore from storage %s", m_identifier.c_str(),
            storageName().c_str());
        return;
    }
    const std::optional<Value> top = Archiver::unarchive(*bytes);
    // Bytes that do not unarchive are given an empty dictionary, so the lookups below are still
    // valid.
    const Dictionary& archive = top ? top->dictionary() : Dictionary();
    const Value version = archive.get(kVersionKey);
    // The version check only applies to a top-level dictionary. A dictionary whose version is not
    // the integer 101 is logged at info level and skipped, leaving the store empty.
    if (top && top->kind() == Value::Kind::kDictionary
        && (version.kind() != Value::Kind::kInteger || version.integerValue() != kVersion)) {
        Log()->write(KorrinLog::kLevelInfo, this,
            "Incompatible persistence data with version %d found for id[%s] from storage %s, "
            "expect version %d, skip it",
            static_cast<int>(version.integerValue()), m_identifier.c_str(), storageName().c_str(),
            kVersion);
        return;
    }
    // The default reason covers bytes that are not an archive or whose top level is not a
    // dictionary; contentOf replaces it when decryption fails.
    std::string reason = "the file is not a store archive";
    std::optional<ArchivedContent> content;
    if (top && top->kind() == Value::Kind::kDictionary)
        content = contentOf(archive, reason);
    if (!content) {
        Log()->write(KorrinLog::kLevelError, this, "Cannot read persistence data for error %s",
            reason.c_str());
        Log()->write(KorrinLog::kLevelError, this,
            "Fail to load persistence file for id[%s] in storage %s, invalid content",
            m_identifier.c_str(), storageName().c_str());
        return;
    }
    m_content = std::move(*content);
    Log()->write(KorrinLog::kLevelDebug, this,
        "Persistence file for id[%s] restored from storage %s", m_identifier.c_str(),
        storageName().c_str());
}

void KorrinPersistenceImpl::clean()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Only the in-memory content and the stored copy are removed; m_changed and any pending timer
    // are left as they are.
    m_content.clear();
    if (m_storage == kKorrinPersistenceStorageKeychain) {
        KorrinKeychainWrapper::cleanWithIdentifier(m_identifier, m_keychainAccessGroup);
        return;
    }
    const std::string path = getPersistencePath(m_identifier, m_storage);
    // A missing file is not an error; only a failed removal of an existing file is logged.
    if (FileManager::fileExistsAtPath(path) && !FileManager::removeItem(path))
        Log()->write(KorrinLog::kLevelError, this,
            "Fail to clean persistence file for id[%s] in storage %s", m_identifier.c_str(),
            storageName().c_str());
}
