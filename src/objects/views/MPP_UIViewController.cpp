/*
 * Gives a controller one lazily built view tree. The first _get_view calls loadView, which turns
 * the nib name into a CRegistrator key, creates the registered view class and lets the registered
 * builder fill the view through initWithCoder. The controller keeps one reference to the view, and
 * the view keeps an unretained back link to the controller. Render steps the shared view
 * animations, draws the view and then draws the presented controller. When a controller dies while
 * others still hold its view, that view is parked, with an extra reference, in __viewsForgotten.
 */
#include "objects/views/MPP_UIViewController.h"

#include "core/trace/TracePoint.h"
#include "objects/runtime/dAssembly.h"
#include "objects/runtime/dBundle.h"
#include "objects/runtime/dString.h"
#include "objects/views/CInitializerImpl.h"
#include "objects/views/MPP_UIView.h"

#include <cstring>

D_IMPLEMENT_CLASS(MPP_UIViewController, "MPP_UIViewController", UIResponder)

[[maybe_unused]] static const bool kActionBackRegistered
    = (MPP_UIViewController::staticClass()->_addMethod(
           "actionBack", dCocoa::_dMethod(&MPP_UIViewController::actionBack)),
        true);

// Each entry carries one reference taken in dealloc; ReleaseForgotten later gives references back.
std::vector<MPP_UIView*> MPP_UIViewController::__viewsForgotten;

namespace {

// Releases a forgotten view down to the references its superview needs:
// 1 with a superview, none (it is destroyed) without.
void ReleaseForgotten(MPP_UIView* view)
{
    // The loop stops early once release_check returns 0, and the view is not touched after that.
    const long keep = view->superview != nullptr ? 1 : 0;
    while (view->_get_retainCount() > keep) {
        if (view->release_check() == 0) {
            return;
        }
    }
}

} // namespace

void MPP_UIViewController::Render()
{
    // Stepped before drawing, so the view draws with this frame's values. A presented controller
    // that keeps the base Render steps them once more in the same frame.
    MPP_UIView::_ProcessAnimations();
    // May build the view through loadView.
    MPP_UIView* view = _get_view();
    if (view != nullptr && view->_get_hidden() == 0) {
        view->Render();
    }
    if (presentedController != nullptr) {
        presentedController->Render();
    }
}

MPP_UIViewController* MPP_UIViewController::initWithNibName(
    dCocoa::dString* name, dCocoa::dBundle* bundle)
{
    // The base init runs before the name and bundle are retained into the fields.
    dObject::init();
    dCocoa::_dRetainAssign(m_pNibName, name);
    dCocoa::_dRetainAssign(m_pNibBundle, bundle);
    return this;
}

void MPP_UIViewController::_set_view(MPP_UIView* view)
{
    if (m_pView != nullptr) {
        // The old view's back link is cleared before its reference is given up, which keeps the
        // assertion in the view's dealloc satisfied.
        m_pView->viewController = nullptr;
    }
    dCocoa::_dRetainAssign(m_pView, view);
    if (m_pView != nullptr) {
        m_pView->viewController = this;
    }
}

MPP_UIView* MPP_UIViewController::_get_view()
{
    if (m_pView == nullptr) {
        loadView();
    }
    return m_pView;
}

void MPP_UIViewController::loadView()
{
    if (m_pView != nullptr) {
        return;
    }
    // With no name set, this yields the class name cut at "Controller".
    const std::string nib = dCocoa::_TOSTL(_get_nibName());
    const CRegistrator::SReg* reg = CRegistrator::GetReg(nib.c_str());
    if (reg == nullptr) {
        QORV_TRACE_ERROR("Objects", "no view builder registered for the layout %s", nib.c_str());
        return;
    }
    CInitializerImpl initializer(reg->builder, this);
    dCocoa::dClass* viewClass = dCocoa::__assemblydCocoa()->classByName(reg->viewClassName);
    // Falls back to the plain view class when the registered name is unknown or is not a view
    // subclass.
    if (viewClass == nullptr || !viewClass->isSubclassOfClass(MPP_UIView::staticClass())) {
        viewClass = MPP_UIView::staticClass();
    }
    auto* view = static_cast<MPP_UIView*>(viewClass->_alloc_impl());
    if (view == nullptr) {
        return;
    }
    // m_pView and the back link are set before the builder runs, so builder code that calls
    // _get_view gets this view instead of re-entering loadView.
    m_pView = view; // the allocation's reference
    view->viewController = this;
    if (view->initWithCoder(&initializer) == nullptr) {
        // On failed initialization the link and field are undone first, and then the allocation's
        // reference is released.
        view->viewController = nullptr;
        m_pView = nullptr;
        view->release();
        return;
    }
    viewDidLoad();
}

void MPP_UIViewController::viewDidLoad()
{
    if (m_pView != nullptr) {
        m_pView->layoutIfNeeded();
    }
}

void MPP_UIViewController::_set_nibName(dCocoa::dString* name)
{
    dCocoa::_dRetainAssign(m_pNibName, name);
}

dCocoa::dString* MPP_UIViewController::_get_nibName()
{
    if (m_pNibName == nullptr) {
        const std::string className = runtimeClass()->name();
        // The cut is at the first occurrence, so "GameController" gives "Game" and
        // "MenuControllerPad" gives "Menu". The result is cached with the allocation's reference.
        const size_t cut = className.find("Controller");
        const std::string name = cut == std::string::npos ? className : className.substr(0, cut);
        m_pNibName = dCocoa::dString::_alloc_impl()->initWithCString(name.c_str());
    }
    return m_pNibName;
}

void MPP_UIViewController::_set_nibBundle(dCocoa::dBundle* bundle)
{
    dCocoa::_dRetainAssign(m_pNibBundle, bundle);
}

dCocoa::dBundle* MPP_UIViewController::_get_nibBundle()
{
    if (m_pNibBundle == nullptr) {
        dCocoa::_dRetainAssign(m_pNibBundle, dCocoa::dBundle::mainBundle());
    }
    return m_pNibBundle;
}

void MPP_UIViewController::dealloc()
{
    // Blocks that have this controller as delegate are removed, or lose their delegate if still
    // open, so no stop selector is sent to a freed object.
    MPP_UIView::_ForgetAnimationsOf(nullptr, this);
    if (m_pView != nullptr) {
        m_pView->viewController = nullptr;
        const long count = m_pView->_get_retainCount();
        // Only views whose retain count is between 2 and 2047 are parked. When 10 are already
        // parked, the 4 oldest are released first, so the list drops to 6 and then grows to 7.
        if (count >= 2 && count <= 2047) {
            if (__viewsForgotten.size() >= 10) {
                for (int i = 0; i < 4; ++i) {
                    MPP_UIView* oldest = __viewsForgotten.front();
                    __viewsForgotten.erase(__viewsForgotten.begin());
                    ReleaseForgotten(oldest);
                }
            }
            __viewsForgotten.push_back(m_pView->retain());
        }
    }
    // The controller's own references go last, after the view may have been parked with its extra
    // retain.
    dCocoa::_dRetainAssign(m_pView, static_cast<MPP_UIView*>(nullptr));
    dCocoa::_dRetainAssign(m_pNibBundle, static_cast<dCocoa::dBundle*>(nullptr));
    dCocoa::_dRetainAssign(m_pNibName, static_cast<dCocoa::dString*>(nullptr));
    UIResponder::dealloc();
}
