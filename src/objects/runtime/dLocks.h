#pragma once
// The runtime's lock classes. Everything runs on the main thread, so they
// have no lock operations: class records and empty instances only.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dCriticalSection : public dObject {
    D_DECLARE_CLASS(dCriticalSection, dObject)

protected:
    dCriticalSection() = default;
};

class dLock : public dObject {
    D_DECLARE_CLASS(dLock, dObject)

protected:
    dLock() = default;
};

class dCondition : public dObject {
    D_DECLARE_CLASS(dCondition, dObject)

protected:
    dCondition() = default;
};

class dConditionLock : public dObject {
    D_DECLARE_CLASS(dConditionLock, dObject)

protected:
    dConditionLock() = default;
};

class dRecursiveLock : public dObject {
    D_DECLARE_CLASS(dRecursiveLock, dObject)

protected:
    dRecursiveLock() = default;
};

} // namespace dCocoa
