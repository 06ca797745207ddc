/*
 * Keeps the excluded paths in one process-wide set guarded by one mutex, both made on first use.
 */
#include "platform/os/BackupExclusion.h"

#include "platform/os/FileStatus.h"

#include <cerrno>
#include <mutex>
#include <set>
#include <string>

namespace Platform::Os {

namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::set<std::string>& Excluded()
{
    static std::set<std::string> paths;
    return paths;
}

} // namespace

int BackupExclusion::SetExcluded(const char* path, bool excluded)
{
    FileStatus status;
    // Only a path that exists can be marked. Unmarking a path whose file is gone also gives
    // -ENOENT.
    if (path == nullptr || FileStatus::Query(path, status) != 0)
        return -ENOENT;
    std::lock_guard<std::mutex> guard(Lock());
    // Paths are compared as exact strings, so "a/b" and "./a/b" are separate entries.
    if (excluded)
        Excluded().insert(path);
    else
        Excluded().erase(path);
    return 0;
}

bool BackupExclusion::IsExcluded(const char* path)
{
    std::lock_guard<std::mutex> guard(Lock());
    return path != nullptr && Excluded().count(path) != 0;
}

void BackupExclusion::Clear()
{
    std::lock_guard<std::mutex> guard(Lock());
    Excluded().clear();
}

} // namespace Platform::Os
