/*
 * Wraps the platform's file, status and directory calls as static helpers that answer bool or
 * optional. Reads load whole files in chunks up to a size limit. Writes go through a
 * file-replacement routine. Creating a folder walks the path prefix by prefix, and removal
 * recurses through contentsOfDirectory.
 */
#include "sdk/foundation/FileManager.h"

#include "files/ini/FileReplacement.h"
#include "platform/os/DirectoryListing.h"
#include "platform/os/FileStatus.h"
#include "platform/os/PosixFile.h"

#include <cerrno>
#include <cstdint>

namespace Korrin::Foundation {

namespace {

using Platform::Os::FileStatus;
using Platform::Os::PosixFile;

// True only when the status query succeeds and the type matches, so a missing path answers false.
bool HasType(const std::string& path, uint32_t type)
{
    FileStatus status;
    return FileStatus::Query(path.c_str(), status) == 0 && status.mType == type;
}

} // namespace

bool FileManager::fileExistsAtPath(const std::string& path)
{
    FileStatus status;
    // An empty path answers false without any query.
    return !path.empty() && FileStatus::Query(path.c_str(), status) == 0;
}

bool FileManager::directoryExistsAtPath(const std::string& path)
{
    return HasType(path, FileStatus::kTypeDirectory);
}

std::optional<Bytes> FileManager::contentsAtPath(const std::string& path)
{
    const int descriptor = PosixFile::Open(path.c_str(), PosixFile::kRead, 0);
    if (descriptor < 0)
        return std::nullopt;
    Bytes bytes;
    uint8_t chunk[8192];
    int64_t count = 0;
    // The size is checked before each read, so a large file stops at most one chunk past
    // kLargestFile instead of loading whole.
    while (bytes.size() <= kLargestFile
        && (count = PosixFile::Read(descriptor, chunk, sizeof(chunk))) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    PosixFile::Close(descriptor);
    // The descriptor is closed first; then a read error (a negative count) or an oversized file
    // both give nothing.
    if (count < 0 || bytes.size() > kLargestFile)
        return std::nullopt;
    return bytes;
}

bool FileManager::writeAtomically(const std::string& path, const Bytes& bytes)
{
    // Contents larger than UINT32_MAX are refused because the replacement call takes a 32-bit
    // length.
    return bytes.size() <= UINT32_MAX
        && Qorv::IO::ReplaceFileContents(
            path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool FileManager::createDirectory(const std::string& path, bool intermediates, int* error)
{
    // An empty path reports -ENOENT.
    int result = path.empty() ? -ENOENT : 0;
    if (result == 0 && intermediates) {
        // The search starts at index 1 so a leading '/' makes no empty prefix. For "/a/b/c" this
        // makes "/a" and "/a/b", and the final folder is made below. The results of these calls
        // are ignored, so a parent that already exists is fine.
        for (size_t slash = path.find('/', 1); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            PosixFile::MakeDirectory(path.substr(0, slash).c_str(), 0700);
    }
    if (result == 0)
        result = PosixFile::MakeDirectory(path.c_str(), 0700);
    // An existing folder counts as success, but a file of the same name keeps -EEXIST.
    if (result == -EEXIST && directoryExistsAtPath(path))
        result = 0;
    if (error != nullptr)
        *error = result;
    return result == 0;
}

std::vector<std::string> FileManager::contentsOfDirectory(const std::string& path)
{
    std::vector<std::string> names;
    Platform::Os::DirectoryListing listing;
    if (listing.Open(path.c_str()) != 0)
        return names;
    while (listing.Next()) {
        const std::string name = listing.Name();
        if (name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

bool FileManager::removeItem(const std::string& path)
{
    FileStatus status;
    // When nothing is at the path the answer is true, because nothing is left there; an empty path
    // answers false.
    if (path.empty() || FileStatus::QueryLink(path.c_str(), status) != 0)
        return !path.empty();
    if (status.mType != FileStatus::kTypeDirectory)
        return PosixFile::Remove(path.c_str()) == 0;
    for (const std::string& name : contentsOfDirectory(path))
        removeItem(path + "/" + name);
    return PosixFile::RemoveDirectory(path.c_str()) == 0;
}

} // namespace Korrin::Foundation
