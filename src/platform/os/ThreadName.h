#pragma once
// The host's name of the calling thread (shown by ps, top and debuggers).

#include <cstddef>

namespace Platform::Os {

// Linux keeps at most 15 characters of a thread name.
constexpr size_t kMaxThreadNameLength = 15;

// Sets the calling thread's name, cut to kMaxThreadNameLength characters.
bool SetCurrentThreadName(const char* name);

// Copies the calling thread's name into `out` (zero-terminated, cut to size).
bool GetCurrentThreadName(char* out, size_t size);

} // namespace Platform::Os
