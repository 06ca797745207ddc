#pragma once
// Condition variable over the layer's recursive Mutex.

#include "core/thread/Mutex.h"
#include "core/thread/ThreadTime.h"
#include "platform/os/NativeCondition.h"

namespace Qorv::Thread {

class Condition {
public:
    Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    // Releases `mutex` while waiting and holds it again on return. The caller
    // must hold it exactly once (a deeper hold could never be released by the
    // wait); else -1. `timeout` is absolute. 0 when signalled, -2 on timeout,
    // -1 on error.
    int Wait(Mutex* mutex, const ThreadTime& timeout = kTimeoutNone);
    // Wakes every waiter when `all`, else one. False on error.
    bool Signal(bool all = false);

private:
    Platform::Os::NativeCondition m_condition;
};

} // namespace Qorv::Thread
