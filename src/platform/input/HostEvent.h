#pragma once
// What the host's window system reports, translated into the platform
// shell's terms: touches with our own ids, focus, minimise and restore, the
// window's new size, low memory and quit. Mouse presses and drags count as
// touches.

#include <cstdint>

namespace Platform::Input {

struct HostEvent {
    enum Kind : int {
        kTouchDown,
        kTouchMove,
        kTouchUp,
        kTouchCancel, // the host took the touch away
        kFocusGained,
        kFocusLost,
        kMinimized, // the application goes to the background
        kRestored, // it comes back to the foreground
        kResized, // the person resized the window: x and y its new size in points
        kLowMemory,
        kQuit,
    };

    Kind kind = kQuit;
    // Touches: a number of ours, never reused while the source lives (never
    // an address); position in window points, as the view sees it.
    // kResized: x and y are the window's width and height in points.
    uint32_t touchId = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class IHostEventSource {
public:
    virtual ~IHostEventSource() = default;
    // The next event, or false when none is waiting.
    virtual bool Poll(HostEvent& event) = 0;
    // Waits up to `nanoseconds` for an event to arrive (0: does not wait).
    virtual void WaitForEvent(uint64_t nanoseconds) = 0;
};

} // namespace Platform::Input
