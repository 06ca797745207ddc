#pragma once
// Every service of the SDK is a component: a long-lived object with a text
// id that the core drives through the life cycle. The steps are optional:
// a component overrides the ones it has, the others do nothing. Forward
// passes (setup, restore, resume) run in registration order, backward ones
// (suspend, cleanup, teardown) in reverse; all on the main thread.
//   setup     creates in-memory state
//   restore   reads persisted state, starts work that may need others
//   suspend / resume   the application goes to or comes from the background
//   cleanup   the last point at which other components may still be used
//   teardown  releases everything without touching other components

#include <string>

class KorrinComponent {
public:
    virtual ~KorrinComponent() = default;

    virtual std::string getComponentId() const = 0;
    virtual void setup() { }
    virtual void restore() { }
    virtual void suspend() { }
    virtual void resume() { }
    virtual void cleanup() { }
    virtual void teardown() { }
};
