#pragma once
// Lists a directory, or a whole tree, into a list of entries filtered by a
// name pattern. One object per listing; one thread at a time.

#include "files/io/IOStlAllocator.h"
#include "files/io/PathString.h"

#include <cstdint>
#include <list>

namespace Qorv::IO {

class DirectoryIterator {
public:
    enum EntryType { kTypeDirectory = 1, kTypeFile = 2 };
    // Flags of Read and ReadRecursive.
    enum {
        kFlagDirectories = 1,
        kFlagFiles = 2,
        kFlagCurrentDirectory = 4, // Read adds "./" at the front
        kFlagParentDirectory = 8 // Read adds "../" at the front
    };

    struct Entry {
        int mType = kTypeFile;
        Path::PathStringW mName; // directories end with '/'
        uint32_t mnChangeTime = 0; // seconds
        uint32_t mnModificationTime = 0; // seconds
        uint64_t mnSize = 0;
    };
    using EntryList = std::list<Entry, IOStlAllocator<Entry>>;

    // Appends the entries of `directory` that match `filter` (FnMatch, case
    // sensitive; null: all), at most `maxCount`, in the host's order; then
    // "../" and "./" at the front as the flags ask. Names are bare entry
    // names. Returns the number added.
    uint32_t Read(const char16_t* directory, EntryList& entries, const char16_t* filter, int flags,
        uint32_t maxCount, bool readDetails);

    // Lists the tree under `directory`: its files (kFlagFiles; those of the
    // base directory only with includeBaseDirectory) matched case-sensitively
    // by `filter`, and its subdirectories (kFlagDirectories) matched without
    // case, each directory's entry before its contents. Names are full paths
    // or, without fullPaths, relative to the base. Times and sizes are read
    // for files only. Returns the running total of entries added.
    uint32_t ReadRecursive(const char16_t* directory, EntryList& entries, const char16_t* filter,
        int flags, bool includeBaseDirectory, bool fullPaths, uint32_t maxCount, bool readDetails);

private:
    void ReadFiles(const char16_t* directory, EntryList& entries, const char16_t* filter,
        bool fullPaths, uint32_t maxCount, bool readDetails);
    void ReadSubdirectories(const char16_t* directory, EntryList& entries, const char16_t* filter,
        int flags, bool fullPaths, uint32_t maxCount, bool readDetails);
    Path::PathStringW Presented(const Path::PathStringW& path, bool fullPaths) const;

    uint32_t mnEntryCount = 0;
    int mnDepth = 0;
    const char16_t* mpBaseDirectory = nullptr;
    uint32_t mnBaseDirectoryLength = 0;
};

} // namespace Qorv::IO
