#pragma once
// The SDL window's event queue as host events. Fingers and the left mouse
// button become touches with ids of ours, counted from 1 and never reused,
// at window points. Focus, minimise, restore, low memory and quit pass
// through; other events are dropped. Main thread only (SDL's event queue is the main thread's).

#include "platform/input/HostEvent.h"

#include <memory>

namespace Platform::Input {

// Null when `nativeWindow` (an SDL_Window*, IGlContext::NativeWindow) is null.
std::unique_ptr<IHostEventSource> CreateSdlEventSource(void* nativeWindow);

} // namespace Platform::Input
