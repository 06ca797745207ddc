#pragma once
// Keeps the device awake while the application has focus and keep-awake is
// enabled. Each change of the effective state travels as a posted
// keep-awake message, so the platform setting follows the latest state in
// posting order once the queue is processed. Main thread only.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/messaging/IHandler.h"

namespace Qorv::Messaging {
class Server;
}

namespace Qorv::Brisel {

class ISystem;

class PowerManager : public Messaging::IHandler {
public:
    // The platform's power manager; null when memory ran out.
    static PowerManager* Create(Allocator::ICoreAllocator* allocator);

    ~PowerManager() override = default;

    bool HandleMessage(unsigned id, void* payload) override;
    // Registers for focus and keep-awake messages and posts "awake".
    virtual void Init(ISystem* system, Allocator::ICoreAllocator* allocator);
    // Posts "not awake" and removes the registrations.
    virtual void Shutdown();
    // Focused and enabled.
    virtual bool IsKeepAwakeEnabled() const;
    // Posts the effective state when it differs from the last one posted.
    virtual void UpdateKeepAwake();
    // Applies the state to the platform.
    virtual void OnStdKeepAwakeChanged(bool keepAwake) = 0;
    virtual void OnStdLifeCycleFocusGained();
    virtual void OnStdLifeCycleFocusLost();

    void SetKeepAwakeEnabled(bool enabled);

protected:
    Allocator::ICoreAllocator* mAllocator = nullptr;
    Messaging::Server* mDispatcher = nullptr;
    ISystem* mSystem = nullptr;
    bool mHasFocus = false;
    bool mKeepAwakeEnabled = false;
    bool mLastKeepAwake = false;
};

// The platform power manager: forwards the state to the host's idle inhibitor.
class PowerManagerIos : public PowerManager {
public:
    void OnStdKeepAwakeChanged(bool keepAwake) override;
};

} // namespace Qorv::Brisel
