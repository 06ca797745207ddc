/*
 * Keeps four retained references (the image, the highlighted image and two image arrays) and draws
 * from them in _Render. On each frame, _Render advances the spin angle and the image sequence
 * before it draws. startAnimating sets the sequence state that _Render then steps through, and
 * drawImage places the image according to contentMode.
 */
#include "objects/views/UIImageView.h"

#include "objects/runtime/NSArray.h"
#include "objects/views/UIImage.h"

D_IMPLEMENT_CLASS(UIImageView, "UIImageView", MPP_UIView)

[[maybe_unused]] static const bool kRemoveFromSuperviewRegistered
    = (UIImageView::staticClass()->_addMethod(
           "removeFromSuperview", dCocoa::_dMethod(&UIImageView::removeFromSuperview)),
        true);

UIImageView* UIImageView::init()
{
    dObject::init();
    myInit();
    return this;
}

UIImageView* UIImageView::initWithImage(UIImage* image)
{
    _set_image(image);
    if (image != nullptr) {
        const CGSize size = image->GetSize();
        _set_frame({{0, 0}, size});
    }
    _set_alpha(1.0f);
    return this;
}

UIImageView* UIImageView::initWithImage(UIImage*, UIImage*)
{
    release();
    return nullptr;
}

void UIImageView::_set_image(UIImage* image)
{
    dCocoa::_dRetainAssign(m_pImage, image);
}

void UIImageView::_set_highlightedImage(UIImage* image)
{
    dCocoa::_dRetainAssign(m_pHighlightedImage, image);
}

void UIImageView::_set_animationImages(NSArray* images)
{
    dCocoa::_dRetainAssign(m_pAnimationImages, images);
}

void UIImageView::_set_highlightedAnimationImages(NSArray* images)
{
    dCocoa::_dRetainAssign(m_pHighlightedAnimationImages, images);
}

void UIImageView::startRotatingCW()
{
    // Restarts the angle from 0 and clears the other direction, so only one spin is active.
    spinAngle = 0.0f;
    spinClockwise = true;
    spinAnticlockwise = false;
}

void UIImageView::startRotatingCCW()
{
    spinAngle = 0.0f;
    spinAnticlockwise = true;
    spinClockwise = false;
}

void UIImageView::startAnimating()
{
    if (m_pAnimationImages == nullptr) {
        return;
    }
    // Unhides the view first, then passes on the current value of repeats without changing it.
    _set_hidden(0);
    startAnimating(repeats);
}

void UIImageView::startAnimating(bool repeatsSequence)
{
    if (m_pAnimationImages == nullptr) {
        return;
    }
    repeats = repeatsSequence;
    animating = true;
    frameIndex = 0;
    // frameCount is fixed here; _Render also checks the live array size before indexing.
    frameCount = static_cast<int32_t>(m_pAnimationImages->count());
    _set_image(frameCount > 0 ? static_cast<UIImage*>(m_pAnimationImages->objectAt(0)) : nullptr);
}

dCocoa::dObject* UIImageView::removeFromSuperview(dCocoa::dArray* arguments)
{
    return MPP_UIView::removeFromSuperview(arguments);
}

void UIImageView::_Render(float alpha)
{
    // Below this alpha nothing is drawn, and neither the spin nor the sequence advances.
    if (alpha < 0.001f) {
        return;
    }
    if (spinClockwise || spinAnticlockwise) {
        // The rotation starts from the identity on each frame, so the transform holds only the
        // current angle. Clockwise with the default step, the third frame rotates by 0.01 and then
        // stores 0.015.
        _set_transform(CGAffineTransformRotate({1, 0, 0, 1, 0, 0}, spinAngle));
        spinAngle += spinClockwise ? spinStep : -spinStep;
    }
    // Each rendered frame shows the next image. With 3 images and repeats off, frames show images
    // 0, 1 and 2, and after image 2 the view hides and animation stops.
    if (animating && m_pAnimationImages != nullptr && frameIndex < m_pAnimationImages->count()) {
        _set_image(static_cast<UIImage*>(m_pAnimationImages->objectAt(frameIndex)));
        if (++frameIndex >= frameCount) {
            if (repeats) {
                frameIndex = 0;
            } else {
                animating = false;
                _set_hidden(1);
            }
        }
    }
    // highlighted chooses which image is drawn; the highlighted animation images are not used
    // here.
    if (m_pImage != nullptr && highlighted == 0) {
        drawImage(m_pImage, alpha);
    }
    if (m_pHighlightedImage != nullptr && highlighted != 0) {
        drawImage(m_pHighlightedImage, alpha);
    }
}

void UIImageView::drawImage(UIImage* image, float alpha)
{
    const CGRect frame = _get_frame();
    const CGSize size = image->GetSize();
    switch (contentMode) {
    case 0:
        image->drawInRect(frame, kCGBlendModeNormal, alpha);
        break;
    case 1: {
        if (size.width <= 0 || size.height <= 0) {
            break;
        }
        // Fit: the width ratio is used unless the scaled height would overflow the frame. For a
        // 200x100 frame and a 50x50 image, byWidth is 4 but 4 × 50 = 200 exceeds 100, so the scale
        // is 2 and the image is drawn 100x100 at x offset 50.
        const float byWidth = frame.size.width / size.width;
        const float scale = frame.size.height >= byWidth * size.height
            ? byWidth
            : frame.size.height / size.height;
        const CGSize drawn = {size.width * scale, size.height * scale};
        image->drawInRect({{frame.origin.x + (frame.size.width - drawn.width) * 0.5f,
                               frame.origin.y + (frame.size.height - drawn.height) * 0.5f},
                              drawn},
            kCGBlendModeNormal, alpha);
        break;
    }
    case 7:
        image->drawAtPoint(frame.origin, kCGBlendModeNormal, alpha);
        break;
    // Natural size, centred: a 40x40 image in a 100x60 frame is drawn at the frame origin plus
    // (30, 10).
    default:
        image->drawAtPoint({frame.origin.x + (frame.size.width - size.width) * 0.5f,
                               frame.origin.y + (frame.size.height - size.height) * 0.5f},
            kCGBlendModeNormal, alpha);
    }
}

void UIImageView::dealloc()
{
    // Releases each retained reference before the base view is torn down.
    dCocoa::_dRetainAssign(m_pImage, static_cast<UIImage*>(nullptr));
    dCocoa::_dRetainAssign(m_pHighlightedImage, static_cast<UIImage*>(nullptr));
    dCocoa::_dRetainAssign(m_pAnimationImages, static_cast<NSArray*>(nullptr));
    dCocoa::_dRetainAssign(m_pHighlightedAnimationImages, static_cast<NSArray*>(nullptr));
    MPP_UIView::dealloc();
}
