#pragma once
// A thumb moved along a track of two images (the background and the filled
// part), mapping the touch position to a value between a minimum and a
// maximum.

#include "objects/views/UIControl.h"

class UIImageView;

class UISlider : public UIControl {
    D_DECLARE_CLASS(UISlider, UIControl)

public:
    virtual void _set_continuous(const int& continuous) { m_uContinuous = continuous & 1; }
    virtual int _get_continuous() { return m_uContinuous; }

    // Places the tracks and the thumb for the value (only when minimum <
    // maximum and all three parts have images).
    void layoutSubviews() override;
    bool touchesBegan(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesMoved(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesEnded(dCocoa::dSet* touches, UIEvent* event) override;

    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    UIImageView* thumb = nullptr;
    UIImageView* backgroundTrack = nullptr;
    UIImageView* filledTrack = nullptr;
    bool dragging = false;

protected:
    UISlider();
    void dealloc() override;

private:
    unsigned m_uContinuous : 1 = 0;
};
