// Delivery of touches to the subviews. A began touch goes to the front-most
// visible, enabled subview under it that takes it; moved and ended touches
// reach every visible, enabled subview (the host makes a new touch object
// per pointer message, so the views a touch began in are not consulted).
#include "objects/views/MPP_UIView.h"

#include "objects/runtime/NSMutableArray.h"
#include "objects/runtime/dSet.h"
#include "objects/views/UITouch.h"

bool MPP_UIView::touchesBegan(dCocoa::dSet* touches, UIEvent* event)
{
    return _sendTouchesToSubviews(&UIResponder::touchesBegan, touches, event);
}

bool MPP_UIView::touchesMoved(dCocoa::dSet* touches, UIEvent* event)
{
    return _sendTouchesToSubviews(&UIResponder::touchesMoved, touches, event);
}

bool MPP_UIView::touchesEnded(dCocoa::dSet* touches, UIEvent* event)
{
    return _sendTouchesToSubviews(&UIResponder::touchesEnded, touches, event);
}

namespace {

bool Visible(MPP_UIView* view)
{
    return view->_get_hidden() == 0 && view->touchEnabled != 0;
}

} // namespace

bool MPP_UIView::_sendTouchesToSubviews(TouchHandler handler, dCocoa::dSet* touches, UIEvent* event)
{
    if (touchEnabled == 0) {
        return false;
    }
    retain()->autorelease(); // survives whatever the handlers do
    UITouch* touch = UITouch::firstOf(touches);
    if (touch == nullptr) {
        return false;
    }
    const CGPoint p = touch->locationInView(nullptr);
    const bool began = handler == &UIResponder::touchesBegan;
    if (began) {
        if (!CGRectContainsPoint(screenRect, p) || subviews == nullptr) {
            return false;
        }
        bool popup = false;
        if (tag == 1 && _get_hidden() == 0) {
            for (long i = subviews->count() - 1; i >= 0; --i) {
                MPP_UIView* view = subviewAt(i);
                popup = popup || (view->_get_isPopup() != 0 && view->_get_hidden() == 0);
            }
        }
        for (long i = subviews->count() - 1; i >= 0; --i) {
            if (i >= subviews->count()) {
                continue; // a handler removed subviews
            }
            MPP_UIView* view = subviewAt(i);
            if (!Visible(view) || !CGRectContainsPoint(view->screenRect, p)) {
                continue;
            }
            touch->views->addItem(view);
            if ((view->*handler)(touches, event)) {
                return true;
            }
        }
        return popup;
    }
    for (long i = subviews == nullptr ? -1 : subviews->count() - 1; i >= 0; --i) {
        if (i >= subviews->count()) {
            continue; // a handler removed subviews
        }
        MPP_UIView* view = subviewAt(i);
        if (!Visible(view)) {
            continue;
        }
        const bool trackedOutside = view->tracking && !CGRectContainsPoint(view->screenRect, p);
        (view->*handler)(touches, event);
        if (trackedOutside) {
            return false;
        }
    }
    return false;
}
