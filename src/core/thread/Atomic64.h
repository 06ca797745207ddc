#pragma once
// 64-bit atomic operations on plain, 8-byte aligned values.

#include <cstdint>

namespace Qorv::Thread {

// Adds `amount` and returns the new value.
int64_t AtomicAdd64(volatile int64_t* value, int64_t amount);
// Reads the value atomically.
int64_t AtomicGetValue64(volatile int64_t* value);
// Stores `newValue` and returns the old value.
int64_t AtomicSetValue64(volatile int64_t* value, int64_t newValue);
// Stores `newValue` only when the value equals `condition`; true when stored.
bool AtomicSetValueConditional64(volatile int64_t* value, int64_t newValue, int64_t condition);

} // namespace Qorv::Thread
