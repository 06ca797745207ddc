#pragma once
// The view of the UIKit-style layer: a rectangle in its superview's
// coordinates with a transform, an alpha, a background colour, a hidden
// flag and an ordered list of subviews (index 0 at the back). Each subview
// is held by one reference of the list; `superview` is a plain back link.
// Views are drawn by a recursive render pass through the engine's renderer
// and take the touches that no 2-D screen took.
//
// Properties (frame, bounds, center, transform, backgroundColor, alpha,
// contentStretch, hidden, isPopup, viewType) are read and written through
// the virtual _get_ and _set_ operations so that subclasses can override
// them. Changes of frame, center, alpha and transform made inside an
// animation block (beginAnimations ... commitAnimations) are animated.
// Main thread only.

#include "engine/txmath/TXColor.h"
#include "objects/runtime/CGAffineTransform.h"
#include "objects/runtime/CGGeometry.h"
#include "objects/views/UIResponder.h"

#include <string>
#include <vector>

class MPP_UIViewController;
class NSMutableArray;
class UIColor;
class UIWindow;
class dCoder;
namespace dCocoa {
class dArray;
class dString;
} // namespace dCocoa

// The view layer's animation clock in seconds: the host adds 0.02 at the
// start of every frame whatever the real frame time, so at 30 frames per
// second it runs at 0.6 of real time.
extern float ticks;

enum MPP_UIViewAnimationCurve : int32_t {
    MPP_UIViewAnimationCurveEaseInOut = 0,
    MPP_UIViewAnimationCurveEaseIn = 1,
    MPP_UIViewAnimationCurveEaseOut = 2,
    MPP_UIViewAnimationCurveLinear = 3,
};

class MPP_UIView : public UIResponder {
    D_DECLARE_CLASS(MPP_UIView, UIResponder)

public:
    enum MPP_UIViewType : int32_t {
        kViewTypeNormal = 0,
        // May suppress the drawing of its descendants' content.
        kViewTypeSpecial = 1,
    };

    enum EAnimatingMember : int32_t {
        kAnimatingFrame = 0,
        kAnimatingCenter = 2,
        kAnimatingAlpha = 3,
        kAnimatingTransform = 4,
    };

    // One recorded change of one property of one view.
    struct SAnimationSlice {
        float startTime = -1.0f;
        float endTime = -1.0f;
        float beginTime = -1.0f;
        int32_t steps = 0;
        MPP_UIView* view = nullptr;
        EAnimatingMember member = kAnimatingFrame;
        float values[12] = {}; // the start value, then the target value
    };

    // One animation block.
    struct AnimationStack {
        std::vector<SAnimationSlice> slices;
        int32_t depth = -1;
        char animationID[64] = {};
        dCocoa::dObject* delegate = nullptr; // not retained
        const char* stopSelector = nullptr;
        void* context = nullptr;
        double duration = 0.2;
        double delay = 0.0;
        MPP_UIViewAnimationCurve curve = MPP_UIViewAnimationCurveEaseInOut;
    };

    // --- Animation blocks (static; while _animationsEnabled is 0 they do nothing).
    static int _animationsEnabled;
    static std::vector<AnimationStack> _allAnimations;
    static int32_t _stackPointer;
    static std::vector<int32_t> _stackDepths;
    static float _animDurationStack;

    static void beginAnimations(dCocoa::dString* animationID, void* context);
    static void commitAnimations();
    static void setAnimationDelegate(dCocoa::dObject* delegate);
    static void setAnimationDidStopSelector(const char* selector);
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    // Advances every block one step against `ticks`.
    static void _ProcessAnimations();
    static void _DoAnimation(const SAnimationSlice& slice, float elapsed, float duration,
        MPP_UIViewAnimationCurve curve);
    static void _ExecSelector(const AnimationStack& block, const char* selector);
    static float _GetValueChange(float from, float to, float current, float duration, float dt,
        MPP_UIViewAnimationCurve curve);
    // Drops the pending changes of `view` and the blocks whose delegate is
    // `delegate` (either may be null): called when they go away.
    static void _ForgetAnimationsOf(const MPP_UIView* view, const dCocoa::dObject* delegate);

    // Maps a rectangle through a transform by two of its corners and its
    // centre, in integers (the identity leaves it as it is).
    static void ApplyTransform(CGRect& rect, const CGAffineTransform& t);

