#pragma once
// The base of the game's own view controllers on the object layer: its view
// tree goes into the root view controller's view when its views are loaded
// and is released when they are unloaded (the next load builds it again
// from the layout); visible, loaded and animating flags; a rotation that
// arrives while the view animates waits until the controller is visible and
// still. Main thread only.

#include "flow/ViewControllerBase.h"

class EventHandler;
class MainViewController;

namespace Qorv::VantryDavivov {

class BaseViewController : public ViewControllerBase {
    D_DECLARE_CLASS(BaseViewController, ViewControllerBase)

public:
    using MPP_UIViewController::initWithNibName;
    // Builds the view tree from the layout `nibName` and runs postLoad(); the
    // views count as loaded afterwards, though the view is not yet in the
    // parent's. `layoutNibName` names an alternative layout, which is not
    // kept (none of the game's controllers has one). The parent and the two
    // handlers are not owned. Null when the base initialiser fails.
    virtual BaseViewController* initWithNibName(dCocoa::dString* nibName,
        dCocoa::dString* layoutNibName, int viewIndex, dCocoa::dBundle* bundle,
        MainViewController* parent, EventHandler* eventHandler, EventHandler* eventHandler2);
    // Puts the view (built again when it was unloaded) hidden into the
    // parent's view at the controller's index, full screen, turns it to the
    // device's orientation, shows it when the controller is visible and runs
    // postLoad(). Ignored while the views are loaded and animating.
    void loadViews();
    // postUnload() when loaded; the view leaves its superview and is
    // released.
    void unloadViews();
    // Applies a waiting rotation once visible and still.
    void update();

    virtual void _set_visible(const int& visible) { m_bVisible = visible != 0; }
    virtual int _get_visible() { return m_bVisible ? 1 : 0; }
    virtual void _set_viewsLoaded(const int& loaded) { m_bViewsLoaded = loaded != 0; }
    virtual int _get_viewsLoaded() { return m_bViewsLoaded ? 1 : 0; }
    bool isVisible() const { return m_bVisible; }
    bool isAnimating() const { return m_bAnimating; }
    bool areViewsLoaded() const { return m_bViewsLoaded; }
    bool hasPendingOrientation() const { return m_bOrientationPending; }

    // Lays the views out for the interface orientation; the base keeps no
    // alternative layout, so it changes nothing.
    virtual void changeOrientation(UIInterfaceOrientation) { }
    virtual void postLoad() { }
    virtual void postUnload() { m_bAnimating = false; }

    int shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return 1; }
    // The presenter turns to the orientation it permits; the views take it
    // at once, or once the running animation is over.
    void willAnimateRotationToInterfaceOrientation(
        UIInterfaceOrientation orientation, double duration) override;

protected:
    BaseViewController() = default;
    // Unloads the views first.
    void dealloc() override;

    // Set by whoever runs one of the view's animations, cleared when it
    // stops and by postUnload().
    bool m_bAnimating = false;

private:
    MainViewController* m_pParent = nullptr;
    EventHandler* m_pEventHandler = nullptr; // the UI presenter
    EventHandler* m_pEventHandler2 = nullptr; // the game flow controller
    int m_iViewIndex = 0;
    bool m_bViewsLoaded = false;
    bool m_bVisible = false;
    bool m_bOrientationPending = false;
    UIInterfaceOrientation m_ePendingOrientation = UIInterfaceOrientationPortrait;
};

} // namespace Qorv::VantryDavivov
