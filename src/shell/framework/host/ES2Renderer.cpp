/*
 * A renderer works on one GL context: the layer it was given, or the shared context. The first
 * shared renderer sets that shared context, and a count clears it when the last one is destroyed.
 * resizeFromLayer sizes the surface to the view's frame times its content scale. beginRender makes
 * the context current and binds framebuffer 0. endRender gives the class-wide present observer the
 * surface, then presents. stopRender releases the context.
 */
#include "shell/framework/host/ES2Renderer.h"

#include "core/trace/TracePoint.h"
#include "platform/gl/GlContext.h"
#include "shell/framework/host/EAGLView.h"

#include <GLES2/gl2.h>
#include <new>

namespace {

// This state is class-wide: one shared context with its user count, and one present observer for
// all renderers.
Platform::Gl::IGlContext* gSharedContext = nullptr;
int gSharedUsers = 0;
ES2Renderer::PresentObserver gPresentObserver = nullptr;
void* gPresentObserverContext = nullptr;

} // namespace

Platform::Gl::IGlContext* ES2Renderer::sharedContext()
{
    return gSharedContext;
}

ES2Renderer* ES2Renderer::initUsingSharedContext(
    Platform::Gl::IGlContext* layer, bool shared, bool useMSAA)
{
    // A shared request uses the existing shared context and ignores its own layer. The first
    // shared request instead uses its layer, which then becomes the shared context.
    Platform::Gl::IGlContext* context = shared && gSharedContext ? gSharedContext : layer;
    // Failure happens before allocation, so no count or global changes.
    if (context == nullptr || !context->MakeCurrent())
        return nullptr;
    ES2Renderer* renderer = new (std::nothrow) ES2Renderer;
    if (renderer == nullptr)
        return nullptr;
    renderer->mUsingSharedContext = shared;
    if (shared) {
        gSharedContext = context;
        // The count rises only after allocation succeeds, so it matches the destructor's
        // decrement.
        ++gSharedUsers;
    }
    // Only a trace is written; mUsingMSAA stays false.
    if (useMSAA)
        QORV_TRACE(
            "Shell", 50, "multisampling is not available with GL ES 2.0 here; drawing without it");
    renderer->mMainContext = context;
    renderer->mWorkingContext = context;
    glBindFramebuffer(GL_FRAMEBUFFER, renderer->mDefaultFramebuffer);
    return renderer;
}

ES2Renderer::~ES2Renderer()
{
    mWorkingContext = nullptr;
    // Only shared renderers decrement; the last one clears the shared context.
    if (mUsingSharedContext && --gSharedUsers == 0)
        gSharedContext = nullptr;
    mMainContext = nullptr;
}

void ES2Renderer::initSecondaryThread()
{
    // A second context sharing this one's objects would need the host to
    // create contexts in share groups; drawing stays on the main context.
    QORV_TRACE("Shell", 50, "Could not create WorkingContext");
    // The result of MakeCurrent is ignored.
    if (mWorkingContext)
        mWorkingContext->MakeCurrent();
}

bool ES2Renderer::resizeFromLayer(EAGLView* view)
{
    if (mWorkingContext == nullptr || view == nullptr)
        return false;
    const float scale = view->contentScaleFactor();
    // Points become pixels, truncated: a 320x480 frame at scale 2 gives 640x960.
    const unsigned width = unsigned(view->frame().mWidth * scale);
    const unsigned height = unsigned(view->frame().mHeight * scale);
    if (width != mWorkingContext->Width() || height != mWorkingContext->Height())
        mWorkingContext->Resize(width, height);
    // The backing size is read back from the context, so it reflects what the resize actually
    // produced.
    mBackingWidth = int(mWorkingContext->Width());
    mBackingHeight = int(mWorkingContext->Height());
    glBindFramebuffer(GL_FRAMEBUFFER, mDefaultFramebuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        QORV_TRACE_ERROR(
            "Shell", "Failed to make complete framebuffer object %x", unsigned(status));
        return false;
    }
    return true;
}

void ES2Renderer::beginRender()
{
    // The framebuffer is bound only if the context became current.
    if (mWorkingContext && mWorkingContext->MakeCurrent())
        glBindFramebuffer(GL_FRAMEBUFFER, mDefaultFramebuffer);
}

void ES2Renderer::stopRender()
{
    if (mWorkingContext)
        mWorkingContext->ReleaseCurrent();
}

void ES2Renderer::SetPresentObserver(PresentObserver observer, void* context)
{
    gPresentObserver = observer;
    gPresentObserverContext = context;
}

void ES2Renderer::endRender()
{
    if (mWorkingContext == nullptr)
        return;
    // The observer runs before Present, so it sees the finished frame.
    if (gPresentObserver)
        gPresentObserver(*mWorkingContext, gPresentObserverContext);
    mWorkingContext->Present();
}
