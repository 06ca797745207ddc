#pragma once
// The framework's root object: it owns the allocator, the system property
// set, the dispatcher, the life cycle, the power manager and the module
// manager, and runs start-up (PreInit, Init) and Shutdown in their fixed
// orders. The platform subclass fills the operating-system properties.
// Exactly one exists, owned by the application delegate. Main thread only.

#include "shell/framework/main/ISystem.h"
#include "shell/framework/main/Properties.h"

namespace Qorv::Brisel {

class FpsLimiter;
class PowerManager;

class System : public ISystem {
public:
    System();
    ~System() override = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    void* GetLaunchOptions() const override;
    uint64_t GetTimeNanoseconds() const override;
    bool HasProperty(const char* key) const override { return mProperties.HasProperty(key); }
    const char* GetPropertyAsString(const char* key) const override
    {
        return mProperties.GetPropertyAsString(key);
    }
    int GetPropertyAsInt(const char* key) const override
    {
        return mProperties.GetPropertyAsInt(key);
    }
    bool GetPropertyAsBool(const char* key) const override
    {
        return mProperties.GetPropertyAsBool(key);
    }
    void* GetPropertyAsPointer(const char* key) const override
    {
        return mProperties.GetPropertyAsPointer(key);
    }
    LifeCycle* GetLifeCycle() const override { return mLifeCycle; }
    ModuleManager* GetModuleManager() override { return mModuleManager; }
    Messaging::Server* GetMessageDispatcher() override { return mMessageDispatcher; }
    Allocator::ICoreAllocator* GetMemoryAllocator() override { return mAllocator; }
    int GetOperatingSystemId() const override { return 11; }
    void Exit(int code) override;
    bool IsKeepAwakeEnabled() const override;
    void SetKeepAwakeEnabled(bool enabled) override;
    unsigned GetFpsLimit() override;
    void SetFpsLimit(unsigned fps) override;
    const char* GetProcessorArchitecture() const override;
    bool IsHardwareFloatingPointSupported() const override;
    void* GetRootViewControllerIOS() const override { return nullptr; }
    bool PreInit(Properties* launchProperties) override;
    void Init() override;
    void Shutdown() override;
    void FpsLimiterEndOfFrame() override;
    int LaunchUri(const char*) override { return 4; }
    void CreateFpsLimiter() override;
    void ReleaseFpsLimiter() override;

    // True until the life cycle has exited.
    bool IsAlive() const;
    int GetExitCode() const { return mExitCode; }
    // The system property set, for the platform shell and tests.
    Properties& GetProperties() { return mProperties; }

protected:
    void InitDefaultProperties();
    // Reads the bundle's INI file of that name into the properties; false
    // when it does not open.
    bool LoadProperties(const char* fileName);

    Allocator::ICoreAllocator* mAllocator = nullptr;
    Messaging::Server* mMessageDispatcher = nullptr;
    FpsLimiter* mFpsLimiter = nullptr;
    LifeCycle* mLifeCycle = nullptr;
    ModuleManager* mModuleManager = nullptr;
    PowerManager* mPowerManager = nullptr;
    Properties mProperties;
    uint64_t mStartNanoseconds = 0; // 0 until Init
    int mExitCode = 0;
};

} // namespace Qorv::Brisel
