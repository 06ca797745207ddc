/*
 * Forwards both calls to the platform layer and turns the native thread handle into an integer id.
 */
#include "core/thread/ThreadId.h"

#include "platform/os/NativeThread.h"
#include "platform/os/Processor.h"

namespace Qorv::Thread {

ThreadId GetThreadId()
{
    return ThreadId(Platform::Os::CurrentNativeThread());
}

int GetProcessorCount()
{
    return Platform::Os::OnlineProcessorCount();
}

} // namespace Qorv::Thread
