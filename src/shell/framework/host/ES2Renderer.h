#pragma once
// The GL ES 2.0 renderer of a GL view. On this host the view's layer is a
// surface of the host GL service with its own context, colour buffer and
// depth buffer (framebuffer 0), so the renderer binds that framebuffer,
// sizes the surface from the view and presents it. Renderers made with a
// shared context all use the first one's context while any of them lives.
// Multisampling is not offered by GL ES 2.0 itself: a request for it is
// logged and the renderer draws without it. Main thread only.

class EAGLView;

namespace Platform::Gl {
class IGlContext;
}

class ES2Renderer {
public:
    // Null when the context cannot be made current (nothing stays behind).
    static ES2Renderer* initUsingSharedContext(
        Platform::Gl::IGlContext* layer, bool shared, bool useMSAA);
    ~ES2Renderer();
    ES2Renderer(const ES2Renderer&) = delete;
    ES2Renderer& operator=(const ES2Renderer&) = delete;

    // Makes the working context current (another thread cannot share it here).
    void initSecondaryThread();
    // Sizes the surface to the view's pixels and reads the size back; false
    // (logged) when the framebuffer is not complete.
    bool resizeFromLayer(EAGLView* view);
    void beginRender();
    void stopRender();
    void endRender();

    int backingWidth() const { return mBackingWidth; }
    int backingHeight() const { return mBackingHeight; }
    Platform::Gl::IGlContext* mainContext() const { return mMainContext; }
    bool usingMSAA() const { return mUsingMSAA; }

    // The class's shared context (null when no renderer uses it).
    static Platform::Gl::IGlContext* sharedContext();
    // Called with the surface just before each present (frames read back
    // for PNG files); null removes it.
    using PresentObserver = void (*)(Platform::Gl::IGlContext& surface, void* context);
    static void SetPresentObserver(PresentObserver observer, void* context);

private:
    ES2Renderer() = default;

    Platform::Gl::IGlContext* mMainContext = nullptr;
    Platform::Gl::IGlContext* mWorkingContext = nullptr;
    int mBackingWidth = 0;
    int mBackingHeight = 0;
    unsigned mDefaultFramebuffer = 0; // the surface's own
    bool mUsingSharedContext = false;
    bool mUsingMSAA = false;
};
