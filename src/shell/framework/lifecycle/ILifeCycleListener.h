#pragma once

namespace Qorv::Brisel {

// Called after the life cycle stored its new state.
class ILifeCycleListener {
public:
    virtual ~ILifeCycleListener() = default;
    virtual void OnLifeCycleStart() = 0;
    virtual void OnLifeCycleResume() = 0;
    virtual void OnLifeCycleFocusGained() = 0;
    virtual void OnLifeCycleFocusLost() = 0;
    virtual void OnLifeCyclePause() = 0;
    virtual void OnLifeCycleExit() = 0;
};

} // namespace Qorv::Brisel
