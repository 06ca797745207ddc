// The render pass: each view draws its background and content in its own
// space (its transform acting about its centre), then its subviews back to
// front, and records where it ended up on screen for hit testing.
#include "objects/views/MPP_UIView.h"

#include "engine/txmath/TXMatrix44.h"
#include "engine/txrender/TXRenderer.h"
#include "objects/runtime/NSMutableArray.h"
#include "objects/views/CGLImage.h"
#include "objects/views/MPP_UIViewController.h"
#include "objects/views/UIColor.h"

#include <cmath>
#include <cstring>

namespace {

bool IsIdentity(const CGAffineTransform& t)
{
    const CGAffineTransform identity = {1, 0, 0, 1, 0, 0};
    // Compares raw bytes, so only an exact identity skips the remapping.
    return std::memcmp(&t, &identity, sizeof(t)) == 0;
}

CGPoint MapTruncated(const CGAffineTransform& t, float x, float y)
{
    // Both results are truncated toward zero: 2.7 becomes 2 and -2.7 becomes -2.
    return {std::trunc(t.a * x + t.c * y + t.tx), std::trunc(t.b * x + t.d * y + t.ty)};
}

// The view's matrix: M · T(centre) · X · T(-centre), X from the transform.
tarnex::TXMatrix44 ViewMatrix(
    const tarnex::TXMatrix44& m, const CGRect& frame, const CGAffineTransform& t)
{
    const float cx = frame.origin.x + frame.size.width * 0.5f;
    const float cy = frame.origin.y + frame.size.height * 0.5f;
    tarnex::TXMatrix44 toCentre;
    toCentre.setTranslate({cx, cy, 0});
    tarnex::TXMatrix44 back;
    back.setTranslate({-cx, -cy, 0});
    tarnex::TXMatrix44 x;
    // The 2x2 part goes into m[0], m[1], m[4], m[5] and the offset into m[12], m[13]; Render reads
    // these same six entries back to map screenRect.
    x.m[0] = t.a;
    x.m[1] = t.c;
    x.m[4] = t.b;
    x.m[5] = t.d;
    x.m[12] = t.a * t.tx + t.b * t.ty;
    x.m[13] = t.c * t.tx + t.d * t.ty;
    return m * toCentre * x * back;
}

// True when the nearest superview of view type 1 asks to skip this view's content.
bool ContentSuppressed(MPP_UIView* view)
{
    for (MPP_UIView* above = view->superview; above != nullptr; above = above->superview) {
        // Only the nearest special ancestor decides. A non-animating view is skipped when that
        // ancestor's state is 1, an animating one when it is -1, and any other state lets the
        // content draw.
        if (above->_get_viewType() == MPP_UIView::kViewTypeSpecial) {
            const int state = above->getSpecialViewState();
            return view->isAnimating() == 0 ? state == 1 : state == -1;
        }
    }
    return false;
}

} // namespace

void MPP_UIView::ApplyTransform(CGRect& rect, const CGAffineTransform& t)
{
    if (IsIdentity(t)) {
        return;
    }
    const float x = rect.origin.x;
    const float y = rect.origin.y;
    const float w = rect.size.width;
    const float h = rect.size.height;
    // The rectangle is rebuilt from two opposite corners and the centre, so it stays axis-aligned.
    // With scale 2 (a = d = 2), the rect 0,0,10,20 maps its corners to 0,0 and 20,40 and its
    // centre to 10,20, giving 0,0,20,40.
    const CGPoint first = MapTruncated(t, x, y);
    const CGPoint second = MapTruncated(t, x + w, y + h);
    const CGPoint centre = MapTruncated(t, x + w * 0.5f, y + h * 0.5f);
    const float width = std::fabs(second.x - first.x);
    const float height = std::fabs(second.y - first.y);
    rect = {{centre.x - width * 0.5f, centre.y - height * 0.5f}, {width, height}};
}

void MPP_UIView::Render()
{
    const bool hidden = m_iHidden != 0;
    // Appear and disappear are sent only when the hidden flag changes. This happens before the
    // hidden check below, so a view that becomes hidden still tells its controller.
    if (viewController != nullptr && hidden != visibilityState) {
        visibilityState = hidden;
        if (hidden) {
            viewController->viewDidDisappear(1);
        } else {
            viewController->viewDidAppear(1);
        }
    }
    tarnex::TXRenderer* renderer = tarnex::TXRenderer::s_pInstance;
    if (_get_hidden() != 0 || renderer == nullptr) {
        return;
    }
    retain(); // a controller notified above or a subview may let go of this view
    // The model matrix is read before the push, so the view matrix builds on the parent's current
    // transform.
    const tarnex::TXMatrix44 m = renderer->getMatrix(tarnex::TXRendererDefs::kModel);
    renderer->setMatrixMode(tarnex::TXRendererDefs::kModel);
    renderer->pushMatrix();
    layoutIfNeeded();
    const CGRect frame = _get_frame();
    const tarnex::TXMatrix44 v = ViewMatrix(m, frame, _get_transform());
    renderer->loadMatrix(v);
    // screenRect is the frame mapped through the matrix just loaded, and touch delivery tests
    // points against it.
    screenRect = frame;
    ApplyTransform(screenRect, {v.m[0], v.m[1], v.m[4], v.m[5], v.m[12], v.m[13]});
    const float alpha = CalculateSelfAlpha();
    UIColor* background = _get_backgroundColor();
    // The background is filled in the view's own space with the frame truncated to ints. It is
    // skipped when the colour's alpha is 0.1 or less, and its opacity is multiplied by the view's
    // own alpha.
    if (background != nullptr && background->alpha() > 0.1f) {
        CGLImage::FillRectangle(
            {static_cast<int>(frame.origin.x), static_cast<int>(frame.origin.y),
                static_cast<int>(frame.size.width), static_cast<int>(frame.size.height)},
            alpha * background->alpha(), background->red(), background->green(),
            background->blue());
    }
    // Content is skipped when the view's alpha is 0.01 or less or when a special ancestor
    // suppresses it.
    if (alpha > 0.01f && !ContentSuppressed(this)) {
        _Render(alpha);
    }
    // Subview frames are relative to this view's origin, so this translation comes after the
    // view's own drawing. Subviews draw from index 0 upward, so later entries end up on top.
    renderer->translate(frame.origin.x, frame.origin.y, 0);
    for (long i = 0; subviews != nullptr && i < subviews->count(); ++i) {
        subviewAt(i)->Render();
    }
    renderer->popMatrix();
    // Runs after the pop, under the parent's matrix.
    _PostChildsRender(alpha);
    release();
}
