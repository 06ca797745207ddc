#pragma once
// Where things live: the bundle's resource directory, the documents and
// caches directories, and a list of storage locations with their
// writability and free space. Paths are UTF-8 and end with '/'. On this
// host the locations come from Platform::Os::StoragePaths (bundle folder,
// data root from --data or the environment). Main thread only.

#include "files/io/PathString.h"
#include "files/io/StorageInfos.h"

#include <vector>

namespace Qorv::IO {

// Kinds of user directory for GetStorageDirectory.
enum SearchPathDirectory { kSearchPathDocuments = 9, kSearchPathCaches = 13 };

// Sets `path` to the user directory of kind `which` followed by "/"; false
// when the host has none (the path is then unchanged).
bool GetStorageDirectory(SearchPathDirectory which, Path::PathString8& path);

class StorageDirectory {
public:
    static constexpr unsigned kMaxDedicatedNameLength = 1023;
    static constexpr const char* kWriteTestName = "QorvMIOWriteTest2011";

    // Appended to a root to form its dedicated directory; empty unless set.
    static char sDedicatedDirectoryName[kMaxDedicatedNameLength + 1];
    // Extra roots reported as mounted storage (type 8); null unless set.
    static const std::vector<Path::PathString8>* sCustomExternalStorageDirectories;

    // The bundle's resource directory followed by "/"; true.
    static bool GetAppBundledResourceDirectory(Path::PathString8& path);
    static bool GetDocumentsDirectory(Path::PathString8& path);

    // Empties `list`, then appends for the bits of `types` in this order:
    // 1 internal (caches), 2 primary and 4 secondary external (none here),
    // 16 shared (documents), then 8 the custom mounted roots. False (keeping
    // what was appended) when the caches or documents directory is unknown.
    static bool GetAllStorageList(std::vector<StorageInfos>& list, unsigned types);
    // Appends an entry for each of `roots` that exists as a directory.
    static bool AppendMountedStorageList(const std::vector<Path::PathString8>* roots,
        StorageInfos::Type type, StorageInfos::Accessibility accessibility,
        std::vector<StorageInfos>& list);
    static Path::PathString8 GetDedicatedDirectory(const Path::PathString8& root);
    // Creates and removes a test file in the directory (which ends with '/').
    static bool GetDirectoryWritability(const Path::PathString8& directory);
    static bool GetDirectoryPresence(const Path::PathString8& directory);

private:
    static bool AppendLocation(SearchPathDirectory which, StorageInfos::Type type,
        StorageInfos::Accessibility accessibility, std::vector<StorageInfos>& list);
};

} // namespace Qorv::IO
