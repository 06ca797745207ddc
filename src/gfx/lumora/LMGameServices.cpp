#include "gfx/lumora/LMGameServices.h"

#include <new>

namespace Lumora {

LMGameServices& LMGameServices::GetInstance()
{
    // Never destroyed: users may still reach it while static objects go away.
    static LMGameServices* instance = new LMGameServices();
    return *instance;
}

void LMGameServices::AcquireThreadGC()
{
    m_lock.Lock();
}

void LMGameServices::ReleaseThreadGC()
{
    if (m_lock.IsHeldByCurrentThread())
        m_lock.Unlock();
}

} // namespace Lumora