    // --- Responder overrides: offered to the subviews.
    bool touchesBegan(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesMoved(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesEnded(dCocoa::dSet* touches, UIEvent* event) override;

    virtual int getSpecialViewState() { return 0; }
    virtual void hideImmediately() { }
    // Draws the view's own content with the accumulated alpha.
    virtual void _Render(float) { }
    // Drawn after the subviews, in the superview's space.
    virtual void _PostChildsRender(float) { }
    virtual int isAnimating() { return 0; }
    virtual void _MouseUp(int, int) { }
    virtual void _MouseDown(int, int) { }
    // Forwards to every subview in index order.
    virtual void _MouseMove(int x, int y);

    virtual MPP_UIView* initWithFrame(CGRect frame);
    // Runs the coder's builder on this view; returns the view.
    virtual MPP_UIView* initWithCoder(dCoder* coder);
    virtual void setTag(long tag) { this->tag = static_cast<int32_t>(tag); }

    virtual void _set_bounds(const CGRect& bounds);
    virtual CGRect _get_bounds();
    virtual void _set_center(const CGPoint& center);
    virtual CGPoint _get_center();
    virtual void _set_frame(const CGRect& frame);
    virtual CGRect _get_frame();
    virtual void _set_transform(const CGAffineTransform& transform);
    virtual CGAffineTransform _get_transform();

    // Always null: hit testing goes through pointInside and the touch walk.
    virtual MPP_UIView* hitTest(CGPoint, UIEvent*) { return nullptr; }
    // Whether the screen rectangle holds the point, edges included.
    virtual bool pointInside(CGPoint point, UIEvent* event);
    // A point in `view`'s coordinates (the window's for null) in this view's,
    // by frame positions only (transforms are ignored).
    virtual CGPoint convertPoint(CGPoint point, MPP_UIView* view, int flag);
    virtual CGRect convertRect(CGRect rect, MPP_UIView* view, int flag);
    virtual CGSize sizeThatFits(CGSize) { return {0, 0}; }
    virtual void sizeToFit();

    // Detaches from the superview; the reference the superview held passes
    // to the caller. Registered as the selector "removeFromSuperview".
    virtual dCocoa::dObject* removeFromSuperview(dCocoa::dArray* arguments);
    virtual void insertSubview(MPP_UIView* view, long index);
    virtual void exchangeSubviewAtIndex(long, long);
    virtual void addSubview(MPP_UIView* view);
    // Before `sibling` when `below`, after it otherwise; at the front when
    // either is null; nothing when the sibling is not a subview.
    virtual void insertSubview(MPP_UIView* view, MPP_UIView* sibling, int below);
    virtual void bringSubviewToFront(MPP_UIView* view);
    virtual void sendSubviewToBack(MPP_UIView* view);
    virtual void didAddSubview(MPP_UIView*);
    virtual void willRemoveSubview(MPP_UIView*);
    virtual void willMoveToSuperview(MPP_UIView*) { }
    virtual void didMoveToSuperview() { }
    virtual void willMoveToWindow(UIWindow*);
    virtual void didMoveToWindow();
    // 1 when `view` is this view or this view is one of its direct subviews.
    virtual int isDescendantOfView(MPP_UIView* view);
    // This view or the first descendant (depth first) with the tag.
    virtual MPP_UIView* viewWithTag(long tag);

    virtual void setNeedsLayout() { needsLayout = true; }
    // Lays out the superview chain first, then this view when it needs it.
    virtual void layoutIfNeeded();
    virtual void layoutSubviews() { }
    virtual void drawRect(CGRect, tarnex::TXColor) { }
    virtual void setNeedsDisplay();
    virtual void setNeedsDisplayInRect(CGRect);

    virtual void _set_backgroundColor(UIColor* colour);
    virtual UIColor* _get_backgroundColor() { return m_pBackgroundColor; }
    virtual void _set_alpha(const float& alpha);
    virtual float _get_alpha() { return m_fAlpha; }
    virtual void _set_contentStretch(const CGRect& stretch) { m_ContentStretch = stretch; }
    virtual CGRect _get_contentStretch() { return m_ContentStretch; }
    virtual void _set_hidden(const int& hidden);
    virtual int _get_hidden() { return m_iHidden; }
    virtual void _set_isPopup(const int& popup) { m_iIsPopup = popup; }
    virtual int _get_isPopup() { return m_iIsPopup; }
    virtual void _set_viewType(const MPP_UIViewType& type) { m_eViewType = type; }
    virtual MPP_UIViewType _get_viewType() { return m_eViewType; }
    virtual void setBackgroundColor(UIColor* colour) { _set_backgroundColor(colour); }

    // The render pass of this view and its subtree (the caller has set up
    // the renderer's projection).
    void Render();
    // addSubview, then one release: the list takes over the caller's reference.
    void addSubviewNoRetain(MPP_UIView* view);
    // The product of the alphas of this view and its superviews.
    float CalculateSelfAlpha();

    MPP_UIViewController* viewController = nullptr; // not retained
    bool visibilityState = true; // hidden at the last render pass
    int touchEnabled = 1;
    int32_t tag = 0;
    bool tracking = false;
    int32_t nibAttributes[6] = {}; // from layouts; the third is the autoresizing mask
    int32_t contentMode = 0;
    MPP_UIView* superview = nullptr;
    NSMutableArray* subviews = nullptr;
    CGRect screenRect = {};
    bool needsLayout = true;

protected:
    MPP_UIView();
    void dealloc() override;

private:
    using TouchHandler = bool (UIResponder::*)(dCocoa::dSet*, UIEvent*);
    bool _sendTouchesToSubviews(TouchHandler handler, dCocoa::dSet* touches, UIEvent* event);
    long indexOfSubview(const MPP_UIView* view) const;
    MPP_UIView* subviewAt(long index) const;
    // Records a change of the member inside the open animation block.
    void recordChange(EAnimatingMember member, const float* start, const float* target, int count);

    int m_iHidden = 0;
    int m_iIsPopup = 0;
    MPP_UIViewType m_eViewType = kViewTypeNormal;
    UIColor* m_pBackgroundColor = nullptr;
    float m_fAlpha = 1.0f;
    float m_fAlphaStart = 1.0f;
    CGRect m_Frame = {};
    CGRect m_FrameStart = {};
    CGPoint m_Center = {};
    CGPoint m_CenterStart = {};
    CGAffineTransform m_Transform = {1, 0, 0, 1, 0, 0};
    CGAffineTransform m_TransformStart = {1, 0, 0, 1, 0, 0};
    CGRect m_ContentStretch = {};
    CGRect m_ContentStretchStart = {};
};
