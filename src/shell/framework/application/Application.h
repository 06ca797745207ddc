#pragma once
// Base of the game's application module: owns the update, memory and
// system-key handlers and gives modules one place to register life-cycle,
// memory and update listeners.

#include "shell/framework/application/ApplicationHandlers.h"
#include "shell/framework/application/IApplication.h"
#include "shell/framework/module/ParametrizedModule.h"

namespace Qorv::Brisel {

class Application : public ParametrizedModule<IApplication> {
public:
    Application() = default;
    ~Application() override;

    // Does nothing when already started.
    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    // Does nothing when not started.
    int Shutdown() override;

    void AddLifeCycleListener(ILifeCycleListener* listener) override;
    void RemoveLifeCycleListener(ILifeCycleListener* listener) override;
    void AddMemoryListener(IMemoryListener* listener) override;
    void RemoveMemoryListener(IMemoryListener* listener) override;
    void AddUpdateListener(IUpdateListener* listener) override;
    void RemoveUpdateListener(IUpdateListener* listener) override;
    LifeCycle* GetLifeCycle() const override { return mLifeCycle; }
    uint64_t GetTimeNanoseconds() override;
    const char* GetVersion() const override;
    int GetVersionCode() const override;
    bool OnBackPressed() override { return false; }

    // Ends the application through the system (on the next frame).
    void Exit(int code);

private:
    LifeCycle* mLifeCycle = nullptr;
    MemoryHandler* mMemoryHandler = nullptr;
    UpdateHandler* mUpdateHandler = nullptr;
    SystemKeyHandler* mSystemKeyHandler = nullptr;
};

} // namespace Qorv::Brisel
