#pragma once
// One storage location as reported by StorageDirectory::GetAllStorageList.

#include "files/io/PathString.h"

#include <cstdint>

namespace Qorv::IO {

struct StorageInfos {
    enum Type {
        kTypeInternal = 1,
        kTypePrimaryExternal = 2,
        kTypeSecondaryExternal = 4,
        kTypeCustomMounted = 8,
        kTypeShared = 16,
        kTypeUnset = 32
    };
    enum Accessibility {
        kAccessibilityPrivate = 0,
        kAccessibilityShared = 1,
        kAccessibilityMounted = 2
    };

    int mnType = kTypeUnset;
    int mnStatusA = -1; // 1 for every listed location
    int mnStatusB = -1; // 1 for every listed location
    int mnWritable = -1; // 1 writable, 0 not
    int mnPresent = -1; // 1 when the directory exists
    int mnAccessibility = kAccessibilityMounted;
    Path::PathString8 mRootPath;
    Path::PathString8 mDedicatedPath; // the program's own directory inside the root
    uint64_t mnFreeSpace = ~uint64_t(0); // free bytes of the volume
};

} // namespace Qorv::IO
