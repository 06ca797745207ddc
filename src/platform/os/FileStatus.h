#pragma once
// Status of a path on the host file system (stat).

#include <cstdint>

namespace Platform::Os {

struct FileStatus {
    // File-type bits of the mode, in the traditional encoding.
    static constexpr uint32_t kTypeMask = 0xF000;
    static constexpr uint32_t kTypeDirectory = 0x4000;
    static constexpr uint32_t kTypeRegular = 0x8000;

    uint32_t mType = 0; // mode & kTypeMask
    uint64_t mSize = 0;
    int64_t mChangeTime = 0; // seconds since 1970
    int64_t mModificationTime = 0; // seconds since 1970

    // Fills `status` for `path` (UTF-8), following links; returns 0 or the
    // negated error number.
    static int Query(const char* path, FileStatus& status);
    // As Query, without following a final link.
    static int QueryLink(const char* path, FileStatus& status);
};

} // namespace Platform::Os
