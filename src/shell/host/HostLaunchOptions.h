#pragma once
// How the host launches the application: the kind and size of the surface,
// the clock and event source of the run loop (a virtual clock and injected
// events in tests), where to write frames, and the notification that
// launched it, if any. Its address is the launch options property.

#include "platform/gl/GlContext.h"

#include <string>

namespace Platform::Input {
class IHostEventSource;
}
namespace Platform::Notify {
struct HostLocalNotification;
struct HostPushPayload;
} // namespace Platform::Notify
namespace Platform::Os {
class IFrameClock;
}

namespace Qorv::Brisel {

struct HostLaunchOptions {
    Platform::Gl::SurfaceKind surface = Platform::Gl::SurfaceKind::kAuto;
    unsigned width = 1280; // window points
    unsigned height = 720;
    std::string title = "Davivov";
    // A window the person may resize (the drawing follows its size).
    bool resizable = true;
    // Null: the host's monotonic clock.
    Platform::Os::IFrameClock* clock = nullptr;
    // Null: the window's own events (none headless).
    Platform::Input::IHostEventSource* events = nullptr;
    // Frames are written here as PNG files when not empty: the first
    // presented frame and then every frameInterval-th.
    std::string framesDirectory;
    unsigned frameInterval = 1;
    // The run ends with the frame of this number (0: when the window closes).
    unsigned frameLimit = 0;
    const Platform::Notify::HostPushPayload* remoteNotification = nullptr;
    const Platform::Notify::HostLocalNotification* localNotification = nullptr;
};

} // namespace Qorv::Brisel
