#pragma once
// The base of every control of the retained-mode 2-D package: a rectangle
// placed in its parent by position, anchor point, scale and rotation, with an
// alpha, a background colour, an id, visibility and input flags and an owned
// list of children (back to front: the last child is drawn last and hit
// first). Each frame its screen updates the tree's metrics (transforms,
// effective alpha, screen bounds), updates it and draws it; pointer events
// are pumped into the root and routed down the tree with one captured child
// per control. Two self-driven motions serve the game's controls: following
// the pointer (Drag) and the frame-by-frame scale-and-move animations; the
// property animations run through PlayAnimation.
//
// Controls are allocated from the shared default allocator; a control owns
// and deletes its children. Main thread only.

#include "ui/ulvo/Delegate.h"
#include "ui/ulvo/UlvoAllocated.h"
#include "ui/ulvo/UlvoCommon.h"
#include "ui/ulvo/UlvoList.h"
#include "ui/ulvo/transform/FpuMatTransformStrategy.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace Ulvo {

class IUlvoGraphics;
class UlvoAnimationBase;
class UlvoAnimationPlayer;

class UlvoControl : public UlvoAllocated {
public:
    enum PointerAction : int32_t {
        kPointerUp = 0,
        kPointerMove = 1,
        kPointerDown = 2,
        kPointerCancel = 3,
    };

    // The scale-and-move animations; -1 is none.
    enum AnimationType : int32_t {
        kAnimationNone = -1,
        kAnimationLoad = 0,
        kAnimationUnload = 1,
        kAnimationPress = 2,
        kAnimationRelease = 3,
    };
    static constexpr int kAnimationTypeCount = 4;

    // Anchor flags: where the anchor point sits in the control's own space.
    static constexpr unsigned char kAnchorLeft = 0x01;
    static constexpr unsigned char kAnchorHCenter = 0x02; // wins over right
    static constexpr unsigned char kAnchorRight = 0x04;
    static constexpr unsigned char kAnchorTop = 0x08;
    static constexpr unsigned char kAnchorVCenter = 0x10; // wins over bottom
    static constexpr unsigned char kAnchorBottom = 0x20;
    static constexpr unsigned char kAnchorCustom = 0x40; // as set by SetAnchorPoint
    static constexpr unsigned char kAnchorTopLeft = kAnchorLeft | kAnchorTop;

    // The pointer record passed down the tree.
    struct TouchEvent {
        PointerAction action = kPointerUp;
        uint32_t pointerId = 0;
        float x = 0.0f; // in the space of the control receiving the event
        float y = 0.0f;
        float rootX = 0.0f; // in the root control's space; never rewritten
        float rootY = 0.0f;
        bool preEvent = false; // true while a pre-event handler runs
        bool handled = false; // set by a handler that consumed the event
    };

    using ChildIterator = UlvoControl* const*;
    using ReverseChildIterator = std::reverse_iterator<ChildIterator>;
    using ControlHandler = Delegate1<UlvoControl*>;
    using PointerHandler = Delegate2<UlvoControl*, TouchEvent&>;
    using AnimationHandler = Delegate1<UlvoAnimationPlayer*>;

    UlvoControl(UlvoPoint position, UlvoSize size, unsigned char anchorFlags);
    // Deletes the children and the running animation player (firing
    // nothing) and takes the control out of its parent's list.
    virtual ~UlvoControl();
    UlvoControl(const UlvoControl&) = delete;
    UlvoControl& operator=(const UlvoControl&) = delete;

