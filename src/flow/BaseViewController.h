#pragma once
// The base of the game's own view controllers on the object layer: loading
// and unloading of its views into the root view controller, and its visible,
// loaded and animating flags. Until the object layer's views exist this part
// stands in for it: it keeps the flags and records the calls
// (Platform::Os::CallRecord).

class EventHandler;

namespace Qorv::VantryDavivov {

class MainViewController;

class BaseViewController {
public:
    BaseViewController() = default;
    virtual ~BaseViewController() = default;
    BaseViewController(const BaseViewController&) = delete;
    BaseViewController& operator=(const BaseViewController&) = delete;

    // Builds the controller from its interface names; its views count as
    // loaded afterwards. The parent and the two handlers are not owned.
    BaseViewController* initWithNibName(const char* nibName, const char* layoutNibName,
        int viewIndex, void* bundle, MainViewController* parent, EventHandler* eventHandler,
        EventHandler* eventHandler2);
    // Adds the views to the parent's view (nothing while they are loaded and
    // animating).
    void loadViews();
    void unloadViews();
    // Applies a pending orientation change once visible and still.
    void update();
    void _set_visible(const int& visible) { m_bVisible = visible != 0; }
    bool _get_visible() const { return m_bVisible; }
    bool isVisible() const { return m_bVisible; }
    bool isAnimating() const { return m_bAnimating; }
    bool areViewsLoaded() const { return m_bViewsLoaded; }
    void setViewHidden(bool hidden);
    bool isViewHidden() const { return m_bViewHidden; }

    // The class's run-time name.
    virtual const char* className() const { return "BaseViewController"; }

protected:
    MainViewController* m_pParent = nullptr;
    EventHandler* m_pEventHandler = nullptr;
    EventHandler* m_pEventHandler2 = nullptr;
    int m_iViewIndex = 0;
    bool m_bViewsLoaded = false;
    bool m_bVisible = false;
    bool m_bAnimating = false;
    bool m_bViewHidden = true;
};

} // namespace Qorv::VantryDavivov
