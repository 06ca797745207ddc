#pragma once
// The application's user defaults: values by text key kept in one file of
// the data directory ("UserDefaults.dat", an archive of one dictionary),
// read on first use and written whole (temporary file and rename) on every
// change. When the data directory changes (tests) the file there is read
// anew. A damaged file is logged and read as empty. Thread-safe.

#include "sdk/foundation/Dictionary.h"

#include <mutex>
#include <string>

namespace Korrin::Foundation {

class UserDefaults {
public:
    static constexpr char kFileName[] = "UserDefaults.dat";

    static UserDefaults& standardUserDefaults();
    // The file's path; empty when the data directory is unknown.
    static std::string path();

    // The null value when the key is not set.
    Value objectForKey(const std::string& key);
    // The text under the key; empty when it is missing or not a text.
    std::string stringForKey(const std::string& key);
    // A null value removes the key. False (and nothing changed) for a value
    // that cannot be archived; a failed write is logged and keeps the value
    // in memory.
    bool setObject(const Value& value, const std::string& key);
    void removeObjectForKey(const std::string& key) { setObject(Value(), key); }

private:
    void load();
    void save();

    std::mutex m_lock;
    std::string m_loadedPath;
    bool m_loaded = false;
    Dictionary m_values;
};

} // namespace Korrin::Foundation