    // The design size, as made; SetSize leaves it.
    virtual UlvoSize GetSizeUnscaled() const { return m_sizeUnscaled; }
    virtual UlvoSize GetSize() const { return m_size; }
    // Sets the size, recomputes the anchor point from the flags (unless
    // custom) and calls OnResize(false).
    virtual void SetSize(UlvoSize size);
    // Gives the whole subtree the same alpha.
    virtual void SetAlpha(float alpha);
    virtual void OnScale();
    virtual void OnResize(bool keepScale);
    virtual bool GetEnabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Appends `child` (front-most), taking it from its former parent; the
    // control owns it from then on. Null is ignored.
    virtual void AddToChildren(UlvoControl* child);
    virtual void RemoveFromParent();
    // Takes `child` out of the list without deleting it; nothing unless it
    // is a child of this control.
    virtual void RemoveFromChildren(UlvoControl* child);
    // Empties the list, deleting the children when asked; children that are
    // kept have no parent afterwards.
    virtual void RemoveAllChildren(bool deleteChildren);
    virtual void BringToFront(UlvoControl* child);
    virtual void SendToBack(UlvoControl* child);
    // From the back-most child to the front-most; subclasses may redirect
    // these to another control's children.
    virtual ChildIterator ChildrenBegin() { return m_children.begin(); }
    virtual ChildIterator ChildrenEnd() { return m_children.end(); }

    // Hooks, empty here.
    virtual void ShowTip() { }
    virtual void HideTip() { }
    virtual void ClickControl(TouchEvent&) { }
    virtual void PressControl(TouchEvent&) { }
    virtual void ReleaseControl(TouchEvent&) { }
    // Called by the screen renderer before the control's subtree is drawn.
    virtual void PreRender(IUlvoGraphics*) { }

    // Each fires the matching pointer handler with (this, event).
    virtual void OnPointerUp(TouchEvent& event);
    virtual void OnPointerMove(TouchEvent& event);
    virtual void OnPointerDown(TouchEvent& event);
    virtual void OnPointerCancel(TouchEvent& event);
    // Fills (0, 0, width, height) in the current colour when the background
    // is drawn.
    virtual void OnRender(IUlvoGraphics* graphics);
    virtual void OnUpdate(float) { }
    // A control that accepts pre-events sees each event before its captured
    // child; one that accepts handled post events sees events its
    // descendants handled.
    virtual bool AcceptsPreEvents() const { return false; }
    virtual bool AcceptsHandledPostEvents() const { return false; }
    // One step of the follow-pointer motion towards (x, y) in screen space.
    virtual void Drag(float x, float y);

    // Placement.
    void SetPosition(UlvoPoint position) { m_position = position; }
    UlvoPoint GetPosition() const { return m_position; }
    // Sets a custom anchor point (the flags become exactly kAnchorCustom).
    void SetAnchorPoint(UlvoPoint anchor);
    UlvoPoint GetAnchorPoint() const { return m_anchorPoint; }
    void SetAnchorType(unsigned char flags);
    unsigned char GetAnchorType() const { return m_anchorFlags; }
    // Radians, clockwise on screen.
    void SetRotation(float radians) { m_rotation = radians; }
    float GetRotation() const { return m_rotation; }
    void SetScale(UlvoPoint scale) { m_scale = scale; }
    UlvoPoint GetScale() const { return m_scale; }
    // Sets the default scale and the scale.
    void SetDefaultScale(UlvoPoint scale);
    UlvoPoint GetDefaultScale() const { return m_defaultScale; }
    // Anchors at the bottom right and turns half a circle: the control keeps
    // its rectangle upside down.
    void RotatePI();
    // Position minus anchor point.
    UlvoPoint GetTopLeft() const;
    // The position plus each ancestor's position corrected by its centre,
    // right and bottom anchor flags (no scales or rotations of ancestors).
    UlvoPoint GetAbsolutePosition() const;

