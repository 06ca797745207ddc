/*
 * Multiplies the statvfs free blocks by the fragment size; a null path or a failed query gives all
 * bits set.
 */
#include "platform/os/VolumeSpace.h"

#include <sys/statvfs.h>

namespace Platform::Os {

uint64_t VolumeFreeBytes(const char* path)
{
    struct statvfs info { };
    if (path == nullptr || ::statvfs(path, &info) != 0) {
        return ~uint64_t(0);
    }
    return static_cast<uint64_t>(info.f_bfree) * static_cast<uint64_t>(info.f_frsize);
}

} // namespace Platform::Os
