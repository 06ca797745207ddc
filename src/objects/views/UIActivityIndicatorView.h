/*
 * Stores a style and an animating flag. startAnimating and stopAnimating set the flag that
 * isAnimating reports, and _Render draws nothing, so the view shows only what MPP_UIView's render
 * pass draws for it, such as its background.
 */
#pragma once
// An activity indicator that reports whether it animates and draws nothing.

#include "objects/views/MPP_UIView.h"

enum UIActivityIndicatorViewStyle : int32_t {
    UIActivityIndicatorViewStyleWhiteLarge = 0,
    UIActivityIndicatorViewStyleWhite = 1,
    UIActivityIndicatorViewStyleGray = 2,
};

class UIActivityIndicatorView : public MPP_UIView {
    D_DECLARE_CLASS(UIActivityIndicatorView, MPP_UIView)

public:
    // Only records the style and returns this; no base initialiser is called here.
    virtual UIActivityIndicatorView* initWithActivityIndicatorStyle(
        UIActivityIndicatorViewStyle style)
    {
        m_eStyle = style;
        return this;
    }
    virtual void startAnimating() { animating = 1; }
    virtual void stopAnimating() { animating = 0; }
    // The render pass uses this value to choose which state of a special ancestor hides the view's
    // content.
    int isAnimating() override { return animating; }
    void _Render(float) override { }
    UIActivityIndicatorViewStyle style() const { return m_eStyle; }

    int animating = 0;

protected:
    UIActivityIndicatorView() = default;

private:
    UIActivityIndicatorViewStyle m_eStyle = UIActivityIndicatorViewStyleWhiteLarge;
};
