#pragma once
// Events injected by tests and scripts, handed out in the order given.

#include "platform/input/HostEvent.h"

#include <cstddef>
#include <deque>

namespace Platform::Input {

class ScriptedEventSource final : public IHostEventSource {
public:
    void Push(const HostEvent& event) { mEvents.push_back(event); }
    void PushTouch(HostEvent::Kind kind, uint32_t id, float x, float y);
    void PushKind(HostEvent::Kind kind);
    size_t Pending() const { return mEvents.size(); }

    bool Poll(HostEvent& event) override;
    void WaitForEvent(uint64_t) override { }

private:
    std::deque<HostEvent> mEvents;
};

} // namespace Platform::Input
