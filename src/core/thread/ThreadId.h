#pragma once
// Identity of threads and the processors they run on.

#include <cstdint>

namespace Qorv::Thread {

// The platform's thread handle as an integer; kThreadIdInvalid names no thread.
using ThreadId = uintptr_t;
inline constexpr ThreadId kThreadIdInvalid = 0;

// The calling thread's id; equal for every call on one thread.
ThreadId GetThreadId();

// The number of online processors (at least 1).
int GetProcessorCount();

} // namespace Qorv::Thread
