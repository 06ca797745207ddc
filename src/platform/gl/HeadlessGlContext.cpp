// Off-screen drawing through EGL on Mesa's surfaceless platform: no display
// server and no GPU device is needed (Mesa falls back to its software
// rasteriser). Framebuffer 0 is a pbuffer surface of the requested size.
//
// EGL hands out one display per platform, and eglTerminate releases every
// context made on it. The display is therefore initialised on first use and
// kept until the process ends: terminating it would also unload Mesa's driver
// and with it the only references to the driver's own allocations, and the
// next context would pay for loading the driver again.

#include "platform/gl/GlContextBackends.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace Platform::Gl {
namespace {

// Guards g_display so that two threads starting contexts at once initialise the display only once.
std::mutex g_displayMutex;
// The shared surfaceless display, set only after eglInitialize succeeds and never reset.
EGLDisplay g_display = EGL_NO_DISPLAY;

// Matches `name` only as a whole space-separated word of `list`, so a name that is a prefix of a
// longer extension does not count. A null list gives false.
bool HasExtension(const char* list, const char* name)
{
    const size_t length = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool starts = p == list || p[-1] == ' ';
        if (starts && (p[length] == ' ' || p[length] == '\0'))
            return true;
    }
    return false;
}

// Formats the failing call's name with eglGetError's code as hex, for error messages.
std::string EglError(const char* what)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", unsigned(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Returns the cached display if there is one. Otherwise it checks the client extensions (queried
// with EGL_NO_DISPLAY), gets the surfaceless platform display through the extension entry point
// and initialises it. Any failure leaves g_display unset, so the next call tries again from the
// start.
EGLDisplay AcquireDisplay(std::string& error)
{
    std::lock_guard<std::mutex> lock(g_displayMutex);
    if (g_display != EGL_NO_DISPLAY)
        return g_display;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return EGL_NO_DISPLAY;
    }
    // eglGetPlatformDisplayEXT is an extension function reachable only through eglGetProcAddress;
    // a null address is treated the same as no display.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
        ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
        : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY) {
        error = EglError("eglGetPlatformDisplayEXT(surfaceless)");
        return EGL_NO_DISPLAY;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        error = EglError("eglInitialize");
        return EGL_NO_DISPLAY;
    }
    g_display = display;
    return display;
}

// Asks for one pbuffer-capable GL ES 2.0 config with 8-bit RGBA and at least 16 depth bits.
// eglChooseConfig can succeed with zero matches, which is why the count is checked too.
bool ChooseConfig(EGLDisplay display, EGLConfig& config)
{
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
        EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLint count = 0;
    return eglChooseConfig(display, attributes, &config, 1, &count) && count > 0;
}

// Owns one EGL context and pbuffer on the shared display. The destructor frees only what Start
// managed to create, and it never terminates the display.
class HeadlessGlContext final : public IGlContext {
public:
    ~HeadlessGlContext() override;
    bool Start(const GlContextOptions& options, std::string& error);

    SurfaceKind Kind() const override { return SurfaceKind::kHeadless; }
    std::string Description() const override { return "headless (" + m_renderer + ")"; }
    bool MakeCurrent() override;
    void ReleaseCurrent() override;
    bool Present() override;
    unsigned Width() const override { return m_width; }
    unsigned Height() const override { return m_height; }
    bool Resize(unsigned width, unsigned height) override;
    bool ReadPixels(FrameImage& image) override;
    void* NativeWindow() const override { return nullptr; }

private:
    EGLSurface MakeSurface(unsigned width, unsigned height) const;
    // True only when this object's context is the one current on the calling thread.
    bool IsCurrent() const
    {
        return m_context != EGL_NO_CONTEXT && eglGetCurrentContext() == m_context;
    }

    // Stays EGL_NO_DISPLAY until Start reaches the display, which tells the destructor there is
    // nothing to free.
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLConfig m_config = nullptr;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    unsigned m_width = 0;
    unsigned m_height = 0;
    std::string m_renderer;
};

// Unbinds the context first if it is current on this thread, then destroys the surface and the
// context. The display itself stays initialised.
HeadlessGlContext::~HeadlessGlContext()
{
    if (m_display == EGL_NO_DISPLAY)
        return;
    if (IsCurrent())
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface != EGL_NO_SURFACE)
        eglDestroySurface(m_display, m_surface);
    if (m_context != EGL_NO_CONTEXT)
        eglDestroyContext(m_display, m_context);
}

bool HeadlessGlContext::Start(const GlContextOptions& options, std::string& error)
{
    // Checked before touching EGL, so a zero side fails without initialising the display.
    if (options.width == 0 || options.height == 0) {
        error = "a drawable side is 0";
        return false;
    }
    m_display = AcquireDisplay(error);
    if (m_display == EGL_NO_DISPLAY)
        return false;
    // eglBindAPI selects GL ES for the eglCreateContext call that follows on this thread.
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !ChooseConfig(m_display, m_config)) {
        error = "no EGL configuration with RGBA8, depth and GL ES 2.0 on the surfaceless platform";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, contextAttributes);
    if (m_context == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext");
        return false;
    }
    m_surface = MakeSurface(options.width, options.height);
    if (m_surface == EGL_NO_SURFACE) {
        error = EglError("eglCreatePbufferSurface");
        return false;
    }
    m_width = options.width;
    m_height = options.height;
    // Start leaves the context current, as CreateGlContext promises; CurrentRendererName below
    // needs it current.
    if (!MakeCurrent()) {
        error = EglError("eglMakeCurrent");
        return false;
    }
    m_renderer = CurrentRendererName();
    return true;
}

// Makes a pbuffer of the given size with the chosen config; the caller owns the surface it
// returns.
EGLSurface HeadlessGlContext::MakeSurface(unsigned width, unsigned height) const
{
    const EGLint attributes[] = {EGL_WIDTH, EGLint(width), EGL_HEIGHT, EGLint(height), EGL_NONE};
    return eglCreatePbufferSurface(m_display, m_config, attributes);
}

bool HeadlessGlContext::MakeCurrent()
{
    return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

void HeadlessGlContext::ReleaseCurrent()
{
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// A pbuffer has nothing to swap, so glFinish waits until all queued drawing has reached the
// surface. It returns false when the context is not current on this thread.
bool HeadlessGlContext::Present()
{
    if (!IsCurrent())
        return false;
    glFinish();
    return true;
}

// Builds the new pbuffer and switches to it before destroying the old one. Any failure therefore
// leaves the old surface and the stored size in place.
bool HeadlessGlContext::Resize(unsigned width, unsigned height)
{
    // 0x7FFFFFFF is the largest EGLint, the type MakeSurface casts the sides to.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return false;
    EGLSurface surface = MakeSurface(width, height);
    if (surface == EGL_NO_SURFACE)
        return false;
    if (!eglMakeCurrent(m_display, surface, surface, m_context)) {
        eglDestroySurface(m_display, surface);
        return false;
    }
    eglDestroySurface(m_display, m_surface);
    m_surface = surface;
    m_width = width;
    m_height = height;
    return true;
}

// Reads only when our context is current on this thread, using the stored pbuffer size.
bool HeadlessGlContext::ReadPixels(FrameImage& image)
{
    return IsCurrent() && ReadCurrentFramebuffer(m_width, m_height, image);
}

} // namespace

// Headless failures come back as "headless GL: <reason>".
std::unique_ptr<IGlContext> CreateHeadlessGlContext(
    const GlContextOptions& options, std::string* error)
{
    return StartGlContext<HeadlessGlContext>("headless GL", options, error);
}

} // namespace Platform::Gl
