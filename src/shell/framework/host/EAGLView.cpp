/*
 * The GL view runs frames off a repeating run-loop timer. Each drawView may resize the renderer,
 * posts kRawUpdate and drains the dispatcher, then calls the frame observer. It asks the app
 * delegate to terminate once the system is no longer alive. Touch callbacks keep a set of followed
 * ids, scale points to pixels by the content scale and post pointer messages to the touch screen.
 * Touch messages need both setDispatcher and setAllocator; without either they are dropped.
 */
#include "shell/framework/host/EAGLView.h"

#include "platform/os/RunLoop.h"
#include "shell/framework/host/ES2Renderer.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/main/System.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

using namespace Qorv::Brisel;

EAGLView::EAGLView(const Frame& frame, bool enableRetinaDisplay, const PlatformScreen* screen,
    unsigned index, Platform::Gl::IGlContext* layer, Platform::Os::RunLoop* runLoop)
    : mLayer(layer)
    , mRunLoop(runLoop)
    , mFrame(frame)
    , mIndex(index)
{
    // The content scale comes from the screen only when retina is enabled and a screen is given;
    // otherwise it stays 1.
    if (enableRetinaDisplay && screen)
        mContentScaleFactor = screen->mScale;
}

EAGLView::~EAGLView()
{
    stopAnimation();
}

void EAGLView::startAnimation()
{
    if (mAnimating || mRunLoop == nullptr)
        return;
    mAnimationTimer
        = mRunLoop->AddRepeatingTimer(1000000000ull / mFpsLimit, [this] { drawView(); });
    // A zero timer id counts as failure, leaving the view not animating so a later start can try
    // again.
    mAnimating = mAnimationTimer != 0;
}

void EAGLView::stopAnimation()
{
    if (!mAnimating)
        return;
    // mRunLoop is non-null here, because mAnimating is only set after startAnimation checked it.
    mRunLoop->RemoveTimer(mAnimationTimer);
    mAnimationTimer = 0;
    mAnimating = false;
}

void EAGLView::setFpsLimit(unsigned fps)
{
    if (fps == 0)
        return;
    mFpsLimit = fps;
    if (mAnimating) {
        // Restarting is the only way a running timer picks up the new period.
        stopAnimation();
        startAnimation();
    }
}

void EAGLView::drawView()
{
    // A tick that arrives during a frame, from a nested run-loop pass, is dropped without running
    // the observer.
    if (mDrawingView)
        return;
    mDrawingView = true;
    if (mNeedsLayout && mRenderer)
        mRenderer->resizeFromLayer(this);
    // The layout flag is cleared even without a renderer, so a renderer set later is not resized
    // from an old request.
    mNeedsLayout = false;
    if (mDispatcher) {
        mDispatcher->MessagePost(MessageId::kRawUpdate, nullptr, 0);
        mDispatcher->ProcessQueue();
    }
    if (mFrameObserver)
        mFrameObserver();
    // Termination is checked after the frame has been dispatched, so the last queued messages are
    // still processed.
    if (mSystem && !mSystem->IsAlive()) {
        if (IAppDelegate* delegate = PlatformApplication::Shared().GetDelegate())
            delegate->Terminate(mSystem, true);
    }
    mDrawingView = false;
}

void EAGLView::layoutSubviews()
{
    if (mRenderer)
        mRenderer->resizeFromLayer(this);
    drawView();
}

void EAGLView::setCenter(float x, float y)
{
    // Only the origin moves: centre 160,240 with size 320x480 gives origin 0,0.
    mFrame.mX = x - mFrame.mWidth * 0.5f;
    mFrame.mY = y - mFrame.mHeight * 0.5f;
}

void EAGLView::ScaleTouchCoordinates(float& x, float& y) const
{
    x *= mContentScaleFactor;
    y *= mContentScaleFactor;
}

void EAGLView::GenerateRawTouchEvent(unsigned messageId, float x, float y, uint32_t touchId)
{
    if (mDispatcher == nullptr || mAllocator == nullptr)
        return;
    auto* message = NewMessage<MessagePointer>(mAllocator, kTargetTouchScreen);
    if (message == nullptr)
        return;
    message->mX = x;
    message->mY = y;
    message->mPointerId = touchId;
    mDispatcher->MessagePost(messageId, message, 0);
}

void EAGLView::PostTouch(unsigned messageId, const PlatformTouch& touch)
{
    float x = touch.mX, y = touch.mY;
    ScaleTouchCoordinates(x, y);
    GenerateRawTouchEvent(messageId, x, y, touch.mId);
}

void EAGLView::touchesBegan(const PlatformTouch* touches, size_t count)
{
    // A batch that would take the followed count over five is rejected whole and every followed
    // touch is cancelled. For example, 4 followed plus 2 new is 6.
    if (mTouches.size() + count > GetPointerCountMax()) {
        touchesCancelled();
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        // A repeated id keeps one set entry but still posts another down.
        mTouches.insert(touches[i].mId);
        PostTouch(MessageId::kRawPointerDown, touches[i]);
    }
}

void EAGLView::touchesMoved(const PlatformTouch* touches, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // Moves of touches that are not followed, such as those in a rejected batch, are ignored.
        if (mTouches.count(touches[i].mId) != 0)
            PostTouch(MessageId::kRawPointerMove, touches[i]);
    }
}

void EAGLView::touchesEnded(const PlatformTouch* touches, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // erase reports whether the id was followed, so each touch posts at most one up.
        if (mTouches.erase(touches[i].mId) != 0)
            PostTouch(MessageId::kRawPointerUp, touches[i]);
    }
}

void EAGLView::touchesCancelled()
{
    if (mDispatcher && mAllocator) {
        if (auto* message = NewMessage<Message>(mAllocator, kTargetTouchScreen))
            mDispatcher->MessagePost(MessageId::kRawPointerCancelAll, message, 0);
    }
    // The set is cleared even when no cancel message could be posted.
    mTouches.clear();
}
