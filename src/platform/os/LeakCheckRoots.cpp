/*
 * Detects an address or leak sanitizer build from GCC's macro or Clang's __has_feature, and only
 * then forwards regions to the LeakSanitizer root-region calls. Otherwise both functions compile
 * to empty bodies with their arguments marked unused.
 */
#include "platform/os/LeakCheckRoots.h"

#if defined(__SANITIZE_ADDRESS__)
#define DAVIVOV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define DAVIVOV_LEAK_CHECK 1
#endif
#endif

#if DAVIVOV_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace Platform::Os {

void AddLeakCheckRoot([[maybe_unused]] const void* start, [[maybe_unused]] size_t length)
{
#if DAVIVOV_LEAK_CHECK
    __lsan_register_root_region(start, length);
#endif
}

void RemoveLeakCheckRoot([[maybe_unused]] const void* start, [[maybe_unused]] size_t length)
{
#if DAVIVOV_LEAK_CHECK
    __lsan_unregister_root_region(start, length);
#endif
}

} // namespace Platform::Os
