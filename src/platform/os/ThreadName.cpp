/*
 * Sets and reads the calling thread's name with pthread_setname_np and pthread_getname_np, cutting
 * the name to fit in both directions.
 */
#include "platform/os/ThreadName.h"

#include <cstring>
#include <pthread.h>

namespace Platform::Os {

bool SetCurrentThreadName(const char* name)
{
    if (!name)
        return false;
    // Zero-filled with one byte past the limit, so copying at most 15 characters always leaves a
    // terminator.
    char cut[kMaxThreadNameLength + 1] = {};
    std::strncpy(cut, name, kMaxThreadNameLength);
    return pthread_setname_np(pthread_self(), cut) == 0;
}

bool GetCurrentThreadName(char* out, size_t size)
{
    if (!out || size == 0)
        return false;
    char name[kMaxThreadNameLength + 1] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0)
        return false;
    std::strncpy(out, name, size - 1);
    out[size - 1] = '\0';
    return true;
}

} // namespace Platform::Os
