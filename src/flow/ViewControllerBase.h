#pragma once
// Base of the game's view controllers on the object layer: a view
// controller with a link to its parent controller (not retained).

#include "objects/views/MPP_UIViewController.h"

class ViewControllerBase : public MPP_UIViewController {
    D_DECLARE_CLASS(ViewControllerBase, MPP_UIViewController)

public:
    // Only the root object's initialiser runs.
    ViewControllerBase* init() override;
    virtual void _set_parent(ViewControllerBase* parent) { m_pParent = parent; }
    virtual ViewControllerBase* _get_parent() { return m_pParent; }

protected:
    ViewControllerBase() = default;

private:
    ViewControllerBase* m_pParent = nullptr;
};
