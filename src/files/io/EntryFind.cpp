/*
 * Implements a directory search over the host's directory listing, keeping all state in an
 * EntryFindData record. EntryFindFirst checks the directory and filter and stores them in 16-bit
 * form, converts them to UTF-8, opens the listing and moves it to the first match. Only then does
 * it take the caller's record or allocate one, so no record is claimed for a search that finds
 * nothing. The open listing stays in mpHandle; EntryFindNext advances it and refills the record,
 * and EntryFindFinish deletes it and frees a record the search allocated.
 */
#include "files/io/EntryFind.h"

#include "core/stdc/StringConversion.h"
#include "core/stdc/StringFunctions.h"
#include "files/io/FnMatch.h"
#include "files/io/IOAllocator.h"
#include "platform/os/DirectoryListing.h"
#include "platform/os/FileStatus.h"

#include <cstring>
#include <new>

namespace Qorv::IO {

using Platform::Os::DirectoryListing;
using StdC::Strlcpy;
using StdC::Strlen;

namespace {

constexpr const char* kRecordName = "QorvIO/QorvFileDirectory/EntryFindData";
// UTF-8 takes at most three bytes per 16-bit unit.
constexpr size_t kUtf8Capacity = 3 * kEntryFindTextLength;
constexpr size_t kWholeText = ~size_t(0); // convert up to the NUL

// Zero-fills the memory before construction so every byte starts at zero, and marks the record as
// the search's own so that EntryFindFinish frees it.
EntryFindData* AllocateRecord()
{
    void* memory = GetAllocator()->Alloc(sizeof(EntryFindData), kRecordName, 0);
    if (memory == nullptr) {
        return nullptr;
    }
    std::memset(memory, 0, sizeof(EntryFindData));
    auto* record = ::new (memory) EntryFindData();
    record->mbOwnedBySearch = true;
    record->mbReadDetails = true;
    return record;
}

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Whether the name survives the trip to 16-bit text and back unchanged
// (not so for malformed UTF-8 or characters beyond 16 bits).
bool Representable(const char* name)
{
    char16_t wide[kEntryFindTextLength];
    char back[kUtf8Capacity];
    // A negative length means the conversion failed; a length of 1024 units or more means the name
    // was cut.
    const int length = Strlcpy(wide, name, kEntryFindTextLength, kWholeText);
    if (length < 0 || length >= int(kEntryFindTextLength)) {
        return false;
    }
    Strlcpy(back, wide, sizeof(back), kWholeText);
    return std::strcmp(back, name) == 0;
}

// Moves the listing to the next entry that the filter takes; an empty filter
// takes everything or nothing as asked.
bool NextMatch(DirectoryListing& listing, const char* filter8, bool emptyTakesAll)
{
    while (listing.Next()) {
        const char* name = listing.Name();
        if (IsDotEntry(name) || !Representable(name)) {
            continue;
        }
        // EntryFindFirst passes emptyTakesAll false and EntryFindNext passes true, so an empty
        // converted filter finds nothing at the start but takes everything afterwards.
        if (filter8[0] == 0 ? emptyTakesAll : FnMatch(filter8, name, 0) != 0) {
            return true;
        }
    }
    return false;
}

uint32_t Seconds(int64_t value)
{
    // Negative times become 0; larger values keep only their low 32 bits.
    return value < 0 ? 0 : static_cast<uint32_t>(value);
}

void ReadDetails(EntryFindData& record, const char* name)
{
    // The directory is converted into at most 3072 bytes and ends with '/', so appending the
    // entry's UTF-8 name gives its path; the buffer holds twice that much.
    char path[2 * kUtf8Capacity];
    const int length = Strlcpy(path, record.mDirectory, kUtf8Capacity, kWholeText);
    Strlcpy(path + length, name, sizeof(path) - static_cast<size_t>(length));
    Platform::Os::FileStatus status;
    // When the status query fails, the fields keep the zeros that FillEntry set.
    if (Platform::Os::FileStatus::Query(path, status) == 0) {
        record.mnChangeTime = Seconds(status.mChangeTime);
        record.mnModificationTime = Seconds(status.mModificationTime);
        record.mnSize = status.mSize;
    }
}

void FillEntry(EntryFindData& record, const DirectoryListing& listing)
{
    const int length = Strlcpy(record.mName, listing.Name(), kEntryFindTextLength, kWholeText);
    record.mbDirectory = listing.IsDirectory();
    // The slash goes in only while it and the terminator both fit. A 1022-unit name becomes 1023
    // units plus terminator; a 1023-unit name stays without a slash.
    if (record.mbDirectory && length + 1 < int(kEntryFindTextLength)) {
        record.mName[length] = '/';
        record.mName[length + 1] = 0;
    }
    // These are reset for each entry, so an entry without details never shows the previous entry's
    // values.
    record.mnChangeTime = 0;
    record.mnModificationTime = 0;
    record.mnSize = 0;
    if (record.mbReadDetails) {
        ReadDetails(record, listing.Name());
    }
}

// Stores the directory with a trailing '/' and the filter; false when
// either does not fit.
bool StoreSearch(EntryFindData& record, const char16_t* directory, const char16_t* filter)
{
    const size_t length = Strlen(directory);
    // This reads the last unit, so the directory must be non-empty, which EntryFindFirst checks.
    // Room is kept for the terminator: "abc" needs 4 units plus the terminator.
    const bool slash = directory[length - 1] != '/';
    if (length + (slash ? 1 : 0) >= kEntryFindTextLength
        || Strlen(filter) >= kEntryFindTextLength) {
        return false;
    }
    Strlcpy(record.mDirectory, directory, kEntryFindTextLength);
    if (slash) {
        record.mDirectory[length] = '/';
        record.mDirectory[length + 1] = 0;
    }
    Strlcpy(record.mFilter, filter, kEntryFindTextLength);
    return true;
}

} // namespace

EntryFindData* EntryFindFirst(
    const char16_t* directory, const char16_t* filter, EntryFindData* data)
{
    if (directory == nullptr || directory[0] == 0 || (filter != nullptr && filter[0] == 0)) {
        return nullptr;
    }
    // A local probe holds the checked strings, so a failed start leaves the caller's record
    // untouched.
    EntryFindData probe {};
    if (!StoreSearch(probe, directory, filter != nullptr ? filter : u"*")) {
        return nullptr;
    }
    char directory8[kUtf8Capacity];
    char filter8[kUtf8Capacity];
    Strlcpy(directory8, probe.mDirectory, sizeof(directory8), kWholeText);
    Strlcpy(filter8, probe.mFilter, sizeof(filter8), kWholeText);
    auto* listing = new (std::nothrow) DirectoryListing();
    if (listing == nullptr || listing->Open(directory8) != 0
        || !NextMatch(*listing, filter8, false)) {
        delete listing;
        return nullptr;
    }
    EntryFindData* record = data != nullptr ? data : AllocateRecord();
    if (record == nullptr) {
        delete listing;
        return nullptr;
    }
    record->mbOwnedBySearch = data == nullptr;
    std::memcpy(record->mDirectory, probe.mDirectory, sizeof(probe.mDirectory));
    std::memcpy(record->mFilter, probe.mFilter, sizeof(probe.mFilter));
    record->mpHandle = listing;
    FillEntry(*record, *listing);
    return record;
}

EntryFindData* EntryFindNext(EntryFindData* data)
{
    if (data == nullptr || data->mpHandle == nullptr) {
        return nullptr;
    }
    // Only the 16-bit filter is stored, so it is converted again on each call.
    char filter8[kUtf8Capacity];
    Strlcpy(filter8, data->mFilter, sizeof(filter8), kWholeText);
    if (!NextMatch(*data->mpHandle, filter8, true)) {
        return nullptr;
    }
    FillEntry(*data, *data->mpHandle);
    return data;
}

void EntryFindFinish(EntryFindData* data)
{
    if (data == nullptr) {
        return;
    }
    // The handle is cleared so that a later EntryFindNext on a caller-owned record returns null.
    delete data->mpHandle;
    data->mpHandle = nullptr;
    if (data->mbOwnedBySearch) {
        data->~EntryFindData();
        GetAllocator()->Free(data, sizeof(EntryFindData));
    }
}

} // namespace Qorv::IO
