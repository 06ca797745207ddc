/*
 * Root view controller that builds a full-screen view and keeps an unretained list of
 * sub-controllers in the order they were added. Touches go to that list from the last-added
 * controller down to the second. A rotation is first turned by UIManager into the orientation it
 * applies, then sent to the sub-controllers. A flag admits only one modal presentation until it is
 * dismissed.
 */
#include "flow/MainViewController.h"

#include "engine/txscreen/TXDeviceInfo.h"
#include "flow/BaseViewController.h"
#include "flow/UIManager.h"
#include "objects/runtime/NSMutableArray.h"
#include "objects/views/MPP_UIView.h"

#include <vector>

using Qorv::VantryDavivov::BaseViewController;

D_IMPLEMENT_CLASS(MainViewController, "MainViewController", ViewControllerBase)

MainViewController* MainViewController::initWithNibName(
    dCocoa::dString* name, dCocoa::dBundle* bundle)
{
    // If the base initialiser fails, null is returned and the fields are left untouched.
    if (ViewControllerBase::initWithNibName(name, bundle) == nullptr)
        return nullptr;
    m_bModalShown = false;
    m_SubControllers.clear();
    return this;
}

void MainViewController::loadView()
{
    if (isViewLoaded())
        return;
    const CGRect screen = {{0.0f, 0.0f},
        {float(tarnex::TXDeviceInfo::s_screenWidth), float(tarnex::TXDeviceInfo::s_screenHeight)}};
    MPP_UIView* view = MPP_UIView::_alloc_impl()->initWithFrame(screen);
    _set_view(view);
    // Once the view is set, the reference from _alloc_impl is released.
    view->release();
}

void MainViewController::addSubController(BaseViewController* controller)
{
    // Duplicates are not checked: a controller added twice is listed twice.
    if (controller != nullptr)
        m_SubControllers.push_back(controller);
}

void MainViewController::removeSubController(BaseViewController* controller)
{
    // Removes every entry for `controller`; a controller not in the list changes nothing.
    std::erase(m_SubControllers, controller);
}

void MainViewController::addSubview(MPP_UIView* view, int index)
{
    MPP_UIView* root = _get_view();
    if (root == nullptr || view == nullptr)
        return;
    // An empty root view always appends, so index 0 inserts at the back only when there are views
    // to go behind.
    if (root->subviews->count() == 0 || index != 0) {
        root->addSubview(view);
        return;
    }
    root->insertSubview(view, 0L);
}

bool MainViewController::offerTouches(TouchHandler handler, dCocoa::dSet* touches, UIEvent* event)
{
    // Counts from size - 1 down to 1, so with three controllers it asks 2 and then 1. With fewer
    // than two controllers it asks none and returns false.
    for (size_t i = m_SubControllers.size(); i-- > 1;) {
        BaseViewController* controller = m_SubControllers[i];
        if (controller->isAnimating())
            return true;
        if (!controller->isVisible() || !(controller->*handler)(touches, event))
            continue;
        // The view gets the same handler only after the controller's own handler has accepted the
        // touch.
        if (MPP_UIView* view = controller->_get_view())
            (view->*handler)(touches, event);
        return true;
    }
    return false;
}

bool MainViewController::touchesBegan(dCocoa::dSet* touches, UIEvent* event)
{
    return offerTouches(&UIResponder::touchesBegan, touches, event);
}

bool MainViewController::touchesMoved(dCocoa::dSet* touches, UIEvent* event)
{
    return offerTouches(&UIResponder::touchesMoved, touches, event);
}

bool MainViewController::touchesEnded(dCocoa::dSet* touches, UIEvent* event)
{
    return offerTouches(&UIResponder::touchesEnded, touches, event);
}

int MainViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation)
{
    const UIManager* ui = UIManager::getInstance();
    // With no UIManager, autorotation is allowed.
    return ui == nullptr || (ui->flags() & UIManager::kFlagAutorotationOff) == 0 ? 1 : 0;
}

void MainViewController::willAnimateRotationToInterfaceOrientation(
    UIInterfaceOrientation orientation, double duration)
{
    UIInterfaceOrientation applied = orientation;
    if (UIManager* ui = UIManager::getInstance()) {
        // The request is converted to the engine's orientation, UIManager picks the one it
        // applies, and that is converted back. With no UIManager, the requested orientation is
        // passed on unchanged.
        const unsigned engine = unsigned(tarnex::TXDeviceInfo::convertOrientation(orientation));
        applied = UIInterfaceOrientation(UIManager::screenOrientationToUIInterfaceOrientation(
            ui->updateRotationAndBounds(engine)));
    }
    for (BaseViewController* controller : m_SubControllers) {
        if (controller->isVisible())
            controller->willAnimateRotationToInterfaceOrientation(applied, duration);
    }
}

void MainViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation)
{
    for (BaseViewController* controller : m_SubControllers)
        controller->didRotateFromInterfaceOrientation(orientation);
}

void MainViewController::presentModalViewController(MPP_UIViewController* controller, int animated)
{
    if (m_bModalShown)
        return;
    m_bModalShown = true;
    ViewControllerBase::presentModalViewController(controller, animated);
    // The accepted controller is released after the base class presents it. A request dropped
    // above is not released.
    if (controller != nullptr)
        controller->release();
}

void MainViewController::dismissModalViewControllerAnimated(int animated)
{
    // A dismiss request while no modal is shown is ignored.
    if (!m_bModalShown)
        return;
    m_bModalShown = false;
    ViewControllerBase::dismissModalViewControllerAnimated(animated);
}

void MainViewController::dealloc()
{
    ViewControllerBase::dealloc();
    // The list is emptied after the base dealloc, and its entries are not released.
    m_SubControllers.clear();
    m_SubControllers.shrink_to_fit();
}
