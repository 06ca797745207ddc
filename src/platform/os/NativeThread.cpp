/*
 * Starts, joins and detaches pthreads and reports facts about the calling thread, passing thread
 * ids around as NativeThreadHandle integers. A start builds attributes for the requested stack
 * and, when asked, FIFO real-time scheduling. If the host refuses real time with EPERM, the start
 * is tried once more without it, and the caller learns through realTimeGranted which one took
 * effect.
 */
#include "platform/os/NativeThread.h"

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <sched.h>

namespace Platform::Os {

// Handles are pthread_t values cast to and from NativeThreadHandle, which only works while the
// sizes match.
static_assert(sizeof(pthread_t) == sizeof(NativeThreadHandle));

static void ApplyRealTime(pthread_attr_t& attr, int offset)
{
    int low = sched_get_priority_min(SCHED_FIFO);
    int high = sched_get_priority_max(SCHED_FIFO);
    sched_param param {};
    // Wide arithmetic: the offset comes from callers and may be extreme.
    long long wanted = (long long)(low + high) / 2 + offset;
    // The priority is the policy's midpoint plus the offset, clamped. With a range of 1 to 99 the
    // midpoint is 50: an offset of 10 gives 60, and 200 gives 99.
    param.sched_priority = int(std::clamp<long long>(wanted, low, high));
    // Without explicit scheduling the new thread inherits the creator's policy and the FIFO
    // settings are ignored.
    pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED);
    pthread_attr_setschedpolicy(&attr, SCHED_FIFO);
    pthread_attr_setschedparam(&attr, &param);
}

// One creation attempt; returns the pthread error.
static int TryStart(NativeThreadEntry entry, void* argument, const NativeThreadAttributes& a,
    bool realTime, pthread_t& thread)
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return EAGAIN;
    int error = 0;
    // A base with a size makes the caller's memory the stack; a size alone sets only the size;
    // neither keeps the default.
    if (a.stackBase && a.stackSize)
        error = pthread_attr_setstack(&attr, a.stackBase, a.stackSize);
    else if (a.stackSize)
        error = pthread_attr_setstacksize(&attr, a.stackSize);
    if (realTime)
        ApplyRealTime(attr, a.realTimePriorityOffset);
    // A failed stack setting skips creation and is returned as the result.
    if (error == 0)
        error = pthread_create(&thread, &attr, entry, argument);
    pthread_attr_destroy(&attr);
    return error;
}

NativeThreadHandle StartNativeThread(NativeThreadEntry entry, void* argument,
    const NativeThreadAttributes& attributes, bool* realTimeGranted)
{
    pthread_t thread {};
    bool realTime = attributes.realTime;
    int error = TryStart(entry, argument, attributes, realTime, thread);
    // Only EPERM with real time requested triggers the retry; other errors are returned from the
    // first attempt.
    if (error == EPERM && realTime) {
        realTime = false;
        error = TryStart(entry, argument, attributes, false, thread);
    }
    if (realTimeGranted)
        *realTimeGranted = error == 0 && realTime;
    // Zero marks failure, and JoinNativeThread and DetachNativeThread reject a zero handle.
    return error == 0 ? NativeThreadHandle(thread) : 0;
}

bool JoinNativeThread(NativeThreadHandle handle)
{
    return handle && pthread_join(pthread_t(handle), nullptr) == 0;
}

bool DetachNativeThread(NativeThreadHandle handle)
{
    return handle && pthread_detach(pthread_t(handle)) == 0;
}

NativeThreadHandle CurrentNativeThread()
{
    return NativeThreadHandle(pthread_self());
}

bool CurrentThreadStack(void*& lowest, size_t& size)
{
    pthread_attr_t attr;
    // pthread_getattr_np is a GNU extension; lowest receives the stack's low end and size its
    // length.
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return false;
    bool ok = pthread_attr_getstack(&attr, &lowest, &size) == 0;
    pthread_attr_destroy(&attr);
    return ok;
}

bool CurrentThreadIsRealTime(int* priority)
{
    int policy = 0;
    sched_param param {};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0)
        return false;
    if (priority)
        *priority = param.sched_priority;
    // SCHED_RR also counts as real time, though StartNativeThread only ever asks for SCHED_FIFO.
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

} // namespace Platform::Os
