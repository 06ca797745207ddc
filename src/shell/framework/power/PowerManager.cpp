/*
 * Tracks focus and the keep-awake switch and posts a toggle message whenever their combined state
 * changes. The platform is changed only when that message comes back through HandleMessage to
 * OnStdKeepAwakeChanged. mLastKeepAwake remembers the last state posted, so repeated updates post
 * nothing. Init must run before any update can post anything.
 */
#include "shell/framework/power/PowerManager.h"

#include "platform/os/IdleInhibitor.h"
#include "shell/framework/main/ISystem.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

namespace {

// The same ids are registered in Init and removed in Shutdown, so the two always stay paired.
constexpr unsigned kIds[]
    = {MessageId::kStdFocusGained, MessageId::kStdFocusLost, MessageId::kStdKeepAwakeChanged};

} // namespace

PowerManager* PowerManager::Create(Allocator::ICoreAllocator* allocator)
{
    return CoreNew<PowerManagerIos>(allocator, "QorvMCore::PowerManagerIos");
}

void PowerManager::Init(ISystem* system, Allocator::ICoreAllocator* allocator)
{
    mSystem = system;
    mAllocator = allocator;
    mDispatcher = system->GetMessageDispatcher();
    for (unsigned id : kIds)
        mDispatcher->AddHandler(this, id, false, 0);
    // mLastKeepAwake starts false, so setting both flags true here makes the UpdateKeepAwake call
    // below post "awake".
    mHasFocus = true;
    mKeepAwakeEnabled = true;
    UpdateKeepAwake();
}

void PowerManager::Shutdown()
{
    // This guard makes Shutdown do nothing when Init never ran or when Shutdown already ran.
    if (mDispatcher == nullptr)
        return;
    mHasFocus = false;
    mKeepAwakeEnabled = false;
    // The update runs while mDispatcher is still set. Otherwise the check in UpdateKeepAwake would
    // drop the "not awake" post.
    UpdateKeepAwake();
    for (unsigned id : kIds)
        mDispatcher->RemoveHandler(this, id, 0);
    mDispatcher = nullptr;
    mSystem = nullptr;
    mAllocator = nullptr;
}

bool PowerManager::IsKeepAwakeEnabled() const
{
    return mHasFocus && mKeepAwakeEnabled;
}

void PowerManager::SetKeepAwakeEnabled(bool enabled)
{
    mKeepAwakeEnabled = enabled;
    UpdateKeepAwake();
}

void PowerManager::OnStdLifeCycleFocusGained()
{
    mHasFocus = true;
    UpdateKeepAwake();
}

void PowerManager::OnStdLifeCycleFocusLost()
{
    mHasFocus = false;
    UpdateKeepAwake();
}

void PowerManager::UpdateKeepAwake()
{
    const bool keepAwake = IsKeepAwakeEnabled();
    // Without a dispatcher nothing can be posted, and mLastKeepAwake stays as it was.
    if (keepAwake == mLastKeepAwake || mDispatcher == nullptr)
        return;
    MessageToggle* toggle = NewMessage<MessageToggle>(mAllocator);
    if (toggle == nullptr)
        return; // the next update tries again
    // mLastKeepAwake is recorded only after the allocation succeeds, so a failed allocation leaves
    // the states different and lets a later call post again.
    mLastKeepAwake = keepAwake;
    toggle->mValue = keepAwake;
    mDispatcher->MessagePost(MessageId::kStdKeepAwakeChanged, toggle, 0);
}

bool PowerManager::HandleMessage(unsigned id, void* payload)
{
    // A keep-awake message without a payload is ignored.
    if (id == MessageId::kStdKeepAwakeChanged && payload)
        OnStdKeepAwakeChanged(static_cast<MessageToggle*>(payload)->mValue);
    else if (id == MessageId::kStdFocusLost)
        OnStdLifeCycleFocusLost();
    else if (id == MessageId::kStdFocusGained)
        OnStdLifeCycleFocusGained();
    // Every id is reported as handled.
    return true;
}

void PowerManagerIos::OnStdKeepAwakeChanged(bool keepAwake)
{
    Platform::Os::IdleInhibitor::SetInhibited(keepAwake);
}

} // namespace Qorv::Brisel
