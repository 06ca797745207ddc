/*
 * Holds a pthread_cond_t in a fixed aligned buffer, created and destroyed explicitly. m_created
 * tracks the state, so each operation on an uncreated condition fails without touching raw
 * storage. Waits take the raw mutex from NativeMutex::Handle, and the timed wait turns its
 * nanosecond deadline into a timespec through ToTimespec.
 */
#include "platform/os/NativeCondition.h"

#include "platform/os/Deadline.h"

#include <cerrno>
#include <pthread.h>

namespace Platform::Os {

// Fails the build if the host's type outgrows the 64-byte, 16-aligned buffer declared in the
// header.
static_assert(sizeof(pthread_cond_t) <= 64 && alignof(pthread_cond_t) <= 16);

static pthread_cond_t* Native(void* storage)
{
    return static_cast<pthread_cond_t*>(storage);
}

NativeCondition::~NativeCondition()
{
    Destroy();
}

bool NativeCondition::Create()
{
    Destroy();
    // Destroying first means a second Create re-initialises rather than initialising over a live
    // condition.
    m_created = pthread_cond_init(Native(m_storage), nullptr) == 0;
    return m_created;
}

void NativeCondition::Destroy()
{
    if (m_created)
        pthread_cond_destroy(Native(m_storage));
    m_created = false;
}

WaitResult NativeCondition::Wait(NativeMutex& mutex)
{
    if (!m_created || !mutex.IsCreated())
        return WaitResult::kError;
    auto* native = static_cast<pthread_mutex_t*>(mutex.Handle());
    return pthread_cond_wait(Native(m_storage), native) == 0 ? WaitResult::kOk : WaitResult::kError;
}

WaitResult NativeCondition::WaitUntil(NativeMutex& mutex, int64_t deadlineNanoseconds)
{
    if (!m_created || !mutex.IsCreated())
        return WaitResult::kError;
    auto* native = static_cast<pthread_mutex_t*>(mutex.Handle());
    // pthread_cond_timedwait compares this deadline with the host's real-time clock by default.
    timespec deadline = ToTimespec(deadlineNanoseconds);
    int error = pthread_cond_timedwait(Native(m_storage), native, &deadline);
    if (error == 0)
        return WaitResult::kOk;
    // Only ETIMEDOUT maps to kTimedOut; any other error becomes kError.
    return error == ETIMEDOUT ? WaitResult::kTimedOut : WaitResult::kError;
}

bool NativeCondition::Signal()
{
    return m_created && pthread_cond_signal(Native(m_storage)) == 0;
}

bool NativeCondition::Broadcast()
{
    return m_created && pthread_cond_broadcast(Native(m_storage)) == 0;
}

} // namespace Platform::Os
