/*
 * Holds a touch's current and previous window positions and converts them into any view's
 * coordinates.
 */
#include "objects/views/UITouch.h"

#include "objects/runtime/dSet.h"
#include "objects/views/MPP_UIView.h"

D_IMPLEMENT_CLASS(UITouch, "UITouch", dCocoa::dObject)

namespace {

// Subtracts the frame origin of the view and of each superview: point (100, 50) in a view at (20,
// 10) inside one at (5, 5) gives (75, 35). A null view returns the point unchanged.
CGPoint InView(float x, float y, MPP_UIView* view)
{
    for (; view != nullptr; view = view->superview) {
        const CGRect frame = view->_get_frame();
        x -= frame.origin.x;
        y -= frame.origin.y;
    }
    return {x, y};
}

} // namespace

UITouch* UITouch::firstOf(dCocoa::dSet* touches)
{
    if (touches == nullptr) {
        return nullptr;
    }
    dCocoa::CHashTable::Iterator it(touches);
    // The first touch in the set's iteration order, or null for an empty set.
    return it.next() != 0 ? static_cast<UITouch*>(dCocoa::dSet::itemOf(it.object())) : nullptr;
}

UITouch::UITouch()
    : views(dCocoa::dSet::_alloc_impl())
{
}

UITouch::~UITouch()
{
    if (views != nullptr) {
        views->release();
    }
}

CGPoint UITouch::locationInView(MPP_UIView* view)
{
    return InView(static_cast<float>(x), static_cast<float>(y), view);
}

CGPoint UITouch::previousLocationInView(MPP_UIView* view)
{
    return InView(static_cast<float>(previousX), static_cast<float>(previousY), view);
}
