/*
 * Starts and stops the application module and passes listener registration on to its three
 * handlers and to the system's life cycle. Init creates each handler on the module's allocator and
 * lets it register itself with the message dispatcher. Shutdown deletes them in the same order and
 * clears the life-cycle pointer, which doubles as the "started" flag. Listener calls made before
 * Init, after Shutdown, or for a handler that could not be allocated do nothing. Version and time
 * queries read the system and fall back to an empty string or zero when there is none.
 */
#include "shell/framework/application/Application.h"

#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/main/ISystem.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

Application::~Application()
{
    Shutdown();
}

int Application::Init(ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    // A non-null life cycle means Init already ran, so a second call returns before creating a
    // second set of handlers.
    if (mLifeCycle)
        return 0;
    ParametrizedModule::Init(system, info, allocator);
    // A failed allocation leaves this handler null; the module still starts, and adding or
    // removing that kind of listener then does nothing.
    mUpdateHandler = CoreNew<UpdateHandler>(allocator, "QorvMCore/Application/mUpdateHandler");
    if (mUpdateHandler)
        mUpdateHandler->Init(this, system, allocator);
    mMemoryHandler = CoreNew<MemoryHandler>(allocator, "QorvMCore/Application/mMemoryHandler");
    if (mMemoryHandler)
        mMemoryHandler->Init(this, system, allocator);
    mSystemKeyHandler
        = CoreNew<SystemKeyHandler>(allocator, "QorvMCore/Application/mSystemKeyHandler");
    if (mSystemKeyHandler)
        mSystemKeyHandler->Init(this, system, allocator);
    // Set last because it marks the module as started for both Init and Shutdown.
    mLifeCycle = system->GetLifeCycle();
    return 0;
}

int Application::Shutdown()
{
    // Not started or already shut down, so there is nothing to release; this also makes the
    // destructor's call after an explicit Shutdown harmless.
    if (mLifeCycle == nullptr)
        return 0;
    ShutdownAndDelete(mAllocator, mUpdateHandler);
    ShutdownAndDelete(mAllocator, mMemoryHandler);
    ShutdownAndDelete(mAllocator, mSystemKeyHandler);
    mLifeCycle = nullptr;
    return ParametrizedModule::Shutdown();
}

void Application::AddLifeCycleListener(ILifeCycleListener* listener)
{
    if (mLifeCycle)
        mLifeCycle->AddLifeCycleListener(listener);
}

void Application::RemoveLifeCycleListener(ILifeCycleListener* listener)
{
    if (mLifeCycle)
        mLifeCycle->RemoveLifeCycleListener(listener);
}

void Application::AddMemoryListener(IMemoryListener* listener)
{
    if (mMemoryHandler)
        mMemoryHandler->AddListener(listener);
}

void Application::RemoveMemoryListener(IMemoryListener* listener)
{
    if (mMemoryHandler)
        mMemoryHandler->RemoveListener(listener);
}

void Application::AddUpdateListener(IUpdateListener* listener)
{
    if (mUpdateHandler)
        mUpdateHandler->AddListener(listener);
}

void Application::RemoveUpdateListener(IUpdateListener* listener)
{
    if (mUpdateHandler)
        mUpdateHandler->RemoveListener(listener);
}

uint64_t Application::GetTimeNanoseconds()
{
    // Without a system this returns 0, which callers cannot tell apart from a real reading of
    // zero.
    return mSystem ? mSystem->GetTimeNanoseconds() : 0;
}

const char* Application::GetVersion() const
{
    return mSystem ? mSystem->GetPropertyAsString("sys.applicationVersion") : "";
}

int Application::GetVersionCode() const
{
    return mSystem ? mSystem->GetPropertyAsInt("sys.applicationVersionCode") : 0;
}

void Application::Exit(int code)
{
    if (mSystem)
        mSystem->Exit(code);
}

} // namespace Qorv::Brisel
