#pragma once
// Shows an image (or the highlighted image while `highlighted` is set),
// optionally plays a sequence of images one per rendered frame, and can
// spin. `contentMode` selects the drawing: 0 stretched to the frame, 1 fit
// inside keeping the aspect ratio, 7 natural size at the top-left corner,
// any other value natural size centred.

#include "objects/views/MPP_UIView.h"

class NSArray;
class UIImage;

class UIImageView : public MPP_UIView {
    D_DECLARE_CLASS(UIImageView, MPP_UIView)

public:
    static constexpr float kSpinStep = 0.005f; // radians per rendered frame

    UIImageView* init() override;
    virtual void myInit() { }
    // With an image, the frame becomes (0, 0, its size); alpha 1.
    virtual UIImageView* initWithImage(UIImage* image);
    // Not supported: releases the view and returns null.
    virtual UIImageView* initWithImage(UIImage* image, UIImage* highlightedImage);
    virtual void _set_image(UIImage* image);
    virtual UIImage* _get_image() { return m_pImage; }
    virtual void _set_highlightedImage(UIImage* image);
    virtual UIImage* _get_highlightedImage() { return m_pHighlightedImage; }
    virtual void _set_animationImages(NSArray* images);
    virtual NSArray* _get_animationImages() { return m_pAnimationImages; }
    virtual void _set_highlightedAnimationImages(NSArray* images);
    virtual NSArray* _get_highlightedAnimationImages() { return m_pHighlightedAnimationImages; }
    virtual void startRotatingCW();
    virtual void startRotatingCCW();
    // Shows the view and starts the sequence once.
    virtual void startAnimating();
    virtual void startAnimating(bool repeats);
    virtual void stopAnimating() { animating = false; }

    int isAnimating() override { return animating ? 1 : 0; }
    void _Render(float alpha) override;
    dCocoa::dObject* removeFromSuperview(dCocoa::dArray* arguments) override;

    int highlighted = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;
    bool animating = false;
    bool repeats = false;
    bool spinClockwise = false;
    bool spinAnticlockwise = false;
    float spinAngle = 0.0f;
    float spinStep = kSpinStep;

protected:
    UIImageView() = default;
    void dealloc() override;

private:
    void drawImage(UIImage* image, float alpha);

    UIImage* m_pImage = nullptr;
    UIImage* m_pHighlightedImage = nullptr;
    NSArray* m_pAnimationImages = nullptr;
    NSArray* m_pHighlightedAnimationImages = nullptr;
};
