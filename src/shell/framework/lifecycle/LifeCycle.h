#pragma once
// The life-cycle state machine. It turns the raw life-cycle messages that the
// platform shell posts into one state, then reports each step first as the
// standard message (sent synchronously) and then to every listener. Messages
// that make no sense in the current state are ignored. Main thread only.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/application/ListenerVector.h"
#include "shell/framework/lifecycle/ILifeCycleListener.h"
#include "shell/framework/messaging/IHandler.h"

namespace Qorv::Messaging {
class Server;
}

namespace Qorv::Brisel {

class ISystem;

class LifeCycle : public Messaging::IHandler {
public:
    enum State : int {
        kStateCreated = 0,
        kStateExited = 1,
        kStateExiting = 2,
        kStatePaused = 3,
        kStateRunningWithoutFocus = 4,
        kStateRunningWithFocus = 5,
        kStateStarted = 6,
    };

    // The variant for this platform; null when memory ran out.
    static LifeCycle* Create(Allocator::ICoreAllocator* allocator, ISystem* system);

    LifeCycle() = default;
    ~LifeCycle() override = default;

    virtual int GetState() const { return mState; }
    // Registers for the six raw ids and runs the start at once (state 5).
    virtual void Init(ISystem* system, Allocator::ICoreAllocator* allocator);
    virtual void Shutdown();
    bool HandleMessage(unsigned id, void* payload) override;

    void AddLifeCycleListener(ILifeCycleListener* listener) { mListeners.AddListener(listener); }
    void RemoveLifeCycleListener(ILifeCycleListener* listener)
    {
        mListeners.RemoveListener(listener);
    }

protected:
    virtual void OnRawExit();
    virtual void OnRawFocusGained();
    virtual void OnRawFocusLost();
    virtual void OnRawPause();
    virtual void OnRawResume();
    virtual void OnRawStart();

private:
    enum class Event { kStart, kResume, kFocusGained, kFocusLost, kPause, kExit };

    // Stores the state, then sends the event's standard message and calls the listeners.
    void Enter(State state, Event event);

    int mState = kStateCreated;
    Messaging::Server* mDispatcher = nullptr;
    Allocator::ICoreAllocator* mAllocator = nullptr;
    ISystem* mSystem = nullptr;
    ListenerVector<ILifeCycleListener> mListeners;
};

} // namespace Qorv::Brisel
