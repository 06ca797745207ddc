#pragma once
// The application's preferences as key/value records in one binary file,
// "PrefCurApp.bin" in the application-data directory. The file is a plain
// sequence of records in ascending key order, integers 32-bit little-endian:
//   record length (K + V + 16), type (0 data, 1 text), K, key bytes, V, value.
// It is read once (retried while missing; a temporary file left by an
// interrupted rewrite is removed then) and rewritten whole on every
// synchronize through one durable replacement (temporary file, sync, rename,
// folder sync), so a crash leaves the previous file or the new one. A damaged file keeps
// the records before the damage; the damage is logged and the original bytes
// are kept beside it (".damaged") before the first rewrite. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dCocoa {
class dData;
class dObject;
} // namespace dCocoa

class CPreferencesHolder {
public:
    static constexpr uint32_t kMaxKeyLength = 255;

    struct TPreferencesItem {
        std::vector<unsigned char> data; // empty: no data
        int32_t type = 0; // 0 binary data, 1 8-bit text, -1 removed
    };

    // The process's holder, created on first use; `shutdown` destroys it.
    static CPreferencesHolder& instance();
    static void shutdown();

    // Reads the file when it has not been read yet; true once it has been
    // read or written.
    bool ensureLoaded();

    // The item under `key`, or null.
    const TPreferencesItem* valueForKey(const std::string& key) const;
    // A new object for the item (count 1): dData for type 0, dString for
    // type 1, null otherwise.
    static dCocoa::dObject* plistValueForItem(const TPreferencesItem& item);
    // Stores a copy of `value` (null: a removed entry) under `key` with
    // `type`. False (nothing changed) for a key of 0 or more than 255 bytes,
    // which the file could not carry, or a type other than 0 and 1.
    bool setValueForKey(const std::string& key, const dCocoa::dData* value, int32_t type);

    // Reads "<data dir>/<name or PrefCurApp>.bin"; 1 when the file was opened.
    int readFile(const char* name);
    // Writes every live entry; 1 on success, 0 (memory and file unchanged)
    // when the file could not be written or an existing file was unreadable.
    int swapFile();

    // The file's content for the current entries.
    std::vector<unsigned char> serialize() const;
    // Adds the records of `bytes`; returns the offset of the first damaged
    // record, or bytes.size() when the whole buffer was read.
    size_t parse(const std::vector<unsigned char>& bytes);

    const std::string& path() const { return m_Path; }

private:
    CPreferencesHolder() = default;

    std::map<std::string, TPreferencesItem> m_Entries;
    std::string m_Path;
    bool m_bLoaded = false;
    bool m_bUnreadable = false; // the file exists but could not be read
    std::vector<unsigned char> m_DamagedFile; // kept until written aside
};
