/*
 * Wraps sysconf, mmap and munmap for anonymous page memory; the page size is queried once and
 * cached in a local static, and MAP_FAILED becomes null.
 */
#include "platform/os/PageMemory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace Platform::Os {

size_t PageSize()
{
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

void* MapPages(size_t length, bool executable)
{
    int protection = PROT_READ | PROT_WRITE | (executable ? PROT_EXEC : 0);
    void* p = mmap(nullptr, length, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool UnmapPages(void* start, size_t length)
{
    return munmap(start, length) == 0;
}

} // namespace Platform::Os
