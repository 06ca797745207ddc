/*
 * Implements the system's accessors and PreInit. The dispatcher is made in PreInit and the
 * limiter, power manager and life cycle in Init, so each forwarding method first checks its
 * pointer and falls back to 0, false or doing nothing.
 */
#include "shell/framework/main/System.h"

#include "platform/os/Clock.h"
#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/power/FpsLimiter.h"
#include "shell/framework/power/PowerManager.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

System::System()
    : mProperties(nullptr)
{
}

void* System::GetLaunchOptions() const
{
    return mProperties.GetPropertyAsPointer(kPropertyPlatformLaunchOptions);
}

uint64_t System::GetTimeNanoseconds() const
{
    // Returns 0 before Init stamps the start time, and the elapsed monotonic nanoseconds
    // afterwards.
    return mStartNanoseconds ? Platform::Os::MonotonicNanoseconds() - mStartNanoseconds : 0;
}

bool System::PreInit(Properties* launchProperties)
{
    mAllocator = Allocator::ICoreAllocator::GetDefaultAllocator();
    mProperties.SetAllocator(mAllocator);
    // AddProperties only fills gaps, so an entry already in the set keeps its value over a launch
    // property.
    if (launchProperties)
        mProperties.AddProperties(*launchProperties);
    mMessageDispatcher = CoreNew<Messaging::Server>(
        mAllocator, "QorvMCore::System::mMessageDispatcher", mAllocator);
    // False when the dispatcher could not be allocated or its Init failed.
    return mMessageDispatcher && mMessageDispatcher->Init();
}

void System::Exit(int code)
{
    if (mMessageDispatcher)
        mMessageDispatcher->MessagePost(MessageId::kRawExit, nullptr, 0);
    // The code is kept even with no dispatcher, when no exit is posted.
    mExitCode = code;
}

bool System::IsAlive() const
{
    // False before the life cycle exists as well as after it has exited.
    return mLifeCycle && mLifeCycle->GetState() != LifeCycle::kStateExited;
}

bool System::IsKeepAwakeEnabled() const
{
    return mPowerManager && mPowerManager->IsKeepAwakeEnabled();
}

void System::SetKeepAwakeEnabled(bool enabled)
{
    if (mPowerManager)
        mPowerManager->SetKeepAwakeEnabled(enabled);
}

unsigned System::GetFpsLimit()
{
    return mFpsLimiter ? mFpsLimiter->GetFpsLimit() : 0;
}

void System::SetFpsLimit(unsigned fps)
{
    if (mFpsLimiter)
        mFpsLimiter->SetFpsLimit(fps);
}

void System::FpsLimiterEndOfFrame()
{
    if (mFpsLimiter)
        mFpsLimiter->OnEndOfFrame();
}

void System::CreateFpsLimiter()
{
    if (mFpsLimiter == nullptr)
        mFpsLimiter = CoreNew<FpsLimiter>(mAllocator, "QorvMCore::System::FpsLimiter", 30u);
}

void System::ReleaseFpsLimiter()
{
    CoreDelete(mAllocator, mFpsLimiter);
    // Cleared so that CreateFpsLimiter can make a new one.
    mFpsLimiter = nullptr;
}

const char* System::GetProcessorArchitecture() const
{
    return mProperties.GetPropertyAsString(kPropertyProcessorArchitecture);
}

bool System::IsHardwareFloatingPointSupported() const
{
    // Reads the "true" default unless the OS properties or the INI file replaced it.
    return mProperties.GetPropertyAsBool(kPropertyHardwareFloatingPointSupport);
}

} // namespace Qorv::Brisel
