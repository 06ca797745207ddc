/*
 * Implements the view's property setters, the coordinate helpers, the layout walk and the
 * teardown. The frame, center, transform and alpha setters first check whether an animation block
 * is open (_stackPointer other than -1). If one is, they pass the old and new values to
 * recordChange before storing the new value. The frame is the single stored geometry: the center
 * and bounds are derived from it or written into it. dealloc takes apart the subview list and
 * drops any animation state that still points at the view before the base class runs.
 */
#include "objects/views/MPP_UIView.h"

#include "objects/runtime/NSMutableArray.h"
#include "objects/views/UIColor.h"
#include "objects/views/dCoder.h"

D_IMPLEMENT_CLASS(MPP_UIView, "MPP_UIView", UIResponder)

[[maybe_unused]] static const bool kRemoveFromSuperviewRegistered
    = (MPP_UIView::staticClass()->_addMethod(
           "removeFromSuperview", dCocoa::_dMethod(&MPP_UIView::removeFromSuperview)),
        true);

// If the list cannot be allocated, subviews stays null; _MouseMove, indexOfSubview and dealloc
// test for that, but subviewAt does not.
MPP_UIView::MPP_UIView()
{
    subviews = NSMutableArray::_alloc_impl();
    if (subviews != nullptr) {
        subviews->init();
    }
}

MPP_UIView* MPP_UIView::initWithFrame(CGRect frame)
{
    // Going through the virtual setter records the frame in an open animation block and refreshes
    // screenRect.
    _set_frame(frame);
    return this;
}

MPP_UIView* MPP_UIView::initWithCoder(dCoder* coder)
{
    if (coder != nullptr) {
        coder->init(this);
    }
    return this;
}

void MPP_UIView::_set_bounds(const CGRect& bounds)
{
    // Only the size is kept. For example, frame {10,20,100,50} with bounds {0,0,200,80} becomes
    // frame {10,20,200,80}. The write goes straight to m_Frame, so no animation change is recorded
    // here.
    dCocoa::__TheConsoleAssert(
        bounds.origin.x == 0 && bounds.origin.y == 0, "bounds with an origin other than 0");
    m_Frame.size = bounds.size;
    setNeedsLayout();
}

CGRect MPP_UIView::_get_bounds()
{
    return {{0, 0}, m_Frame.size};
}

void MPP_UIView::_set_center(const CGPoint& center)
{
    // The start is read from the frame through _get_center, not from m_Center.
    if (_stackPointer != -1) {
        m_CenterStart = _get_center();
        const float start[2] = {m_CenterStart.x, m_CenterStart.y};
        const float target[2] = {center.x, center.y};
        recordChange(kAnimatingCenter, start, target, 2);
    }
    m_Center = center;
    // The origin is the center minus half the size. For example, center (60,45) with size 100x50
    // gives origin (10,20).
    m_Frame.origin = {center.x - m_Frame.size.width * 0.5f, center.y - m_Frame.size.height * 0.5f};
}

CGPoint MPP_UIView::_get_center()
{
    // Derived from the frame each time, so it follows frame changes even though m_Center is not
    // updated by _set_frame.
    return {m_Frame.origin.x + m_Frame.size.width * 0.5f,
        m_Frame.origin.y + m_Frame.size.height * 0.5f};
}

