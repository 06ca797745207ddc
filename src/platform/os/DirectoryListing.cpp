/*
 * Wraps one DIR stream. Open keeps the handle and the path, Next advances readdir and records the
 * entry's name and kind, and Close releases the stream. The path is kept so that entries whose
 * type the listing omits can be looked up with lstat.
 */
#include "platform/os/DirectoryListing.h"

#include "platform/os/FileStatus.h"

#include <cerrno>
#include <dirent.h>

namespace Platform::Os {

DirectoryListing::~DirectoryListing()
{
    Close();
}

int DirectoryListing::Open(const char* path)
{
    // Any earlier stream is closed first, so one object can list several folders in turn.
    Close();
    DIR* handle = ::opendir(path);
    if (handle == nullptr) {
        return -errno;
    }
    mpHandle = handle;
    mPath = path;
    return 0;
}

bool DirectoryListing::Next()
{
    // Cleared first so that Name() is null after the end or when nothing is open.
    mpName = nullptr;
    if (mpHandle == nullptr) {
        return false;
    }
    const dirent* entry = ::readdir(static_cast<DIR*>(mpHandle));
    if (entry == nullptr) {
        return false;
    }
    mpName = entry->d_name;
    mbDirectory = EntryIsDirectory(entry);
    return true;
}

bool DirectoryListing::EntryIsDirectory(const void* opaque) const
{
    const dirent* entry = static_cast<const dirent*>(opaque);
    if (entry->d_type != DT_UNKNOWN) {
        return entry->d_type == DT_DIR;
    }
    // Some file systems leave the type out of the listing: ask for it.
    std::string full = mPath;
    // A separator is added only when missing, so "/a" and "/a/" with entry "e" both give "/a/e".
    if (full.empty() || full.back() != '/') {
        full += '/';
    }
    full += entry->d_name;
    FileStatus status;
    // QueryLink does not follow a final link, so a link to a folder counts as not a directory, as
    // DT_LNK does.
    return FileStatus::QueryLink(full.c_str(), status) == 0
        && status.mType == FileStatus::kTypeDirectory;
}

void DirectoryListing::Close()
{
    if (mpHandle != nullptr) {
        ::closedir(static_cast<DIR*>(mpHandle));
        mpHandle = nullptr;
    }
    mpName = nullptr;
}

} // namespace Platform::Os
