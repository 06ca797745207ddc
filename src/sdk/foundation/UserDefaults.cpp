/*
 * Caches one dictionary of defaults, loaded from a file in the data directory and guarded by one
 * mutex. Every read or write first calls load, which rereads only when nothing was loaded yet or
 * the path has changed. setObject updates the cache and then rewrites the whole archive through
 * FileManager::writeAtomically.
 */
#include "sdk/foundation/UserDefaults.h"

#include "core/trace/TracePoint.h"
#include "platform/os/StoragePaths.h"
#include "sdk/foundation/Archiver.h"
#include "sdk/foundation/FileManager.h"

namespace Korrin::Foundation {

UserDefaults& UserDefaults::standardUserDefaults()
{
    static UserDefaults defaults;
    return defaults;
}

std::string UserDefaults::path()
{
    const std::string directory = Platform::Os::StoragePaths::DataDirectory();
    // An unknown data directory gives an empty path, for which save logs instead of writing.
    return directory.empty() ? directory : directory + "/" + kFileName;
}

// Under the lock.
void UserDefaults::load()
{
    const std::string file = path();
    if (m_loaded && file == m_loadedPath)
        return;
    // Marked loaded before reading, so a missing or damaged file is not retried on every call.
    // Clearing first keeps the values of an earlier path out of the new one.
    m_loaded = true;
    m_loadedPath = file;
    m_values.clear();
    const std::optional<Bytes> bytes = FileManager::contentsAtPath(file);
    if (!bytes)
        return;
    const std::optional<Value> value = Archiver::unarchive(*bytes);
    if (!value || value->kind() != Value::Kind::kDictionary) {
        QORV_TRACE_ERROR("Sdk", "user defaults %s are damaged; starting empty", file.c_str());
        return;
    }
    m_values = value->dictionary();
}

// Under the lock.
void UserDefaults::save()
{
    const std::optional<Bytes> bytes = Archiver::archive(Value(m_values));
    // m_loadedPath is the path at the last load, so the write goes where the values were read
    // from.
    if (!bytes || m_loadedPath.empty() || !FileManager::writeAtomically(m_loadedPath, *bytes))
        QORV_TRACE_ERROR("Sdk", "user defaults not written to %s", m_loadedPath.c_str());
}

Value UserDefaults::objectForKey(const std::string& key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    load();
    return m_values.get(key);
}

std::string UserDefaults::stringForKey(const std::string& key)
{
    return objectForKey(key).text();
}

bool UserDefaults::setObject(const Value& value, const std::string& key)
{
    // Checked before locking, so a value that cannot be archived changes nothing.
    if (!Archiver::isArchivable(value))
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    load();
    if (value.isNull()) {
        // Removing a key that is not set writes nothing.
        if (!m_values.contains(key))
            return true;
        m_values.remove(key);
    } else {
        m_values.set(key, value);
    }
    // A failed save is only logged, and the call still returns true.
    save();
    return true;
}

} // namespace Korrin::Foundation