void MPP_UIView::_set_frame(const CGRect& frame)
{
    if (_stackPointer != -1) {
        m_FrameStart = m_Frame;
        // A frame is recorded as four floats, x, y, width, height, and the target starts right
        // after them.
        const float start[4]
            = {m_Frame.origin.x, m_Frame.origin.y, m_Frame.size.width, m_Frame.size.height};
        const float target[4]
            = {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
        recordChange(kAnimatingFrame, start, target, 4);
    }
    m_Frame = frame;
    // pointInside tests against screenRect, so it has to be refreshed on every frame change.
    screenRect = _get_frame();
}

CGRect MPP_UIView::_get_frame()
{
    return m_Frame;
}

void MPP_UIView::_set_transform(const CGAffineTransform& transform)
{
    if (_stackPointer != -1) {
        m_TransformStart = m_Transform;
        const CGAffineTransform& t = m_Transform;
        // A transform is recorded as six floats in the order a, b, c, d, tx, ty.
        const float start[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
        const float target[6]
            = {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty};
        recordChange(kAnimatingTransform, start, target, 6);
    }
    m_Transform = transform;
}

CGAffineTransform MPP_UIView::_get_transform()
{
    return m_Transform;
}

void MPP_UIView::_set_alpha(const float& alpha)
{
    if (_stackPointer != -1) {
        m_fAlphaStart = m_fAlpha;
        // recordChange copies both floats before returning, so passing the address of the
        // reference parameter is enough.
        recordChange(kAnimatingAlpha, &m_fAlphaStart, &alpha, 1);
    }
    m_fAlpha = alpha;
}

void MPP_UIView::_set_hidden(const int& hidden)
{
    m_iHidden = hidden;
    // Only showing a view marks it for layout; hiding it leaves needsLayout as it was.
    if (hidden == 0) {
        setNeedsLayout();
    }
}

void MPP_UIView::_set_backgroundColor(UIColor* colour)
{
    // dealloc passes null through here to drop the colour.
    dCocoa::_dRetainAssign(m_pBackgroundColor, colour);
}

float MPP_UIView::CalculateSelfAlpha()
{
    float alpha = 1.0f;
    // Each alpha up the superview chain is multiplied in. For example, 0.5 inside a superview of
    // 0.8 gives 0.4.
    for (MPP_UIView* view = this; view != nullptr; view = view->superview) {
        alpha *= view->_get_alpha();
    }
    return alpha;
}

bool MPP_UIView::pointInside(CGPoint point, UIEvent*)
{
    return CGRectContainsPoint(screenRect, point);
}

namespace {

CGPoint SumOfFramePositions(MPP_UIView* view)
{
    CGPoint sum = {0, 0};
    // Origins are added up to the root. For example, a view at (10,20) inside a root at (100,50)
    // sums to (110,70).
    for (; view != nullptr; view = view->superview) {
        const CGRect frame = view->_get_frame();
        sum.x += frame.origin.x;
        sum.y += frame.origin.y;
    }
    return sum;
}

} // namespace

CGPoint MPP_UIView::convertPoint(CGPoint point, MPP_UIView* view, int)
{
    const CGPoint mine = SumOfFramePositions(this);
    const CGPoint theirs = SumOfFramePositions(view);
    // With this view's sum (110,70) and a null `view` (sum 0,0), the window point (115,75) becomes
    // (5,5).
    return {point.x - mine.x + theirs.x, point.y - mine.y + theirs.y};
}

CGRect MPP_UIView::convertRect(CGRect rect, MPP_UIView* view, int flag)
{
    // Only the origin is converted; the size passes through unchanged.
    return {convertPoint(rect.origin, view, flag), rect.size};
}

void MPP_UIView::sizeToFit()
{
    // This and the other unsupported operations below, down to setNeedsDisplayInRect, assert and
    // then return without any effect.
    dCocoa::__TheConsoleAssert(false, "sizeToFit is not supported");
}

void MPP_UIView::exchangeSubviewAtIndex(long, long)
{
    dCocoa::__TheConsoleAssert(false, "exchangeSubviewAtIndex is not supported");
}

void MPP_UIView::didAddSubview(MPP_UIView*)
{
    dCocoa::__TheConsoleAssert(false, "didAddSubview is not supported");
}

void MPP_UIView::willRemoveSubview(MPP_UIView*)
{
    dCocoa::__TheConsoleAssert(false, "willRemoveSubview is not supported");
}

void MPP_UIView::willMoveToWindow(UIWindow*)
{
    dCocoa::__TheConsoleAssert(false, "willMoveToWindow is not supported");
}

void MPP_UIView::didMoveToWindow()
{
    dCocoa::__TheConsoleAssert(false, "didMoveToWindow is not supported");
}

void MPP_UIView::setNeedsDisplay()
{
    dCocoa::__TheConsoleAssert(false, "setNeedsDisplay is not supported");
}

void MPP_UIView::setNeedsDisplayInRect(CGRect)
{
    dCocoa::__TheConsoleAssert(false, "setNeedsDisplayInRect is not supported");
}

void MPP_UIView::layoutIfNeeded()
{
    // Superviews lay out first, so a parent's layoutSubviews can set child frames before the child
    // lays out.
    if (superview != nullptr) {
        superview->layoutIfNeeded();
    }
    if (needsLayout) {
        // The flag is cleared before layoutSubviews runs, so a layoutSubviews that calls
        // layoutIfNeeded does not run itself again.
        needsLayout = false;
        layoutSubviews();
    }
}

void MPP_UIView::_MouseMove(int x, int y)
{
    // The count is read on each pass and the null test sits in the loop condition, because
    // subviewAt does not check the list.
    for (long i = 0; subviews != nullptr && i < subviews->count(); ++i) {
        subviewAt(i)->_MouseMove(x, y);
    }
}

void MPP_UIView::dealloc()
{
    // The controller clears this link in _set_view and in its own dealloc before it lets go of the
    // view.
    dCocoa::__TheConsoleAssert(viewController == nullptr, "a view died with its controller link");
    _set_backgroundColor(nullptr);
    // Subviews are taken from the back, so the indices that remain stay valid.
    while (subviews != nullptr && subviews->count() > 0) {
        const long last = subviews->count() - 1;
        MPP_UIView* front = subviewAt(last);
        if (front->superview == this) {
            front->removeFromSuperview(nullptr); // hands over the list's reference
            // removeFromSuperview hands the list's reference to this code, and this release drops
            // it.
            front->release();
        } else {
            subviews->removeObjectAtIndex(last); // a stray entry
        }
    }
    // Runs after the subviews are gone. It removes every recorded slice that points at this view,
    // and every block whose delegate is this view, so no animation step touches the view once it
    // is freed.
    _ForgetAnimationsOf(this, this);
    if (subviews != nullptr) {
        subviews->release();
        subviews = nullptr;
    }
    UIResponder::dealloc();
}

MPP_UIView* MPP_UIView::subviewAt(long index) const
{
    // Unchecked cast and index: the caller must keep the index in range and the list non-null.
    return static_cast<MPP_UIView*>(subviews->objectAt(index));
}

long MPP_UIView::indexOfSubview(const MPP_UIView* view) const
{
    if (subviews == nullptr) {
        return -1;
    }
    const dCocoa::dObject* item = view;
    // indexOfObject takes the address of an object pointer, so the view is first widened to
    // dObject*.
    return subviews->indexOfObject(&item);
}
