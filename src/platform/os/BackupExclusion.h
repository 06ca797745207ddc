#pragma once
// The host's stand-in for the phone's "exclude from backup" attribute of a
// file. Linux has no device backup to leave files out of: the attribute is
// kept in memory by path, so callers run and tests can see what was asked.
// Thread-safe.

namespace Platform::Os {

class BackupExclusion {
public:
    // Marks `path` (UTF-8) as excluded from backups or not; returns 0, or
    // -ENOENT when no such file exists.
    static int SetExcluded(const char* path, bool excluded);
    static bool IsExcluded(const char* path);
    // Forgets every mark.
    static void Clear();
};

} // namespace Platform::Os
