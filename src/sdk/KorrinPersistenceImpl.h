#pragma once
// One persistence store. Its file (or keychain item) is an archive of a
// dictionary: "version" (101), "ecryption" and "backUp" (booleans) and
// either "content" (a dictionary of archived values by key) or, when
// encrypted, "*content" (the encryptor's frame of the archived content
// dictionary). A file of another version, or whose content does not read in
// full, leaves the store empty; the next save writes version 101 over it.

#include "sdk/KorrinLogSource.h"
#include "sdk/KorrinPersistence.h"

#include <memory>
#include <mutex>
#include <optional>

class KorrinEncryptor;
namespace Korrin::Foundation {
class Timer;
}

class KorrinPersistenceImpl final : public KorrinPersistence,
                                    public KorrinLogSource,
                                    public std::enable_shared_from_this<KorrinPersistenceImpl> {
public:
    static constexpr int kVersion = 101;
    // Seconds from the last change to the write.
    static constexpr double kSaveDelay = 0.5;

    // An empty, unchanged store.
    static std::shared_ptr<KorrinPersistenceImpl> create(const std::string& identifier, int storage,
        std::shared_ptr<KorrinEncryptor> encryptor, const std::string& accessGroup);
    // A copy of `other` (content, storage, encryptor and flags, not the
    // access group) under a new identifier, marked changed.
    static std::shared_ptr<KorrinPersistenceImpl> createCopy(
        KorrinPersistenceImpl& other, const std::string& identifier);
    ~KorrinPersistenceImpl() override;

    void setValue(const Korrin::Foundation::Value& value, const std::string& key) override;
    Korrin::Foundation::Value getValue(const std::string& key) override;
    Korrin::Foundation::Value getStringValue(const std::string& key) override;
    void addEntries(const std::vector<Korrin::Foundation::Value>& list) override;
    void addEntriesFromDictionary(const Korrin::Foundation::Dictionary& entries) override;
    void merge(KorrinPersistence& other, int policy) override;
    void clean() override;
    void synchronize() override;
    void restore() override;
    // The reading half of restore: the content from a file's or item's bytes
    // (nothing: no file), with the same checks and messages.
    void restoreFrom(const std::optional<Korrin::Foundation::Bytes>& bytes);

    const std::string& identifier() const override { return m_identifier; }
    int storage() const override { return m_storage; }
    int remote() const override { return m_remote; }
    bool encryption() override;
    bool backUp() override;
    void setEncryption(bool encryption) override;
    void setBackUp(bool backUp) override;
    ArchivedContent archivedContent() override;
    bool changed();

    std::string getLogSourceTitle() const override { return "Persistence"; }

private:
    KorrinPersistenceImpl(std::string identifier, int storage,
        std::shared_ptr<KorrinEncryptor> encryptor, std::string accessGroup);
    std::string storageName() const;
    // Under the lock: archives and keeps the value; true when the bytes changed.
    bool store(const Korrin::Foundation::Value& value, const std::string& key);
    void markChanged();
    void stopTimer();
    void save();
    std::optional<Korrin::Foundation::Bytes> archive();
    bool write(const Korrin::Foundation::Bytes& bytes);
    std::optional<Korrin::Foundation::Bytes> read();
    // The content of a store's archive; nothing, with the reason, when it
    // does not read in full. Takes the flags from it.
    std::optional<ArchivedContent> contentOf(
        const Korrin::Foundation::Dictionary& archive, std::string& reason);

    std::recursive_mutex m_lock;
    ArchivedContent m_content;
    const std::string m_identifier;
    const int m_storage;
    int m_remote = 0;
    std::shared_ptr<KorrinEncryptor> m_encryptor;
    bool m_encryption = false;
    bool m_backUp = false;
    bool m_changed = false;
    std::shared_ptr<Korrin::Foundation::Timer> m_synchronizeTimer;
    const std::string m_keychainAccessGroup;
};
