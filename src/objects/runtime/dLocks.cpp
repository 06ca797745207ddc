/*
 * Registers the five lock class records under dObject at start-up; the instances hold no state.
 */
#include "objects/runtime/dLocks.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dCriticalSection, "dCriticalSection", dObject)
D_IMPLEMENT_CLASS(dLock, "dLock", dObject)
D_IMPLEMENT_CLASS(dCondition, "dCondition", dObject)
D_IMPLEMENT_CLASS(dConditionLock, "dConditionLock", dObject)
D_IMPLEMENT_CLASS(dRecursiveLock, "dRecursiveLock", dObject)

} // namespace dCocoa
