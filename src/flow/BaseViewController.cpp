/*
 * Implements the base controller's view lifecycle. initWithNibName builds the view tree and marks
 * it loaded; loadViews attaches it to the parent, sizes it to the screen and applies the
 * orientation; unloadViews detaches and drops it; dealloc unloads before the base teardown. Each
 * rotation passes through PermittedOrientation, which asks the UI manager what it allows. While
 * m_bAnimating is set, the result is stored in m_ePendingOrientation, and update applies it once
 * the controller is visible and no longer animating.
 */
#include "flow/BaseViewController.h"

#include "core/trace/TracePoint.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "flow/MainViewController.h"
#include "flow/UIManager.h"
#include "objects/runtime/dString.h"
#include "objects/views/MPP_UIView.h"

namespace Qorv::VantryDavivov {

D_IMPLEMENT_CLASS(BaseViewController, "BaseViewController", ViewControllerBase)

namespace {

// The interface orientation the presenter permits for `orientation`; the
// orientation itself without a presenter.
UIInterfaceOrientation PermittedOrientation(int orientation)
{
    UIManager* ui = UIManager::getInstance();
    if (ui == nullptr)
        return UIInterfaceOrientation(orientation);
    // The interface orientation is converted to the engine's value, the manager updates rotation
    // and bounds from it, and its resulting screen orientation is converted back.
    const unsigned engine = unsigned(tarnex::TXDeviceInfo::convertOrientation(orientation));
    return UIInterfaceOrientation(
        UIManager::screenOrientationToUIInterfaceOrientation(ui->updateRotationAndBounds(engine)));
}

} // namespace

BaseViewController* BaseViewController::initWithNibName(dCocoa::dString* nibName,
    dCocoa::dString* layoutNibName, int viewIndex, dCocoa::dBundle* bundle,
    MainViewController* parent, EventHandler* eventHandler, EventHandler* eventHandler2)
{
    if (MPP_UIViewController::initWithNibName(nibName, bundle) == nullptr)
        return nullptr;
    m_bViewsLoaded = false;
    m_bVisible = false;
    m_bAnimating = false;
    m_bOrientationPending = false;
    m_pParent = parent;
    m_iViewIndex = viewIndex;
    m_pEventHandler = eventHandler;
    m_pEventHandler2 = eventHandler2;
    if (layoutNibName != nullptr && layoutNibName->length() > 0)
        QORV_TRACE("Objects", 50, "the alternative layout %s of %s is not kept",
            dCocoa::_TOSTL(layoutNibName).c_str(), runtimeClass()->name());
    // Called for its side effect; the returned view is not used here.
    _get_view(); // builds the tree
    postLoad();
    m_bViewsLoaded = true;
    return this;
}

void BaseViewController::loadViews()
{
    if (m_bViewsLoaded && m_bAnimating)
        return;
    MPP_UIView* view = _get_view();
    if (view == nullptr)
        return; // no layout to build from; reported by the build
    // Kept hidden while it is placed and sized, so the intermediate layout is not shown; the
    // visible flag decides at the end.
    view->_set_hidden(1);
    if (m_pParent != nullptr)
        m_pParent->addSubview(view, m_iViewIndex);
    view->_set_frame({{0.0f, 0.0f},
        {float(tarnex::TXDeviceInfo::s_screenWidth), float(tarnex::TXDeviceInfo::s_screenHeight)}});
    m_bViewsLoaded = true;
    const UIInterfaceOrientation orientation
        = PermittedOrientation(tarnex::TXDeviceInfo::getUIInterfaceOrientation());
    // Called with zero duration. Together, the two callbacks lay the new view out for the current
    // orientation, or store that orientation as pending while an animation runs.
    willAnimateRotationToInterfaceOrientation(orientation, 0.0);
    didRotateFromInterfaceOrientation(orientation);
    view->_set_hidden(m_bVisible ? 0 : 1);
    postLoad();
}

void BaseViewController::unloadViews()
{
    if (m_bViewsLoaded)
        postUnload();
    if (isViewLoaded()) {
        MPP_UIView* view = _get_view();
        if (view->superview != nullptr) {
            view->removeFromSuperview(nullptr);
            view->release(); // the reference the superview handed over
        }
        _set_view(nullptr);
    }
    m_bViewsLoaded = false;
}

void BaseViewController::update()
{
    if (!m_bVisible || m_bAnimating || !m_bOrientationPending)
        return;
    m_bOrientationPending = false;
    changeOrientation(m_ePendingOrientation);
}

void BaseViewController::willAnimateRotationToInterfaceOrientation(
    UIInterfaceOrientation orientation, double)
{
    // Asked before the loaded check, so the presenter updates its rotation even when the views are
    // not loaded.
    const UIInterfaceOrientation permitted = PermittedOrientation(orientation);
    if (!m_bViewsLoaded)
        return;
    if (m_bAnimating) {
        m_bOrientationPending = true;
        m_ePendingOrientation = permitted;
        return;
    }
    m_bOrientationPending = false;
    changeOrientation(permitted);
}

void BaseViewController::dealloc()
{
    unloadViews();
    ViewControllerBase::dealloc();
}

} // namespace Qorv::VantryDavivov
