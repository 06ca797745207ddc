/*
 * Thin wrappers over getenv, setenv and unsetenv that return null or false for a null name or
 * value instead of passing it on; Set always overwrites an existing value.
 */
#include "platform/os/Environment.h"

#include <cstdlib>

namespace Platform::Os {

const char* Environment::Get(const char* name)
{
    return name != nullptr ? std::getenv(name) : nullptr;
}

bool Environment::Set(const char* name, const char* value)
{
    return name != nullptr && value != nullptr && ::setenv(name, value, 1) == 0;
}

bool Environment::Unset(const char* name)
{
    return name != nullptr && ::unsetenv(name) == 0;
}

} // namespace Platform::Os