    // Appearance.
    void SetBackgroundColor(UlvoColor colour) { m_backgroundColor = colour; }
    UlvoColor GetBackgroundColor() const { return m_backgroundColor; }
    void SetDrawBackground(bool draw) { m_drawBackground = draw; }
    bool GetDrawBackground() const { return m_drawBackground; }
    float GetAlpha() const { return m_alpha; }
    // Alpha times the parent's effective alpha, as of the last metrics update.
    float GetTreeAlpha() const { return m_treeAlpha; }
    void SetClipChildren(bool clip) { m_clipChildren = clip; }
    bool GetClipChildren() const { return m_clipChildren; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool GetVisible() const { return m_visible; }
    void SetIgnoreTouches(bool ignore) { m_ignoreTouches = ignore; }
    bool GetIgnoreTouches() const { return m_ignoreTouches; }

    // Tree.
    UlvoControl* GetParent() const { return m_parent; }
    const UlvoList<UlvoControl*>& ChildrenRaw() const { return m_children; }
    ReverseChildIterator ChildrenReverseBegin() { return ReverseChildIterator(ChildrenEnd()); }
    ReverseChildIterator ChildrenReverseEnd() { return ReverseChildIterator(ChildrenBegin()); }
    UlvoControl* GetCapturedChild() const { return m_captured; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    // Depth first, the control before its children; null when none matches.
    UlvoControl* FindById(int id);

    // The hit rule for a point of the control's own space (honours the
    // touch-area scale).
    bool IsWithinBounds(float x, float y) const;
    // An area of (sx, sy) times the size centred on the control (or moved by
    // `offset` when not centred).
    void ScaleArea(UlvoPoint& outPos, UlvoSize& outSize, UlvoPoint offset, float sx, float sy,
        bool centred) const;

    // Per frame.
    // Sets the drawing colour (background colour, alpha times the effective
    // alpha) and calls OnRender; children are drawn by the caller.
    void Render(IUlvoGraphics* graphics);
    // Transforms, effective alpha and screen bounds of the subtree.
    void UpdateTreeMetrics(const UlvoMatrix& parentWorld, float parentAlpha);
    // OnUpdate, a follow-pointer step, then the children; nothing when hidden.
    void Update(float dt);
    const FpuMatTransformStrategy& GetTransform() const { return m_transform; }
    const UlvoMatrix& GetWorldMatrix() const { return m_transform.GetWorldMatrix(); }
    // The screen rectangle of the subtree (children only when not clipped).
    const UlvoRect& GetBounds() const { return m_bounds; }

    // Pointer input from the screen, (x, y) in the root's parent space; true
    // when a handler took the event. Nothing for a hidden or disabled root.
    bool PumpEvent(PointerAction action, unsigned pointerId, float x, float y);
    void ProcessPointer(TouchEvent& event);

    // Handlers (copied in; an empty delegate clears).
    void SetLoadTriggerHandler(const ControlHandler& handler) { m_onLoadTrigger = handler; }
    void SetLoadFinishedHandler(const ControlHandler& handler) { m_onLoadFinished = handler; }
    void SetUnloadFinishedHandler(const ControlHandler& handler) { m_onUnloadFinished = handler; }
    void SetPointerDownHandler(const PointerHandler& handler) { m_onPointerDown = handler; }
    void SetPointerMoveHandler(const PointerHandler& handler) { m_onPointerMove = handler; }
    void SetPointerUpHandler(const PointerHandler& handler) { m_onPointerUp = handler; }
    void SetPointerCancelHandler(const PointerHandler& handler) { m_onPointerCancel = handler; }

    // Follow-pointer motion: while following, a move sets the target to the
    // pointer and each Update steps towards it; an up or cancel sends the
    // control back home when return-home is set.
    void SetFollowPointer(bool follow) { m_follow = follow; }
    void SetReturnHome(bool returnHome) { m_returnHome = returnHome; }
    void SetHomePosition(UlvoPoint home) { m_home = home; }
    bool IsMoving() const { return m_moving; }
    bool IsReturning() const { return m_returning; }
    UlvoPoint GetTarget() const { return m_target; }

    // Scale-and-move animations, one list entry per ScaleAndMoveAnimate call.
    void SetAnimationScales(
        const std::vector<float>& xs, const std::vector<float>& ys, AnimationType type);
    void SetScaleAndMoveAnimating(bool on, AnimationType type);
    void RunLoadAnimation(float triggerFraction);
    void ScaleAndMoveAnimate();
    bool IsScaleAndMoveAnimating() const { return m_scaleMoveAnimating; }
    AnimationType GetScaleAndMoveType() const { return m_scaleMoveType; }

    // Property animations (kind: UlvoAnimatable::Kind). A running animation
    // is stopped first (firing its finished handler); `finished` fires with
    // the player when the new one ends or is stopped.
    void PlayAnimation(
        int kind, UlvoAnimationBase* animation, const AnimationHandler& finished, float delay);
    // Stops the running animation where it is; its finished handler fires.
    void StopAnimation();
    void OnAnimationStop(UlvoAnimationPlayer* player);
    UlvoAnimationPlayer* GetAnimationPlayer() const { return m_player; }

    // The area a pointer down hits, scaled about the centre; screens set it.
    float m_touchAreaScaleX = 1.0f;
    float m_touchAreaScaleY = 1.0f;

protected:
    // Sets the size field alone (no anchor point, no resize notification).
    void StoreSize(UlvoSize size) { m_size = size; }

private:
    void UpdateAnchorPoint();
    void FirePointerHandler(const PointerHandler& handler, TouchEvent& event);
    void RunOwnPointerOperation(TouchEvent& event);
    void TrackFollowPointer(const TouchEvent& event);
    void RouteDown(TouchEvent& event);
    void RouteToCaptured(TouchEvent& event);
    void FinishScaleAndMove();
    void FireFinished(AnimationType type);
    bool TakeOut(UlvoControl* child);

    ControlHandler m_onLoadTrigger;
    ControlHandler m_onLoadFinished;
    ControlHandler m_onUnloadFinished;
    PointerHandler m_onPointerDown;
    PointerHandler m_onPointerMove;
    PointerHandler m_onPointerUp;
    PointerHandler m_onPointerCancel;
    UlvoControl* m_captured = nullptr;

    UlvoPoint m_position;
    UlvoSize m_size;
    UlvoSize m_sizeUnscaled;
    UlvoColor m_backgroundColor {1.0f, 1.0f, 1.0f, 0.0f};
    bool m_drawBackground = false;
    float m_alpha = 1.0f;
    float m_treeAlpha = 1.0f;

    bool m_follow = false;
    bool m_returnHome = true;
    bool m_moving = false;
    bool m_returning = false;
    UlvoPoint m_home;
    float m_stepGain = 20.0f;
    float m_currentStep = 0.0f;
    float m_stepDivisor = 100.0f;
    float m_arrivalDistance = 5.0f;
    UlvoPoint m_target;

    unsigned char m_anchorFlags;
    UlvoPoint m_anchorPoint;
    float m_rotation = 0.0f;
    UlvoPoint m_scale {1.0f, 1.0f};
    UlvoPoint m_defaultScale {1.0f, 1.0f};
    FpuMatTransformStrategy m_transform {this};
    bool m_clipChildren = false;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_ignoreTouches = false;

    UlvoSize m_previousExtent;
    UlvoList<float> m_animScalesX[kAnimationTypeCount];
    UlvoList<float> m_animScalesY[kAnimationTypeCount];
    size_t m_scaleMoveStep = 0;
    bool m_scaleMoveAnimating = false;
    AnimationType m_scaleMoveType = kAnimationNone;
    float m_triggerFraction = 0.0f;
    bool m_triggerFired = false;

    UlvoRect m_bounds;
    UlvoList<UlvoControl*> m_children;
    UlvoControl* m_parent = nullptr;
    int m_id = -1;

    UlvoAnimationPlayer* m_player = nullptr;
    AnimationHandler m_onAnimationFinished;
};

} // namespace Ulvo
