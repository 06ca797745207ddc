#pragma once
// The two implementations behind CreateGlContext, reachable one by one for
// tests and for the factory. Both return null with the reason in `error`.

#include "platform/gl/GlContext.h"

namespace Platform::Gl {

std::unique_ptr<IGlContext> CreateHeadlessGlContext(
    const GlContextOptions& options, std::string* error);
std::unique_ptr<IGlContext> CreateWindowGlContext(
    const GlContextOptions& options, std::string* error);

// Reads framebuffer 0 of the current context, `width` x `height` pixels from
// the lower left, into `image` with rows top to bottom; keeps the bound
// framebuffer and pack alignment. False when no GL context is current.
bool ReadCurrentFramebuffer(unsigned width, unsigned height, FrameImage& image);

// Makes a `Context` and starts it with `options`; on failure returns null and
// puts "<label>: <reason>" into `error`.
template <class Context>
std::unique_ptr<IGlContext> StartGlContext(
    const char* label, const GlContextOptions& options, std::string* error)
{
    auto context = std::make_unique<Context>();
    std::string reason;
    if (context->Start(options, reason))
        return context;
    if (error)
        *error = std::string(label) + ": " + reason;
    return nullptr;
}

// The current context's renderer name ("" without a context).
std::string CurrentRendererName();

} // namespace Platform::Gl
