/*
 * Queues events for tests in a deque. Poll hands them out oldest first, and WaitForEvent returns
 * at once.
 */
#include "platform/input/ScriptedEventSource.h"

namespace Platform::Input {

void ScriptedEventSource::PushTouch(HostEvent::Kind kind, uint32_t id, float x, float y)
{
    HostEvent event;
    event.kind = kind;
    event.touchId = id;
    event.x = x;
    event.y = y;
    mEvents.push_back(event);
}

void ScriptedEventSource::PushKind(HostEvent::Kind kind)
{
    // Touch id and position stay 0 for these kinds.
    HostEvent event;
    event.kind = kind;
    mEvents.push_back(event);
}

bool ScriptedEventSource::Poll(HostEvent& event)
{
    if (mEvents.empty())
        return false;
    event = mEvents.front();
    mEvents.pop_front();
    return true;
}

} // namespace Platform::Input
