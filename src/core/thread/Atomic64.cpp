/*
 * Wraps the compiler's sequentially consistent atomic builtins for volatile 64-bit values.
 */
#include "core/thread/Atomic64.h"

namespace Qorv::Thread {

// The compiler's builtins accept volatile objects, unlike std::atomic_ref.

int64_t AtomicAdd64(volatile int64_t* value, int64_t amount)
{
    return __atomic_add_fetch(value, amount, __ATOMIC_SEQ_CST);
}

int64_t AtomicGetValue64(volatile int64_t* value)
{
    return __atomic_load_n(value, __ATOMIC_SEQ_CST);
}

int64_t AtomicSetValue64(volatile int64_t* value, int64_t newValue)
{
    return __atomic_exchange_n(value, newValue, __ATOMIC_SEQ_CST);
}

bool AtomicSetValueConditional64(volatile int64_t* value, int64_t newValue, int64_t condition)
{
    // condition is a by-value copy, so the value the builtin writes back on failure is discarded.
    // The strong form never fails spuriously.
    return __atomic_compare_exchange_n(
        value, &condition, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

} // namespace Qorv::Thread
