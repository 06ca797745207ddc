/*
 * Allocates Thread objects with nothrow new, which gives null instead of throwing, and frees them
 * with delete.
 */
#include "core/thread/ThreadFactory.h"

#include <new>

namespace Qorv::Thread {

Thread* ThreadFactory::CreateThread()
{
    return new (std::nothrow) Thread;
}

void ThreadFactory::DestroyThread(Thread* thread)
{
    delete thread;
}

} // namespace Qorv::Thread
