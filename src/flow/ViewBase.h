#pragma once
// Base of the game's views on the object layer: a view with a link to its
// parent view. A view made with init keeps the zero frame it was allocated
// with.

#include "objects/views/MPP_UIView.h"

class ViewBase : public MPP_UIView {
    D_DECLARE_CLASS(ViewBase, MPP_UIView)

public:
    // Only the root object's initialiser runs.
    ViewBase* init() override;
    void hideImmediately() override { }
    int isAnimating() override { return 0; }
    virtual void _set_parent(ViewBase* parent) { m_pParent = parent; }
    virtual ViewBase* _get_parent() { return m_pParent; }

protected:
    ViewBase() = default;

private:
    ViewBase* m_pParent = nullptr;
};
