#pragma once
// The host's drawing surface: a window or an off-screen buffer with an
// OpenGL ES 2.0 context, presented once per frame and readable back as
// pixels. Two implementations are chosen at run time by CreateGlContext:
//   window    an SDL2 window with a GL ES 2.0 context (a display is there);
//   headless  EGL on Mesa's surfaceless platform with a pbuffer (no display).
// Both draw into framebuffer 0 of the current context, with 8-bit RGBA colour
// and a depth buffer of at least 16 bits. A context belongs to the thread that
// made it current; none of the calls are thread-safe.

#include "platform/gl/FrameImage.h"

#include <memory>
#include <string>

namespace Platform::Gl {

enum class SurfaceKind {
    kAuto, // a window when a display is reachable, else headless
    kWindow,
    kHeadless,
};

struct GlContextOptions {
    SurfaceKind kind = SurfaceKind::kAuto;
    unsigned width = 1280; // drawable size in pixels
    unsigned height = 720;
    std::string title = "Davivov"; // window caption; unused headless
    bool resizable = false; // the user may resize the window
};

class IGlContext {
public:
    virtual ~IGlContext() = default;

    // Which implementation this is.
    virtual SurfaceKind Kind() const = 0;
    // "window" or "headless" and the GL renderer's name, for logs.
    virtual std::string Description() const = 0;

    // Makes the context current on the calling thread; false when the host refuses.
    virtual bool MakeCurrent() = 0;
    // Leaves no context current on the calling thread.
    virtual void ReleaseCurrent() = 0;
    // Ends the frame: swaps the window's buffers, or finishes the pbuffer's
    // drawing. The content of framebuffer 0 is undefined afterwards.
    virtual bool Present() = 0;

    // Drawable size in pixels (after a window was resized by the user too).
    virtual unsigned Width() const = 0;
    virtual unsigned Height() const = 0;
    // Changes the drawable size; the context stays current. False (size kept)
    // when the host refuses or a side is 0.
    virtual bool Resize(unsigned width, unsigned height) = 0;

    // Reads framebuffer 0 of the current context (call before Present) into
    // `image`, rows top to bottom. False when no context of ours is current.
    virtual bool ReadPixels(FrameImage& image) = 0;

    // The host's window object for the platform's input code (an SDL_Window*),
    // null headless.
    virtual void* NativeWindow() const = 0;
};

// Makes a context as `options` asks and makes it current. Auto tries the
// window first when $DISPLAY or $WAYLAND_DISPLAY is set, then headless.
// Returns null with the reason in `error` when no implementation could start.
std::unique_ptr<IGlContext> CreateGlContext(const GlContextOptions& options, std::string* error);

} // namespace Platform::Gl
