#pragma once
// Directory search: EntryFindFirst opens a directory and finds the first
// entry whose name matches a pattern (FnMatch, flags 0), EntryFindNext the
// following ones, EntryFindFinish ends the search. "." and ".." are never
// reported; a directory's name ends with '/'. Names that do not survive the
// trip to 16-bit text and back (malformed UTF-8, characters beyond 16 bits)
// are skipped: reported, they would name another file.

#include <cstdint>

namespace Platform::Os {
class DirectoryListing;
}

namespace Qorv::IO {

constexpr unsigned kEntryFindTextLength = 1024;

struct EntryFindData {
    // Set by the caller: also read the times and size of each entry.
    bool mbReadDetails;
    char16_t mName[kEntryFindTextLength];
    bool mbDirectory;
    // Allocated by the search; freed by EntryFindFinish.
    bool mbOwnedBySearch;
    uint32_t mnChangeTime; // seconds; 0 without details
    uint32_t mnModificationTime; // seconds; 0 without details
    uint64_t mnSize; // bytes; 0 without details
    char16_t mDirectory[kEntryFindTextLength]; // with a trailing '/'
    char16_t mFilter[kEntryFindTextLength]; // "*" when none was given
    Platform::Os::DirectoryListing* mpHandle;
};

// Starts a search of `directory` in `data` (or, when null, in a record the
// search allocates, zero-filled with details on). Null when the directory is
// empty or too long for the record, the filter is empty, the directory
// cannot be opened, or nothing matches (the search is then already ended).
EntryFindData* EntryFindFirst(
    const char16_t* directory, const char16_t* filter, EntryFindData* data);
// The next matching entry, or null at the end (the search stays open until
// EntryFindFinish).
EntryFindData* EntryFindNext(EntryFindData* data);
// Closes the directory and frees a record that the search allocated.
void EntryFindFinish(EntryFindData* data);

} // namespace Qorv::IO
