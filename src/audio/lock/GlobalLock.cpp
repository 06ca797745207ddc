#include "audio/lock/GlobalLock.h"

#include "core/thread/Futex.h"

namespace Qorv::Audio {

namespace {

// Built before main by static initialisation, destroyed at exit.
Thread::Futex& TheLock()
{
    static Thread::Futex sLock(256);
    return sLock;
}

[[maybe_unused]] const bool sConstructed = (TheLock(), true);

} // namespace

void GlobalLock::Lock()
{
    TheLock().Lock();
}

void GlobalLock::Unlock()
{
    TheLock().Unlock();
}

bool GlobalLock::IsHeld()
{
    return TheLock().IsHeldByCurrentThread();
}

} // namespace Qorv::Audio
