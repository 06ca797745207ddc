#pragma once
// A thread started on a function or a runnable object. The Thread object is
// used by one controlling thread; the started thread shares a reference-counted
// record with it, so either may end first.

#include "core/thread/IRunnable.h"
#include "core/thread/ThreadId.h"
#include "core/thread/ThreadParameters.h"
#include "core/thread/ThreadTime.h"

namespace Qorv::Thread {

struct QorvThreadDynamicData;

class Thread {
public:
    enum Status {
        kStatusNone = 0, // not started (or not yet running)
        kStatusRunning = 1,
        kStatusEnded = 2,
    };

    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts fn(context), or wrapper(fn, context). Parameters may be null for
    // the defaults. Returns the new thread's id, kThreadIdInvalid on failure.
    ThreadId Begin(RunnableFunction fn, void* context = nullptr,
        const ThreadParameters* parameters = nullptr,
        RunnableFunctionUserWrapper wrapper = nullptr);
    // The same for runnable->Run(context), or wrapper(runnable, context).
    ThreadId Begin(IRunnable* runnable, void* context = nullptr,
        const ThreadParameters* parameters = nullptr, RunnableClassUserWrapper wrapper = nullptr);

    // Waits until the thread ends or the absolute `timeout` passes. Returns
    // kStatusEnded (storing the thread's result in `result` when given),
    // kStatusRunning when it is still running at the timeout, kStatusNone when
    // nothing was started or the thread has not started by the timeout.
    int WaitForEnd(const ThreadTime& timeout = kTimeoutNone, long* result = nullptr);

    // The started thread's id; kThreadIdInvalid before Begin and after it was joined.
    ThreadId GetId() const;

    // Keeps the first 31 characters as the thread's name; the host's name of
    // the thread is set too when called on the thread itself (15 characters).
    void SetName(const char* name);

    // Does nothing on this platform.
    void Wake() { }

    // The process-wide default wrappers; none is set in this system.
    static RunnableFunctionUserWrapper GetGlobalRunnableFunctionUserWrapper();
    static RunnableClassUserWrapper GetGlobalRunnableClassUserWrapper();

private:
    QorvThreadDynamicData* Prepare(const ThreadParameters& parameters);
    ThreadId Start(const ThreadParameters& parameters);
    void Join();

    QorvThreadDynamicData* m_pData = nullptr;
};

} // namespace Qorv::Thread
