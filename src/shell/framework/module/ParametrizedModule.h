#pragma once
// Implements the module protocol over an interface derived from IModule:
// identity from the registration's ModuleInfo, an atomic reference count
// (0 at construction), and the references that Init stores. Module stays the
// first base, so a Module pointer is the address the factory allocated.

#include "shell/framework/main/ISystem.h"
#include "shell/framework/module/IModule.h"

#include <atomic>

namespace Qorv::Brisel {

template <typename Interface> class ParametrizedModule : public Module, public Interface {
public:
    ParametrizedModule() = default;
    ~ParametrizedModule() override = default;
    ParametrizedModule(const ParametrizedModule&) = delete;
    ParametrizedModule& operator=(const ParametrizedModule&) = delete;

    int Init(ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override
    {
        mAllocator = allocator;
        mModuleInfo = info;
        mSystem = system;
        mModuleManager = system ? system->GetModuleManager() : nullptr;
        mDispatcher = system ? system->GetMessageDispatcher() : nullptr;
        return 0;
    }
    int Shutdown() override
    {
        mAllocator = nullptr;
        mModuleInfo = nullptr;
        mSystem = nullptr;
        mModuleManager = nullptr;
        mDispatcher = nullptr;
        return 0;
    }
    IModule* AsIModule() override { return this; }
    int AddRef() override { return mRefCount.fetch_add(1) + 1; }
    int RemoveRef() override { return mRefCount.fetch_sub(1) - 1; }

    int GetId() const override { return mModuleInfo ? mModuleInfo->GetId() : 0; }
    int GetTypeId() const override { return mModuleInfo ? mModuleInfo->GetTypeId() : 0; }
    const char* GetName() const override { return mModuleInfo ? mModuleInfo->GetName() : ""; }
    const char* GetDescription() const override
    {
        return mModuleInfo ? mModuleInfo->GetDescription() : "";
    }
    const ModuleInfo* GetModuleInfo() const override { return mModuleInfo; }
    bool IsAvailable() const override { return true; }

    unsigned GetModuleIndex() const { return mModuleInfo ? mModuleInfo->GetIndex() : 0; }

protected:
    Allocator::ICoreAllocator* mAllocator = nullptr;
    const ModuleInfo* mModuleInfo = nullptr;
    ISystem* mSystem = nullptr;
    ModuleManager* mModuleManager = nullptr;
    Messaging::Server* mDispatcher = nullptr;
    std::atomic<int> mRefCount {0};
};

} // namespace Qorv::Brisel
