#pragma once
// Shows a content area larger than the view: the subviews are drawn shifted
// by the content offset and clipped to the view's screen rectangle. A drag
// moves the offset with the finger, a release flings it (decelerating by 90
// points per second each second) or, in paging mode, glides to the nearest
// page; the offset always stays within [0, content - view size]. A thin
// grey bar shows the vertical position and fades out after a move.

#include "objects/views/MPP_UIView.h"

#include "engine/txmath/TXRect.h"

#include <functional>

class UITouch;

class UIScrollView : public MPP_UIView {
    D_DECLARE_CLASS(UIScrollView, MPP_UIView)

public:
    // Touch record states.
    static constexpr int kStateDragging = 1;
    static constexpr int kStateReleasedWithoutFling = 2;

    // Stores the size; the offset returns to (0, 0) and any motion stops.
    virtual void _set_contentSize(const CGSize& size);
    virtual CGSize _get_contentSize() { return m_ContentSize; }
    // At once (`animated` is ignored).
    virtual void setContentOffset(CGPoint offset, int animated);
    virtual void scrollRectToVisible(CGRect, int) { }
    virtual void flashScrollIndicators() { }
    virtual bool touchesShouldBegin(dCocoa::dSet*, UIEvent*, MPP_UIView*) { return false; }
    virtual bool touchesShouldCancelInContentView(MPP_UIView*) { return false; }
    virtual void setZoomScale(float, int) { }
    virtual void zoomToRect(CGRect, int) { }

    bool touchesBegan(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesMoved(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesEnded(dCocoa::dSet* touches, UIEvent* event) override;
    void _Render(float alpha) override;
    void _PostChildsRender(float alpha) override;

    // The same at a given time: `now` in seconds of the job clock for the
    // touches, of CFAbsoluteTimeGetCurrent for the render.
    bool _touchesBeganAt(dCocoa::dSet* touches, UIEvent* event, double now);
    bool _touchesEndedAt(dCocoa::dSet* touches, UIEvent* event, double now);
    void _RenderAt(float alpha, double now);
    // Moves the offset one step toward the nearest page.
    void _ScrollToPage(double dt);
    void _FixWrongDirectionsMoving();
    void _ClampToBounds();

    CGPoint contentOffset = {0, 0};
    double vx = 0.0;
    double vy = 0.0;
    int pagingMode = 0;
    int limitToScreen = 1;
    int showsHorizontalBar = 1;
    int showsVerticalBar = 1;
    bool touching = false;
    bool moved = false;
    bool moving = false;
    // Called with the view after every offset change.
    std::function<void(UIScrollView*)> scrollCallback;

protected:
    UIScrollView();
    void dealloc() override;

private:
    void offsetChanged();
    void renderScrollIndicators(float alpha);

    CGSize m_ContentSize = {0, 0};
    UITouch* m_pTouchRecord = nullptr; // storage for the drag
    double m_dStartTime = 0.0;
    int m_iState = 0;
    double m_dLastRenderTime = -1.0;
    double m_dLastChangeTime = 0.0;
    double m_dRenderNow = 0.0; // the time of the render in progress
    bool m_bScissorWasEnabled = false;
    tarnex::TXRect m_SavedScissor;
};
