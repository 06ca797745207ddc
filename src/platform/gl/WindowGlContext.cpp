// A desktop window through SDL2 with an OpenGL ES 2.0 context. Only the
// video subsystem is started here; the platform's input code pumps the
// window's events through NativeWindow().

#include "platform/gl/GlContextBackends.h"

#include <SDL2/SDL.h>

#include <GLES2/gl2.h>

namespace Platform::Gl {
namespace {

// A resizable window keeps at least this many points.
constexpr unsigned kMinimumWidth = 480;
constexpr unsigned kMinimumHeight = 270;

// Appends SDL's last error message to the name of the failing call.
std::string SdlError(const char* what)
{
    return std::string(what) + " failed: " + SDL_GetError();
}

// Resets SDL's GL attributes to their defaults, then requests an ES 2.0 context with 8-bit RGBA,
// 16-bit depth and double buffering. It must run before the window and context are made, since
// they read these settings.
void RequestEs2Attributes()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Owns an SDL window, its GL context and one start of SDL's video subsystem. The destructor
// releases only what Start obtained.
class WindowGlContext final : public IGlContext {
public:
    ~WindowGlContext() override;
    bool Start(const GlContextOptions& options, std::string& error);

    SurfaceKind Kind() const override { return SurfaceKind::kWindow; }
    std::string Description() const override;
    bool MakeCurrent() override;
    void ReleaseCurrent() override;
    bool Present() override;
    unsigned Width() const override;
    unsigned Height() const override;
    bool Resize(unsigned width, unsigned height) override;
    bool ReadPixels(FrameImage& image) override;
    void* NativeWindow() const override { return m_window; }

private:
    // True only when this context is current on the calling thread.
    bool IsCurrent() const
    {
        return m_context != nullptr && SDL_GL_GetCurrentContext() == m_context;
    }

    // Set once SDL_InitSubSystem succeeded, so the destructor pairs each successful start with one
    // SDL_QuitSubSystem.
    bool m_videoStarted = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::string m_renderer;
};

// Tears down in reverse order of Start: the context (unbound first if current), then the window,
// then the video subsystem.
WindowGlContext::~WindowGlContext()
{
    if (m_context) {
        if (IsCurrent())
            SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowGlContext::Start(const GlContextOptions& options, std::string& error)
{
    // Sides outside 1..16384 are refused before SDL is started or any int cast happens.
    if (options.width == 0 || options.height == 0 || options.width > 16384
        || options.height > 16384) {
        error = "the window size is out of range";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SdlError("SDL_InitSubSystem(video)");
        return false;
    }
    m_videoStarted = true;
    RequestEs2Attributes();
    // ALLOW_HIGHDPI lets the drawable have more pixels than the window has points, which is why
    // Width and Height ask SDL for the drawable size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
        SDL_WINDOWPOS_CENTERED, int(options.width), int(options.height), flags);
    if (!m_window) {
        error = SdlError("SDL_CreateWindow");
        return false;
    }
    // Only a resizable window gets a minimum size.
    if (options.resizable)
        SDL_SetWindowMinimumSize(m_window, int(kMinimumWidth), int(kMinimumHeight));
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = SdlError("SDL_GL_CreateContext (GL ES 2.0)");
        return false;
    }
    // Start leaves the context current, as CreateGlContext promises; CurrentRendererName below
    // needs it.
    if (!MakeCurrent()) {
        error = SdlError("SDL_GL_MakeCurrent");
        return false;
    }
    m_renderer = CurrentRendererName();
    return true;
}

std::string WindowGlContext::Description() const
{
    return std::string("window on ") + SDL_GetCurrentVideoDriver() + " (" + m_renderer + ")";
}

bool WindowGlContext::MakeCurrent()
{
    return SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

void WindowGlContext::ReleaseCurrent()
{
    SDL_GL_MakeCurrent(m_window, nullptr);
}

bool WindowGlContext::Present()
{
    if (!IsCurrent())
        return false;
    // Presents by swapping the window's front and back buffers.
    SDL_GL_SwapWindow(m_window);
    return true;
}

// Asks SDL every time for the drawable size in pixels, so user resizes and high-DPI scaling are
// followed. A non-positive answer becomes 0.
unsigned WindowGlContext::Width() const
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    return width > 0 ? unsigned(width) : 0;
}

unsigned WindowGlContext::Height() const
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    return height > 0 ? unsigned(height) : 0;
}

// Only asks SDL to resize the window and then returns true. The size seen through Width and Height
// is whatever SDL reports afterwards.
bool WindowGlContext::Resize(unsigned width, unsigned height)
{
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return false;
    SDL_SetWindowSize(m_window, int(width), int(height));
    return true;
}

// Uses the drawable's current size, so a readback after a user resize gets the new dimensions.
bool WindowGlContext::ReadPixels(FrameImage& image)
{
    return IsCurrent() && ReadCurrentFramebuffer(Width(), Height(), image);
}

} // namespace

// Window failures come back as "window GL: <reason>".
std::unique_ptr<IGlContext> CreateWindowGlContext(
    const GlContextOptions& options, std::string* error)
{
    return StartGlContext<WindowGlContext>("window GL", options, error);
}

} // namespace Platform::Gl
