#pragma once
// Owns one view tree, built on first use by the view builder registered
// under the controller's layout ("nib") name, renders it each frame after
// advancing the view animations, and renders a presented controller on top.

#include "objects/views/UIResponder.h"

#include <vector>

class MPP_UIView;
namespace dCocoa {
class dArray;
class dBundle;
class dString;
} // namespace dCocoa

enum UIInterfaceOrientation : int32_t {
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4,
};

class MPP_UIViewController : public UIResponder {
    D_DECLARE_CLASS(MPP_UIViewController, UIResponder)

public:
    // Views whose controller died while others still held them (retained).
    static std::vector<MPP_UIView*> __viewsForgotten;

    // Animations, then the view (when shown), then the presented controller.
    virtual void Render();
    // Keeps the name and bundle; the view is built later.
    virtual MPP_UIViewController* initWithNibName(dCocoa::dString* name, dCocoa::dBundle* bundle);
    virtual void _set_view(MPP_UIView* view);
    // The view, built first when none is loaded.
    virtual MPP_UIView* _get_view();
    // Builds the view from the registered builder of the nib name.
    virtual void loadView();
    virtual void viewDidLoad();
    virtual void viewDidUnload() { }
    virtual bool isViewLoaded() { return m_pView != nullptr; }
    virtual void _set_nibName(dCocoa::dString* name);
    // The name, or the class name up to "Controller" when none was given.
    virtual dCocoa::dString* _get_nibName();
    virtual void _set_nibBundle(dCocoa::dBundle* bundle);
    // The bundle, or the main bundle when none was given.
    virtual dCocoa::dBundle* _get_nibBundle();
    virtual void viewWillAppear(int) { }
    virtual void viewDidAppear(int) { }
    virtual void viewWillDisappear(int) { }
    virtual void viewDidDisappear(int) { }
    virtual void didReceiveMemoryWarning() { }
    // Subclasses manage presentedController; the base does nothing.
    virtual void presentModalViewController(MPP_UIViewController*, int) { }
    virtual void dismissModalViewControllerAnimated(int) { }
    virtual int shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) { return 0; }
    virtual MPP_UIView* rotatingHeaderView() { return nullptr; }
    virtual MPP_UIView* rotatingFooterView() { return nullptr; }
    virtual void willRotateToInterfaceOrientation(UIInterfaceOrientation, double) { }
    virtual void didRotateFromInterfaceOrientation(UIInterfaceOrientation) { }
    virtual void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation, double) { }
    virtual void willAnimateFirstHalfOfRotationToInterfaceOrientation(
        UIInterfaceOrientation, double)
    {
    }
    virtual void didAnimateFirstHalfOfRotationToInterfaceOrientation(UIInterfaceOrientation) { }
    virtual void willAnimateSecondHalfOfRotationFromInterfaceOrientation(
        UIInterfaceOrientation, double)
    {
    }
    virtual void setEditing(int, int) { }
    virtual dCocoa::dObject* editButtonItem() { return nullptr; }
    // Registered as the selector "actionBack".
    virtual dCocoa::dObject* actionBack(dCocoa::dArray*) { return nullptr; }

    MPP_UIViewController* presentedController = nullptr; // not managed by the base

protected:
    MPP_UIViewController() = default;
    void dealloc() override;

private:
    MPP_UIView* m_pView = nullptr;
    dCocoa::dString* m_pNibName = nullptr;
    dCocoa::dBundle* m_pNibBundle = nullptr;
};
