/*
 * Turns raw platform life-cycle messages into an ordered series of standard ones. Init registers
 * for the six raw ids and sends the raw start, which walks the state to running with focus. Each
 * step stores the state, then sends the matching standard message, then tells every listener.
 * While still created, only the raw start is acted on. Once exiting or exited, every message is
 * swallowed. Shutdown removes the handlers.
 */
#include "shell/framework/lifecycle/LifeCycle.h"

#include "shell/framework/main/ISystem.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

namespace {

constexpr unsigned kRawIds[] = {MessageId::kRawExit, MessageId::kRawFocusGained,
    MessageId::kRawFocusLost, MessageId::kRawPause, MessageId::kRawResume, MessageId::kRawStart};

} // namespace

LifeCycle* LifeCycle::Create(Allocator::ICoreAllocator* allocator, ISystem*)
{
    // The variant that ignores volume keys belongs to another platform.
    return CoreNew<LifeCycle>(allocator, "QorvMCore::LifeCycle");
}

void LifeCycle::Init(ISystem* system, Allocator::ICoreAllocator* allocator)
{
    mSystem = system;
    mAllocator = allocator;
    mDispatcher = system->GetMessageDispatcher();
    mListeners.SetAllocator(allocator);
    for (unsigned id : kRawIds)
        mDispatcher->AddHandler(this, id, false, 0);
    mDispatcher->MessageSend(MessageId::kRawStart, nullptr);
}

void LifeCycle::Shutdown()
{
    if (mDispatcher == nullptr)
        return;
    for (unsigned id : kRawIds)
        mDispatcher->RemoveHandler(this, id, 0);
    mDispatcher = nullptr;
}

bool LifeCycle::HandleMessage(unsigned id, void*)
{
    if (mState == kStateExited || mState == kStateExiting)
        return true;
    if (mState == kStateCreated) {
        if (id == MessageId::kRawStart)
            OnRawStart();
        return true;
    }
    switch (id) {
    case MessageId::kRawExit:
        OnRawExit();
        break;
    case MessageId::kRawFocusGained:
        OnRawFocusGained();
        break;
    case MessageId::kRawFocusLost:
        OnRawFocusLost();
        break;
    case MessageId::kRawPause:
        OnRawPause();
        break;
    case MessageId::kRawResume:
        OnRawResume();
        break;
    default:
        break;
    }
    return true;
}

void LifeCycle::Enter(State state, Event event)
{
    mState = state;
    // Indexed by the Event value, so the order here has to follow the Event enumeration.
    static constexpr unsigned kStdIds[]
        = {MessageId::kStdStart, MessageId::kStdResume, MessageId::kStdFocusGained,
            MessageId::kStdFocusLost, MessageId::kStdPause, MessageId::kStdExit};
    // The standard message goes out before the listeners hear of the change. After Shutdown only
    // the listeners are told.
    if (mDispatcher)
        mDispatcher->MessageSend(kStdIds[int(event)], nullptr);
    mListeners.Notify([event](ILifeCycleListener* listener) {
        switch (event) {
        case Event::kStart:
            listener->OnLifeCycleStart();
            break;
        case Event::kResume:
            listener->OnLifeCycleResume();
            break;
        case Event::kFocusGained:
            listener->OnLifeCycleFocusGained();
            break;
        case Event::kFocusLost:
            listener->OnLifeCycleFocusLost();
            break;
        case Event::kPause:
            listener->OnLifeCyclePause();
            break;
        case Event::kExit:
            listener->OnLifeCycleExit();
            break;
        }
    });
}

void LifeCycle::OnRawStart()
{
    // A listener may move the state on; each step checks where it stands.
    if (mState != kStateStarted)
        Enter(kStateStarted, Event::kStart);
    // Trace from created: started (start), running without focus (resume), then running with focus
    // (focus gained), giving three standard messages. If a listener reaches running with focus
    // during the resume, the last step is skipped.
    if (mState != kStateRunningWithoutFocus) {
        Enter(kStateRunningWithoutFocus, Event::kResume);
        if (mState == kStateRunningWithFocus)
            return;
    }
    Enter(kStateRunningWithFocus, Event::kFocusGained);
}

void LifeCycle::OnRawFocusGained()
{
    if (mState != kStateRunningWithFocus)
        Enter(kStateRunningWithFocus, Event::kFocusGained);
}

void LifeCycle::OnRawFocusLost()
{
    // Losing focus while paused or already unfocused sends nothing.
    if (mState != kStatePaused && mState != kStateRunningWithoutFocus)
        Enter(kStateRunningWithoutFocus, Event::kFocusLost);
}

void LifeCycle::OnRawPause()
{
    // A pause while focused first reports focus lost, then pause. A pause while already paused
    // sends nothing.
    if (mState == kStateRunningWithFocus)
        Enter(kStateRunningWithoutFocus, Event::kFocusLost);
    if (mState == kStateRunningWithoutFocus)
        Enter(kStatePaused, Event::kPause);
}

void LifeCycle::OnRawResume()
{
    // A resume from paused leads only to running without focus; focus needs a later raw focus
    // gained.
    if (mState != kStateRunningWithoutFocus && mState != kStateRunningWithFocus)
        Enter(kStateRunningWithoutFocus, Event::kResume);
}

void LifeCycle::OnRawExit()
{
    if (mState == kStateExiting)
        return;
    if (mState == kStateRunningWithFocus)
        Enter(kStateRunningWithoutFocus, Event::kFocusLost);
    if (mState == kStateRunningWithoutFocus)
        Enter(kStatePaused, Event::kPause);
    // Exit from running with focus sends focus lost, pause and exit in that order. The state then
    // becomes exited without a further message.
    if (mState != kStateExiting)
        Enter(kStateExiting, Event::kExit);
    mState = kStateExited;
}

} // namespace Qorv::Brisel
