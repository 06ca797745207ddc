#pragma once
// The root view controller of the game's object-layer window. The UI
// presenter creates it, puts its full-screen view in the game's GL view and
// adds the game's view controllers to it as sub-controllers. It places
// their views in its own, offers touches to them from the top down, passes
// rotations on and guards modal presentation. Main thread only.

#include "flow/ViewControllerBase.h"

#include <vector>

namespace Qorv::VantryDavivov {
class BaseViewController;
}

class MainViewController : public ViewControllerBase {
    D_DECLARE_CLASS(MainViewController, ViewControllerBase)

public:
    MainViewController* initWithNibName(dCocoa::dString* name, dCocoa::dBundle* bundle) override;
    // The root view: the engine's screen size at the origin.
    void loadView() override;
    // Keeps `controller` (not retained) above those added before it.
    void addSubController(Qorv::VantryDavivov::BaseViewController* controller);
    // Forgets `controller`, which its owner is about to release.
    void removeSubController(Qorv::VantryDavivov::BaseViewController* controller);
    // Puts a sub-controller's view in the root view, which holds a
    // reference to it: index 0 at the back, below the views already there;
    // any other index at the front.
    void addSubview(MPP_UIView* view, int index);

    // Offered to the sub-controllers from the top down to the second one
    // (the first is never asked): an animating one takes the touch as it
    // is; a visible one that takes it hands it to its view.
    bool touchesBegan(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesMoved(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesEnded(dCocoa::dSet* touches, UIEvent* event) override;

    // No while the presenter has turned autorotation off.
    int shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    // The presenter turns to the orientation it permits; the visible
    // sub-controllers are told that one, in the order they were added.
    void willAnimateRotationToInterfaceOrientation(
        UIInterfaceOrientation orientation, double duration) override;
    // Every sub-controller, visible or not.
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;
    // One modal at a time: a request while one is shown is dropped and
    // keeps its reference; an accepted one gives its reference up.
    void presentModalViewController(MPP_UIViewController* controller, int animated) override;
    void dismissModalViewControllerAnimated(int animated) override;

    const std::vector<Qorv::VantryDavivov::BaseViewController*>& subControllers() const
    {
        return m_SubControllers;
    }
    bool isModalShown() const { return m_bModalShown; }

protected:
    MainViewController() = default;
    // The sub-controllers are not released.
    void dealloc() override;

private:
    using TouchHandler = bool (UIResponder::*)(dCocoa::dSet*, UIEvent*);
    bool offerTouches(TouchHandler handler, dCocoa::dSet* touches, UIEvent* event);

    std::vector<Qorv::VantryDavivov::BaseViewController*> m_SubControllers;
    bool m_bModalShown = false;
};
