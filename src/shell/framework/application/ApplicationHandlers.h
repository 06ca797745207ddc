#pragma once
// The application's three message handlers: the update handler turns the
// frame pump's raw update into the standard update and OnUpdate calls
// (skipped while paused); the memory handler turns raw low memory into the
// standard message and memory-listener calls; the system-key handler turns
// the back key into an exit unless the application takes it.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/application/IApplication.h"
#include "shell/framework/application/ListenerVector.h"
#include "shell/framework/messaging/IHandler.h"

namespace Qorv::Brisel {

class ISystem;

class ApplicationHandler : public Messaging::IHandler {
public:
    virtual void Init(
        IApplication* application, ISystem* system, Allocator::ICoreAllocator* allocator);
    virtual void Shutdown();

protected:
    // The id the handler registers for.
    virtual unsigned GetMessageId() const = 0;

    Allocator::ICoreAllocator* mAllocator = nullptr;
    ISystem* mSystem = nullptr;
    IApplication* mApplication = nullptr;
};

// A handler with a list of listeners on the application's allocator.
template <typename Listener> class ListeningHandler : public ApplicationHandler {
public:
    void Init(
        IApplication* application, ISystem* system, Allocator::ICoreAllocator* allocator) override
    {
        mListeners.SetAllocator(allocator);
        ApplicationHandler::Init(application, system, allocator);
    }
    void AddListener(Listener* listener) { mListeners.AddListener(listener); }
    void RemoveListener(Listener* listener) { mListeners.RemoveListener(listener); }

protected:
    ListenerVector<Listener> mListeners;
};

class UpdateHandler : public ListeningHandler<IUpdateListener> {
public:
    bool HandleMessage(unsigned id, void* payload) override;

protected:
    unsigned GetMessageId() const override;
};

class MemoryHandler : public ListeningHandler<IMemoryListener> {
public:
    bool HandleMessage(unsigned id, void* payload) override;

protected:
    unsigned GetMessageId() const override;
};

class SystemKeyHandler : public ApplicationHandler {
public:
    bool HandleMessage(unsigned id, void* payload) override;

protected:
    unsigned GetMessageId() const override;
};

} // namespace Qorv::Brisel
