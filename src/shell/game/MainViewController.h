#pragma once
// The game's root view controller of the object layer: it holds the game's
// view controllers and passes rotations to them. Until it is built this part
// stands in for it: it keeps its sub-controllers and its modal controller and
// records the calls (Platform::Os::CallRecord).

#include <vector>

namespace Qorv::VantryDavivov {

class BaseViewController;

class MainViewController {
public:
    MainViewController() = default;
    MainViewController(const MainViewController&) = delete;
    MainViewController& operator=(const MainViewController&) = delete;

    void initWithNibName(const char* nibName, const char* bundle);
    // Adds the controller's view to the game's GL view and keeps itself as
    // that view's main view controller.
    void attachToGLView(void* glView);
    void setViewHidden(bool hidden);
    // Keeps `controller` as a sub-controller (not owned).
    void addSubController(BaseViewController* controller);
    void willAnimateRotationToInterfaceOrientation(int orientation, float duration);
    void presentModalViewController(void* controller, bool animated);
    void dismissModalViewControllerAnimated(bool animated);
    // Frame of the controller's view, then its rotation in radians.
    void placeView(float x, float y, float width, float height, float radians);

    const std::vector<BaseViewController*>& subControllers() const { return m_SubControllers; }
    void* modalViewController() const { return m_pModal; }
    bool isViewHidden() const { return m_bViewHidden; }

private:
    std::vector<BaseViewController*> m_SubControllers;
    void* m_pModal = nullptr;
    bool m_bViewHidden = true;
};

} // namespace Qorv::VantryDavivov
