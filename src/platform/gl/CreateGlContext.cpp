/*
 * Picks the GL context implementation. An explicit kind goes straight to its backend. Auto tries a
 * window when a display variable is non-empty, then falls back to headless and puts the window's
 * failure in front of the headless error.
 */
#include "platform/gl/GlContextBackends.h"

#include <cstdlib>

namespace Platform::Gl {
namespace {

bool DisplayReachable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

std::unique_ptr<IGlContext> CreateGlContext(const GlContextOptions& options, std::string* error)
{
    switch (options.kind) {
    case SurfaceKind::kWindow:
        return CreateWindowGlContext(options, error);
    case SurfaceKind::kHeadless:
        return CreateHeadlessGlContext(options, error);
    case SurfaceKind::kAuto:
        break;
    }
    std::string windowError;
    if (DisplayReachable()) {
        if (auto context = CreateWindowGlContext(options, &windowError))
            return context;
        // The separator joins the window reason to the headless reason when headless fails too.
        windowError += "; ";
    }
    auto context = CreateHeadlessGlContext(options, error);
    if (!context && error)
        *error = windowError + *error;
    return context;
}

} // namespace Platform::Gl
