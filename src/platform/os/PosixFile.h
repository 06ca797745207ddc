#pragma once
// File-descriptor calls of the host. Every call returns a non-negative result
// on success and the negated error number on failure; interrupted calls are
// retried.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform::Os {

class PosixFile {
public:
    // Flags of Open; kRead|kWrite together open for reading and writing.
    static constexpr unsigned kRead = 1;
    static constexpr unsigned kWrite = 2;
    static constexpr unsigned kCreate = 4;
    static constexpr unsigned kExclusive = 8;
    static constexpr unsigned kTruncate = 16;

    // Origins of Seek.
    enum SeekOrigin { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };

    // Opens `path` (UTF-8) with the flags and permission bits; returns the descriptor.
    static int Open(const char* path, unsigned flags, unsigned permissions);
    // Creates a new, empty file (mode 0600) whose name is `pathTemplate` with
    // its last six characters, "XXXXXX", replaced to make it unique (the
    // chosen name is written back); returns the descriptor, open for writing.
    static int CreateUnique(std::string& pathTemplate);
    // Reads at most `size` bytes; returns the count (0 at the end of the file).
    static int64_t Read(int descriptor, void* buffer, size_t size);
    // Writes at most `size` bytes; returns the count written by this one call.
    static int64_t Write(int descriptor, const void* data, size_t size);
    // Moves the offset; returns the new offset from the start.
    static int64_t Seek(int descriptor, int64_t offset, SeekOrigin origin);
    // Truncates or extends the file to `size` bytes; returns 0.
    static int Truncate(int descriptor, int64_t size);
    // Forces written data to the device; returns 0.
    static int Sync(int descriptor);
    // Closes the descriptor; returns 0.
    static int Close(int descriptor);
    // Removes the directory entry of a file; returns 0.
    static int Remove(const char* path);
    // Renames `from` to `to`, replacing `to` atomically; returns 0.
    static int Rename(const char* from, const char* to);
    // Creates one directory (its parent must exist); returns 0.
    static int MakeDirectory(const char* path, unsigned permissions);
    // Removes an empty directory; returns 0.
    static int RemoveDirectory(const char* path);

    // The calls a fault hook sees.
    enum Call {
        kCallOpen,
        kCallRead,
        kCallWrite,
        kCallSeek,
        kCallTruncate,
        kCallSync,
        kCallClose,
        kCallRemove,
        kCallRename,
        kCallMakeDirectory,
        kCallRemoveDirectory
    };
    // Asked before every call; a negative answer (a negated error number) is
    // returned instead of the call's result (a closed descriptor is released
    // all the same). Lets tests fail, or stop the process at, any step of a
    // file operation. Null removes the hook.
    using FaultHook = int (*)(Call call, void* context);
    static void SetFaultHook(FaultHook hook, void* context);
};

} // namespace Platform::Os
