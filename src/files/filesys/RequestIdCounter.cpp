/*
 * Keeps the running request number in one atomic, and a compare-and-swap loop advances it by 256,
 * retrying when another thread changed it first.
 */
#include "files/filesys/RequestIdCounter.h"

#include <atomic>

namespace tq::core::filesys {

namespace {
std::atomic<uint32_t> requestidcounter {0};
}

uint32_t NextRequestNumber()
{
    uint32_t current = requestidcounter.load();
    uint32_t next = 0;
    do {
        next = current + 256;
        // 0xFFFFFF00 + 256 wraps to 0 and becomes 256.
        if (next == 0) {
            next = 256;
        }
    } while (!requestidcounter.compare_exchange_weak(current, next));
    return next;
}

void SetRequestIdCounter(uint32_t value)
{
    requestidcounter.store(value);
}

} // namespace tq::core::filesys
