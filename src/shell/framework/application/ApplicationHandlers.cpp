/*
 * Connects the message dispatcher to the application's listeners. Init registers each handler for
 * the one id its subclass returns, and Shutdown removes that registration, so GetMessageId must
 * give the same value both times. The update and low-memory handlers send a standard message
 * before calling their listeners. The back-key handler lets the application take the key and
 * otherwise exits.
 */
#include "shell/framework/application/ApplicationHandlers.h"

#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/main/ISystem.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

namespace Qorv::Brisel {

void ApplicationHandler::Init(
    IApplication* application, ISystem* system, Allocator::ICoreAllocator* allocator)
{
    mApplication = application;
    mSystem = system;
    mAllocator = allocator;
    system->GetMessageDispatcher()->AddHandler(this, GetMessageId(), false, 0);
}

void ApplicationHandler::Shutdown()
{
    // A null system means Init never ran, so there is no registration to remove; clearing the
    // fields also makes a repeated Shutdown do nothing.
    if (mSystem)
        mSystem->GetMessageDispatcher()->RemoveHandler(this, GetMessageId(), 0);
    mApplication = nullptr;
    mSystem = nullptr;
    mAllocator = nullptr;
}

unsigned UpdateHandler::GetMessageId() const
{
    return MessageId::kRawUpdate;
}

bool UpdateHandler::HandleMessage(unsigned, void*)
{
    const LifeCycle* lifeCycle = mSystem->GetLifeCycle();
    // While paused, the raw update is still reported as handled, but neither kStdUpdate nor any
    // OnUpdate call happens.
    if (lifeCycle && lifeCycle->GetState() == LifeCycle::kStatePaused)
        return true;
    mSystem->GetMessageDispatcher()->MessageSend(MessageId::kStdUpdate, nullptr);
    IApplication* application = mApplication;
    mListeners.Notify(
        [application](IUpdateListener* listener) { listener->OnUpdate(application); });
    return true;
}

unsigned MemoryHandler::GetMessageId() const
{
    return MessageId::kRawLowMemory;
}

bool MemoryHandler::HandleMessage(unsigned, void*)
{
    mSystem->GetMessageDispatcher()->MessageSend(MessageId::kStdLowMemory, nullptr);
    IApplication* application = mApplication;
    mListeners.Notify(
        [application](IMemoryListener* listener) { listener->OnLowMemory(application); });
    return true;
}

unsigned SystemKeyHandler::GetMessageId() const
{
    return MessageId::kStdBackKey;
}

bool SystemKeyHandler::HandleMessage(unsigned id, void*)
{
    const LifeCycle* lifeCycle = mSystem->GetLifeCycle();
    // Outside the running-with-focus state, or with no life cycle, the key is ignored but still
    // reported as handled.
    if (id != MessageId::kStdBackKey || lifeCycle == nullptr
        || lifeCycle->GetState() != LifeCycle::kStateRunningWithFocus)
        return true;
    // True from OnBackPressed means the application used the key; false ends the application with
    // code 0.
    if (!mApplication->OnBackPressed())
        mSystem->Exit(0);
    return true;
}

} // namespace Qorv::Brisel
