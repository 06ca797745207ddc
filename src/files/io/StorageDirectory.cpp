/*
 * Fills paths and StorageInfos entries from Platform::Os::StoragePaths, the file-existence checks
 * and a write test. The documents and caches directories come through GetStorageDirectory.
 * GetAllStorageList turns them into entries through AppendLocation and then adds the custom roots
 * through AppendMountedStorageList. A custom root's dedicated directory is the root followed by
 * sDedicatedDirectoryName, and the writability test creates and deletes a file inside the root.
 */
#include "files/io/StorageDirectory.h"

#include "core/trace/TracePoint.h"
#include "files/io/Directory.h"
#include "files/io/File.h"
#include "files/io/FileStream.h"
#include "files/io/Path.h"
#include "platform/os/StoragePaths.h"

namespace Qorv::IO {

using Platform::Os::StoragePaths;

// Zero-initialized, so until it is set GetDedicatedDirectory returns the root unchanged.
char StorageDirectory::sDedicatedDirectoryName[kMaxDedicatedNameLength + 1] = {};
const std::vector<Path::PathString8>* StorageDirectory::sCustomExternalStorageDirectories = nullptr;

// Only the documents and caches kinds map to a StoragePaths call. Any other kind, or an empty
// answer, traces an error and returns false without touching `path`.
bool GetStorageDirectory(SearchPathDirectory which, Path::PathString8& path)
{
    std::string directory;
    if (which == kSearchPathDocuments) {
        directory = StoragePaths::DocumentsDirectory();
    } else if (which == kSearchPathCaches) {
        directory = StoragePaths::CachesDirectory();
    }
    if (directory.empty()) {
        QORV_TRACE_ERROR("Files", "no storage directory of kind %d", static_cast<int>(which));
        return false;
    }
    path.assign(directory.c_str(), directory.size());
    // The trailing separator lets callers append a file name directly.
    Path::EnsureTrailingSeparator(path);
    return true;
}

// Returns true whatever StoragePaths reports.
bool StorageDirectory::GetAppBundledResourceDirectory(Path::PathString8& path)
{
    const std::string directory = StoragePaths::BundleDirectory();
    path.assign(directory.c_str(), directory.size());
    Path::EnsureTrailingSeparator(path);
    return true;
}

bool StorageDirectory::GetDocumentsDirectory(Path::PathString8& path)
{
    return GetStorageDirectory(kSearchPathDocuments, path);
}

bool StorageDirectory::AppendLocation(SearchPathDirectory which, StorageInfos::Type type,
    StorageInfos::Accessibility accessibility, std::vector<StorageInfos>& list)
{
    Path::PathString8 directory;
    if (!GetStorageDirectory(which, directory)) {
        return false;
    }
    StorageInfos info;
    info.mnType = type;
    info.mnAccessibility = accessibility;
    // The entry is marked writable without a write test, unlike the mounted roots. Presence and
    // free space are queried on the separated path.
    info.mnStatusA = info.mnStatusB = 1;
    info.mnWritable = 1;
    info.mnPresent = Directory::Exists(directory.c_str()) ? 1 : 0;
    info.mRootPath = directory;
    info.mnFreeSpace = GetDriveFreeSpace(directory.c_str());
    list.push_back(info);
    return true;
}

// Bits 2 and 4 are never looked at. An unknown caches directory returns false before the shared
// lookup, and the entries already appended stay in `list`.
bool StorageDirectory::GetAllStorageList(std::vector<StorageInfos>& list, unsigned types)
{
    list.clear();
    if ((types & StorageInfos::kTypeInternal)
        && !AppendLocation(kSearchPathCaches, StorageInfos::kTypeInternal,
            StorageInfos::kAccessibilityPrivate, list)) {
        return false;
    }
    // This host has no primary or secondary external storage.
    if ((types & StorageInfos::kTypeShared)
        && !AppendLocation(kSearchPathDocuments, StorageInfos::kTypeShared,
            StorageInfos::kAccessibilityShared, list)) {
        return false;
    }
    // The result is ignored, which cannot lose anything, because AppendMountedStorageList returns
    // true on every path.
    if (types & StorageInfos::kTypeCustomMounted) {
        AppendMountedStorageList(sCustomExternalStorageDirectories,
            StorageInfos::kTypeCustomMounted, StorageInfos::kAccessibilityMounted, list);
    }
    return true;
}

bool StorageDirectory::AppendMountedStorageList(const std::vector<Path::PathString8>* roots,
    StorageInfos::Type type, StorageInfos::Accessibility accessibility,
    std::vector<StorageInfos>& list)
{
    // A null vector appends nothing and still succeeds. Roots that are not directories are skipped
    // silently.
    if (roots == nullptr) {
        return true;
    }
    for (const Path::PathString8& root : *roots) {
        if (!Directory::Exists(root.c_str())) {
            continue;
        }
        StorageInfos info;
        info.mnType = type;
        info.mnAccessibility = accessibility;
        info.mnStatusA = info.mnStatusB = 1;
        info.mRootPath = root;
        Path::Normalize(info.mRootPath);
        Path::EnsureTrailingSeparator(info.mRootPath);
        // Built from the raw root rather than the normalized mRootPath, and normalized afterwards.
        info.mDedicatedPath = GetDedicatedDirectory(root);
        Path::Normalize(info.mDedicatedPath);
        Path::EnsureTrailingSeparator(info.mDedicatedPath);
        // The write test goes inside the root, hence the separated form.
        info.mnWritable = GetDirectoryWritability(info.mRootPath) ? 1 : 0;
        info.mnPresent = GetDirectoryPresence(info.mDedicatedPath) ? 1 : 0;
        // Free space is measured on the dedicated directory only when the root is writable and the
        // dedicated directory exists. Otherwise it is measured on the raw root.
        const bool dedicated = info.mnWritable == 1 && info.mnPresent == 1;
        info.mnFreeSpace
            = GetDriveFreeSpace(dedicated ? info.mDedicatedPath.c_str() : root.c_str());
        list.push_back(info);
    }
    return true;
}

Path::PathString8 StorageDirectory::GetDedicatedDirectory(const Path::PathString8& root)
{
    return root + sDedicatedDirectoryName;
}

bool StorageDirectory::GetDirectoryWritability(const Path::PathString8& directory)
{
    // Plain concatenation, so `directory` must end with a separator or the name is glued onto its
    // last component.
    const Path::PathString8 testPath = directory + kWriteTestName;
    FileStream file(testPath.c_str());
    if (!file.Open(kAccessWrite, kCreateAlways, 1, 0)) {
        return false;
    }
    file.Close();
    // The file is closed before removal. A failed open returns false with nothing to remove.
    File::Remove(testPath.c_str());
    return true;
}

bool StorageDirectory::GetDirectoryPresence(const Path::PathString8& directory)
{
    return Directory::Exists(directory.c_str());
}

} // namespace Qorv::IO
