#pragma once
// Holds a threading-layer mutex for a scope, waiting without a time-out.

#include "core/thread/Mutex.h"

namespace Qorv::Trace {

class TraceLock {
public:
    explicit TraceLock(Thread::Mutex& mutex)
        : m_Mutex(mutex)
    {
        m_Mutex.Lock(Thread::kTimeoutNone);
    }
    ~TraceLock() { m_Mutex.Unlock(); }
    TraceLock(const TraceLock&) = delete;
    TraceLock& operator=(const TraceLock&) = delete;

private:
    Thread::Mutex& m_Mutex;
};

} // namespace Qorv::Trace
