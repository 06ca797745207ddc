#pragma once
// The full-screen GL view. It runs the frame pump on a repeating timer of the
// run loop (1/30 s by default): each tick posts the raw update and drains the
// dispatcher, and ends the run once the system is no longer alive. A re-entry
// guard drops a tick that arrives while a frame runs (a nested run-loop
// pass). It also follows up to five touches and posts them as raw pointer
// messages in pixels. Its "layer" is the host surface it draws into.
// Main thread only.

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>

namespace Platform::Gl {
class IGlContext;
}
namespace Platform::Os {
class RunLoop;
}
namespace Qorv::Messaging {
class Server;
}
namespace Qorv::Brisel {
class System;
struct PlatformScreen;
} // namespace Qorv::Brisel

class ES2Renderer;

// A platform touch as the view sees it: our own id and the position in points.
struct PlatformTouch {
    uint32_t mId = 0;
    float mX = 0.0f;
    float mY = 0.0f;
};

class EAGLView {
public:
    struct Frame {
        float mX = 0.0f;
        float mY = 0.0f;
        float mWidth = 0.0f;
        float mHeight = 0.0f;
    };

    static constexpr unsigned kDefaultFpsLimit = 30;

    // `layer` is the surface drawn into (not owned); `runLoop` the loop the
    // frame timer runs on (not owned).
    EAGLView(const Frame& frame, bool enableRetinaDisplay,
        const Qorv::Brisel::PlatformScreen* screen, unsigned index, Platform::Gl::IGlContext* layer,
        Platform::Os::RunLoop* runLoop);
    ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    void setSystem(Qorv::Brisel::System* system) { mSystem = system; }
    void setAllocator(Qorv::Allocator::ICoreAllocator* allocator) { mAllocator = allocator; }
    void setDispatcher(Qorv::Messaging::Server* dispatcher) { mDispatcher = dispatcher; }
    Qorv::Brisel::System* system() const { return mSystem; }

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return mAnimating; }
    unsigned getFpsLimit() const { return mFpsLimit; }
    // A running timer restarts with the new period; 0 is refused.
    void setFpsLimit(unsigned fps);
    bool drawingView() const { return mDrawingView; }
    // Called after every frame the pump runs (not for dropped ticks).
    void setFrameObserver(std::function<void()> observer) { mFrameObserver = std::move(observer); }

    // One frame (the timer's selector).
    void drawView();
    // Resizes the renderer from the layer, then draws.
    void layoutSubviews();

    static unsigned GetPointerCountMax() { return 5; }
    void ScaleTouchCoordinates(float& x, float& y) const;
    void GenerateRawTouchEvent(unsigned messageId, float x, float y, uint32_t touchId);
    void touchesBegan(const PlatformTouch* touches, size_t count);
    void touchesMoved(const PlatformTouch* touches, size_t count);
    void touchesEnded(const PlatformTouch* touches, size_t count);
    void touchesCancelled();
    size_t followedTouchCount() const { return mTouches.size(); }

    ES2Renderer* getRenderer() const { return mRenderer; }
    void setRenderer(ES2Renderer* renderer) { mRenderer = renderer; }

    // Native view geometry, in points.
    const Frame& frame() const { return mFrame; }
    void setFrame(const Frame& frame) { mFrame = frame; }
    void setCenter(float x, float y);
    float rotation() const { return mRotation; }
    void setRotation(float radians) { mRotation = radians; }
    float contentScaleFactor() const { return mContentScaleFactor; }
    Platform::Gl::IGlContext* layer() const { return mLayer; }
    unsigned index() const { return mIndex; }
    // The renderer is resized from the layer before the next frame.
    void setNeedsLayout() { mNeedsLayout = true; }

private:
    // Scales the touch to pixels and posts it.
    void PostTouch(unsigned messageId, const PlatformTouch& touch);

    Qorv::Brisel::System* mSystem = nullptr;
    Qorv::Allocator::ICoreAllocator* mAllocator = nullptr;
    Qorv::Messaging::Server* mDispatcher = nullptr;
    ES2Renderer* mRenderer = nullptr;
    Platform::Gl::IGlContext* mLayer;
    Platform::Os::RunLoop* mRunLoop;
    uint32_t mAnimationTimer = 0;
    bool mAnimating = false;
    bool mDrawingView = false;
    bool mNeedsLayout = false;
    unsigned mFpsLimit = kDefaultFpsLimit;
    std::set<uint32_t> mTouches;
    std::function<void()> mFrameObserver;
    Frame mFrame;
    float mRotation = 0.0f;
    float mContentScaleFactor = 1.0f;
    unsigned mIndex;
};
