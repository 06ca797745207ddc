/*
 * Builds entry lists on top of the EntryFind search. Read turns one directory's search records
 * into entries. ReadRecursive walks a tree depth first through ReadFiles and ReadSubdirectories,
 * and the latter calls back into it for each subdirectory. The recursion shares object state:
 * mnDepth marks the outermost call, which resets mnEntryCount and records the base directory's
 * length, and every level adds to mnEntryCount, so maxCount bounds the whole tree. Presented cuts
 * the base prefix from each path unless full paths are asked for.
 */
#include "files/io/DirectoryIterator.h"

#include "files/io/EntryFind.h"
#include "files/io/FnMatch.h"
#include "files/io/Path.h"

#include <iterator>

namespace Qorv::IO {

namespace {

constexpr uint32_t kMaxSubdirectories = 1048576;

// Search names of directories end with '/', so the dot names are compared in that form.
bool IsDotName(const char16_t* name)
{
    const Path::PathStringW text(name);
    return text == u"./" || text == u"../";
}

DirectoryIterator::Entry MakeEntry(int type, const char16_t* name)
{
    DirectoryIterator::Entry entry;
    entry.mType = type;
    entry.mName = name;
    return entry;
}

} // namespace

uint32_t DirectoryIterator::Read(const char16_t* directory, EntryList& entries,
    const char16_t* filter, int flags, uint32_t maxCount, bool readDetails)
{
    // The caller's record is handed to the search, so EntryFindFirst fills it rather than
    // allocating one, and each loop step reads it.
    EntryFindData record {};
    record.mbReadDetails = readDetails;
    if (EntryFindFirst(directory, filter, &record) == nullptr) {
        return 0;
    }
    uint32_t added = 0;
    for (EntryFindData* found = &record; found != nullptr && added < maxCount;
         found = EntryFindNext(&record)) {
        const int type = record.mbDirectory ? kTypeDirectory : kTypeFile;
        const int wanted = type == kTypeDirectory ? kFlagDirectories : kFlagFiles;
        // Skipped entries do not count toward maxCount.
        if (IsDotName(record.mName) || !(flags & wanted)) {
            continue;
        }
        entries.push_back(MakeEntry(type, record.mName));
        entries.back().mnChangeTime = record.mnChangeTime;
        entries.back().mnModificationTime = record.mnModificationTime;
        entries.back().mnSize = record.mnSize;
        ++added;
    }
    // The dot entries are added only while room remains; "./" goes in last so that it ends up
    // first.
    if (added < maxCount && (flags & kFlagParentDirectory)) {
        entries.push_front(MakeEntry(kTypeDirectory, u"../"));
        ++added;
    }
    if (added < maxCount && (flags & kFlagCurrentDirectory)) {
        entries.push_front(MakeEntry(kTypeDirectory, u"./"));
        ++added;
    }
    EntryFindFinish(&record);
    return added;
}

uint32_t DirectoryIterator::ReadRecursive(const char16_t* directory, EntryList& entries,
    const char16_t* filter, int flags, bool includeBaseDirectory, bool fullPaths, uint32_t maxCount,
    bool readDetails)
{
    if (directory == nullptr) {
        return mnEntryCount;
    }
    // Only the outermost call sets up the shared state. Example: base "a/b" has length 3 and no
    // trailing '/', so the length becomes 4 and "a/b/x" is presented as "x".
    if (++mnDepth == 1) {
        const auto length = static_cast<uint32_t>(Path::PathStringW::Length(directory));
        mnEntryCount = 0;
        mpBaseDirectory = directory;
        mnBaseDirectoryLength = length + (length != 0 && directory[length - 1] == '/' ? 0 : 1);
    }
    // Files are read before subdirectories, and the base directory's own files are read only with
    // includeBaseDirectory. The count check keeps maxCount - mnEntryCount in ReadFiles from
    // wrapping.
    if ((flags & kFlagFiles) && (mnDepth != 1 || includeBaseDirectory) && mnEntryCount < maxCount) {
        ReadFiles(directory, entries, filter, fullPaths, maxCount, readDetails);
    }
    if (mnEntryCount < maxCount) {
        ReadSubdirectories(directory, entries, filter, flags, fullPaths, maxCount, readDetails);
    }
    --mnDepth;
    return mnEntryCount;
}

void DirectoryIterator::ReadFiles(const char16_t* directory, EntryList& entries,
    const char16_t* filter, bool fullPaths, uint32_t maxCount, bool readDetails)
{
    // Remembers the last old entry so only the entries Read appends are rewritten. With flags
    // limited to kFlagFiles, Read adds nothing at the front.
    const auto last = entries.empty() ? entries.end() : std::prev(entries.end());
    const uint32_t added
        = Read(directory, entries, filter, kFlagFiles, maxCount - mnEntryCount, readDetails);
    if (added == 0) {
        return;
    }
    for (auto it = last == entries.end() ? entries.begin() : std::next(last); it != entries.end();
         ++it) {
        Path::PathStringW path(directory);
        if (path.back() != '/') {
            path.push_back('/');
        }
        path.append(it->mName);
        it->mName = Presented(path, fullPaths);
    }
    mnEntryCount += added;
}

void DirectoryIterator::ReadSubdirectories(const char16_t* directory, EntryList& entries,
    const char16_t* filter, int flags, bool fullPaths, uint32_t maxCount, bool readDetails)
{
    // All subdirectories are listed unfiltered before any recursion, so the filter decides only
    // which directories are reported, never which are walked.
    EntryList subdirectories;
    Read(directory, subdirectories, nullptr, kFlagDirectories, kMaxSubdirectories, false);
    for (const Entry& subdirectory : subdirectories) {
        if (mnEntryCount >= maxCount) {
            break;
        }
        Path::PathStringW path(directory);
        Path::Append(path, subdirectory.mName.c_str());
        if ((flags & kFlagDirectories)
            && (filter == nullptr || FnMatch(filter, subdirectory.mName.c_str(), kMatchCaseFold))) {
            entries.push_back(MakeEntry(kTypeDirectory, Presented(path, fullPaths).c_str()));
            ++mnEntryCount;
        }
        // Recursion happens whether or not the directory itself was reported, and with
        // includeBaseDirectory set so that its files are listed.
        ReadRecursive(path.c_str(), entries, filter, flags, true, fullPaths, maxCount, readDetails);
    }
}

Path::PathStringW DirectoryIterator::Presented(const Path::PathStringW& path, bool fullPaths) const
{
    // A path shorter than the base prefix is returned whole.
    if (fullPaths || path.size() < mnBaseDirectoryLength) {
        return path;
    }
    return Path::PathStringW(
        path.c_str() + mnBaseDirectoryLength, path.size() - mnBaseDirectoryLength);
}

} // namespace Qorv::IO
