/*
 * Translates SDL events for one window into HostEvents. Poll drains SDL's queue until an event
 * translates; events for other windows, and kinds with no counterpart, are discarded. Fingers and
 * the left mouse button share one counter for touch ids, so ids start at 1 and never collide, and
 * 0 means no mouse touch is in progress. Finger ids are tracked per touch device and finger in a
 * map, from down to up.
 */
#include "platform/input/SdlEventSource.h"

#include <SDL2/SDL.h>

#include <map>
#include <utility>

namespace Platform::Input {

namespace {

class SdlEventSource final : public IHostEventSource {
public:
    explicit SdlEventSource(SDL_Window* window)
        : mWindow(window)
        , mWindowId(SDL_GetWindowID(window))
    {
        // Touches come as fingers; the synthetic mouse events SDL derives
        // from them would count each finger twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    }

    bool Poll(HostEvent& event) override
    {
        SDL_Event sdl;
        while (SDL_PollEvent(&sdl)) {
            if (Translate(sdl, event))
                return true;
        }
        return false;
    }

    void WaitForEvent(uint64_t nanoseconds) override
    {
        // Truncates to milliseconds, so waits under 1 ms return at once. Passing null leaves the
        // event in SDL's queue for the next Poll.
        const int milliseconds = int(nanoseconds / 1000000);
        if (milliseconds > 0 && SDL_WaitEventTimeout(nullptr, milliseconds) == 0)
            return;
    }

private:
    bool Translate(const SDL_Event& sdl, HostEvent& event);
    bool TranslateWindow(const SDL_WindowEvent& window, HostEvent& event);
    bool TranslateFinger(const SDL_TouchFingerEvent& finger, HostEvent& event);
    bool TranslateMouse(const SDL_Event& sdl, HostEvent& event);

    SDL_Window* mWindow;
    uint32_t mWindowId;
    uint32_t mLastTouchId = 0;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, uint32_t> mFingers;
    uint32_t mMouseTouch = 0; // 0 while the button is up
};

bool SdlEventSource::Translate(const SDL_Event& sdl, HostEvent& event)
{
    // Clears fields left from an earlier event, since only some kinds set the touch id and
    // position.
    event = HostEvent();
    switch (sdl.type) {
    case SDL_QUIT:
        event.kind = HostEvent::kQuit;
        return true;
    case SDL_APP_LOWMEMORY:
        event.kind = HostEvent::kLowMemory;
        return true;
    case SDL_WINDOWEVENT:
        return sdl.window.windowID == mWindowId && TranslateWindow(sdl.window, event);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return TranslateFinger(sdl.tfinger, event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        return TranslateMouse(sdl, event);
    default:
        return false;
    }
}

bool SdlEventSource::TranslateWindow(const SDL_WindowEvent& window, HostEvent& event)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        event.kind = HostEvent::kFocusGained;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        event.kind = HostEvent::kFocusLost;
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        event.kind = HostEvent::kMinimized;
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        event.kind = HostEvent::kRestored;
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        event.kind = HostEvent::kQuit;
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Sizes of zero or less are dropped rather than reported.
        if (window.data1 <= 0 || window.data2 <= 0)
            return false;
        event.kind = HostEvent::kResized;
        event.x = float(window.data1);
        event.y = float(window.data2);
        return true;
    default:
        return false;
    }
}

bool SdlEventSource::TranslateFinger(const SDL_TouchFingerEvent& finger, HostEvent& event)
{
    // A window id of 0 is accepted as a finger not tied to any window.
    if (finger.windowID != 0 && finger.windowID != mWindowId)
        return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(mWindow, &width, &height);
    // SDL gives finger positions from 0 to 1; in an 800 by 600 window, x 0.5 becomes 400 points.
    event.x = finger.x * float(width);
    event.y = finger.y * float(height);
    const auto key = std::make_pair(finger.touchId, finger.fingerId);
    const auto found = mFingers.find(key);
    // A down, or a move for a finger never seen going down, starts a new touch with a fresh id. A
    // repeated down for a known finger also gets a fresh id.
    if (finger.type == SDL_FINGERDOWN || found == mFingers.end()) {
        if (finger.type == SDL_FINGERUP)
            return false; // an end of a finger we never saw begin
        event.touchId = ++mLastTouchId;
        mFingers[key] = event.touchId;
        event.kind = HostEvent::kTouchDown;
        return true;
    }
    event.touchId = found->second;
    event.kind = finger.type == SDL_FINGERUP ? HostEvent::kTouchUp : HostEvent::kTouchMove;
    if (finger.type == SDL_FINGERUP)
        mFingers.erase(found);
    return true;
}

bool SdlEventSource::TranslateMouse(const SDL_Event& sdl, HostEvent& event)
{
    if (sdl.type == SDL_MOUSEMOTION) {
        // Moves count only while the left button holds a touch, and only over this window.
        if (mMouseTouch == 0 || sdl.motion.windowID != mWindowId)
            return false;
        event.x = float(sdl.motion.x);
        event.y = float(sdl.motion.y);
        event.kind = HostEvent::kTouchMove;
        event.touchId = mMouseTouch;
        return true;
    }
    const SDL_MouseButtonEvent& button = sdl.button;
    // Only the left button counts. Presses SDL synthesizes from touches are skipped, since fingers
    // are already reported.
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID
        || button.windowID != mWindowId)
        return false;
    event.x = float(button.x);
    event.y = float(button.y);
    if (sdl.type == SDL_MOUSEBUTTONDOWN) {
        // A second press while a mouse touch is in progress is ignored.
        if (mMouseTouch != 0)
            return false;
        mMouseTouch = ++mLastTouchId;
        event.kind = HostEvent::kTouchDown;
        event.touchId = mMouseTouch;
        return true;
    }
    // A release with no press seen is dropped.
    if (mMouseTouch == 0)
        return false;
    event.kind = HostEvent::kTouchUp;
    event.touchId = mMouseTouch;
    mMouseTouch = 0;
    return true;
}

} // namespace

std::unique_ptr<IHostEventSource> CreateSdlEventSource(void* nativeWindow)
{
    // nativeWindow must be an SDL_Window; null gives no source.
    if (nativeWindow == nullptr)
        return nullptr;
    return std::make_unique<SdlEventSource>(static_cast<SDL_Window*>(nativeWindow));
}

} // namespace Platform::Input
