#pragma once
// A persistence: a small store of values by text key, kept as one file (in
// the documents, caches or temporary folder of the SDK) or one keychain item
// per store, written half a second after the last change on the main run
// loop, or at once by synchronize. Values are archived one by one as they
// are set. Any thread; each store has its own lock.

#include "sdk/foundation/Dictionary.h"

#include <map>
#include <string>
#include <vector>

enum KorrinPersistenceStorage : int {
    kKorrinPersistenceStorageDocument = 0,
    kKorrinPersistenceStorageCache = 1,
    kKorrinPersistenceStorageTemp = 2,
    kKorrinPersistenceStorageKeychain = 3,
};

enum KorrinPersistenceMergePolicy : int {
    // This store's content becomes a copy of the other's.
    kKorrinPersistenceMergeReplace = 0,
    // All the other's entries are added; the other's value wins.
    kKorrinPersistenceMergeOverwrite = 1,
    // Only the other's keys this store lacks are added.
    kKorrinPersistenceMergeKeep = 2,
};

class KorrinPersistence {
public:
    using ArchivedContent = std::map<std::string, Korrin::Foundation::Bytes>;

    virtual ~KorrinPersistence() = default;

    // A null value removes the key.
    virtual void setValue(const Korrin::Foundation::Value& value, const std::string& key) = 0;
    // The null value when the key is not there.
    virtual Korrin::Foundation::Value getValue(const std::string& key) = 0;
    // The value when it is a text, else the null value.
    virtual Korrin::Foundation::Value getStringValue(const std::string& key) = 0;
    // value, key, value, key, ... up to the first null value.
    virtual void addEntries(const std::vector<Korrin::Foundation::Value>& list) = 0;
    virtual void addEntriesFromDictionary(const Korrin::Foundation::Dictionary& entries) = 0;
    // Does not mark this store changed.
    virtual void merge(KorrinPersistence& other, int policy) = 0;
    // Empties the store and removes its file or keychain item.
    virtual void clean() = 0;
    // Writes the store now when it changed.
    virtual void synchronize() = 0;
    // Reads the store from its file or item.
    virtual void restore() = 0;

    virtual const std::string& identifier() const = 0;
    virtual int storage() const = 0;
    virtual int remote() const = 0;
    virtual bool encryption() = 0;
    virtual bool backUp() = 0;
    virtual void setEncryption(bool encryption) = 0;
    virtual void setBackUp(bool backUp) = 0;
    // A copy of the archived values.
    virtual ArchivedContent archivedContent() = 0;

    // The file of a file store (the "persistence" folder is made when
    // missing); empty for a keychain store, an empty identifier or a folder
    // that cannot be made.
    static std::string getPersistencePath(const std::string& identifier, int storage);
    // Whether the keychain item (storage 3) or the file exists.
    static bool existsWithIdentifier(
        const std::string& identifier, int storage, const std::string& accessGroup);
};
