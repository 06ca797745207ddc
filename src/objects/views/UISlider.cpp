/*
 * Maps a dragged touch to a slider value and lays out the three image views that draw it. The
 * constructor makes the background track, the filled track and the thumb, and adds them as
 * subviews in that order. layoutSubviews places them from the value, while touchesMoved places
 * them from the touch and derives the value from it. With continuous set, value changed fires on
 * every move; otherwise it fires once at the end.
 */
#include "objects/views/UISlider.h"

#include "objects/runtime/dSet.h"
#include "objects/views/UIImage.h"
#include "objects/views/UIImageView.h"
#include "objects/views/UITouch.h"
#include "objects/views/ViewRotation.h"

#include <algorithm>
#include <cmath>

D_IMPLEMENT_CLASS(UISlider, "UISlider", UIControl)

namespace {

constexpr int kThumbContentMode = 4; // natural size, centred

UIImageView* NewPart()
{
    UIImageView* part = UIImageView::_alloc_impl();
    part->init();
    return part;
}

} // namespace

UISlider::UISlider()
    : thumb(NewPart())
    , backgroundTrack(NewPart())
    , filledTrack(NewPart())
{
    thumb->contentMode = kThumbContentMode;
    addSubview(backgroundTrack);
    addSubview(filledTrack);
    addSubview(thumb);
}

void UISlider::dealloc()
{
    // Releases the references the constructor allocated.
    for (UIImageView** part : {&thumb, &backgroundTrack, &filledTrack}) {
        if (*part != nullptr) {
            (*part)->release();
            *part = nullptr;
        }
    }
    UIControl::dealloc();
}

void UISlider::layoutSubviews()
{
    UIImage* background = backgroundTrack->_get_image();
    UIImage* filled = filledTrack->_get_image();
    UIImage* thumbImage = thumb->_get_image();
    if (!(minValue < maxValue) || background == nullptr || filled == nullptr
        || thumbImage == nullptr) {
        return;
    }
    const CGRect bounds = _get_bounds();
    const float w = bounds.size.width;
    const float h = bounds.size.height;
    const float tw = thumbImage->GetSize().width;
    const float backgroundHeight = background->GetSize().height;
    const float filledHeight = filled->GetSize().height;
    backgroundTrack->_set_frame({{0, (h - backgroundHeight) * 0.5f}, {w, backgroundHeight}});
    // The thumb's x maps the value across the width less the thumb: width 200, thumb 20, range 0
    // to 10 and value 5 give 90. The filled track reaches the thumb's centre at 100.
    thumb->_set_frame({{(value - minValue) * (w - tw) / (maxValue - minValue), 0}, {tw, h}});
    const CGRect thumbFrame = thumb->_get_frame();
    filledTrack->_set_frame({{0, (h - filledHeight) * 0.5f},
        {thumbFrame.origin.x + thumbFrame.size.width * 0.5f, filledHeight}});
}

bool UISlider::touchesBegan(dCocoa::dSet*, UIEvent*)
{
    // Starting a touch only arms the drag; the thumb moves on the first move.
    dragging = true;
    return true;
}

bool UISlider::touchesMoved(dCocoa::dSet* touches, UIEvent*)
{
    dCocoa::CHashTable::Iterator it(touches);
    if (!dragging || touches == nullptr || it.next() == 0) {
        return true;
    }
    const CGPoint t
        = static_cast<UITouch*>(dCocoa::dSet::itemOf(it.object()))->locationInView(nullptr);
    const float sx = screenRect.origin.x;
    const float sy = screenRect.origin.y;
    UIImage* thumbImage = thumb->_get_image();
    const float tw = thumbImage == nullptr ? 0.0f : thumbImage->GetSize().width;
    // g is the width less half the thumb; u is the thumb's left edge under the touch, relative to
    // the view's screen origin, read along the axis the rotation gives.
    const float g = _get_bounds().size.width - tw * 0.5f;
    float u = 0;
    switch (ViewRotationInDegrees(this)) {
    case -90:
        u = t.y - sy - tw * 0.5f;
        break;
    case 90:
        u = g - (t.y - sy);
        break;
    case 180:
        u = g - (t.x - sx);
        break;
    default:
        u = t.x - sx - tw * 0.5f;
    }
    // E.g. width 200, thumb 20 and g 190: a touch 110 points in gives u 100 and value min + range
    // * 100 / 190.
    if (u < -tw * 0.5f) {
        u = 0;
    } else if (u > g) {
        u = g - tw * 0.5f;
    }
    const float range = maxValue - minValue;
    value = g > 0 ? range * std::max(u, 0.0f) / g + minValue : minValue;
    CGRect thumbFrame = thumb->_get_frame();
    thumbFrame.origin.x = u;
    thumb->_set_frame(thumbFrame);
    CGRect filledFrame = filledTrack->_get_frame();
    filledFrame.size.width = u + thumbFrame.size.width * 0.5f;
    filledTrack->_set_frame(filledFrame);
    // The background fades as the value rises, from 1 at the minimum toward 0 at the maximum.
    backgroundTrack->_set_alpha(range != 0 ? 1.0f - (value - minValue) / range : 1.0f);
    filledTrack->_set_alpha(1.0f);
    if (m_uContinuous != 0) {
        doPerformControlEvents(kEventValueChanged | kEventTouchUpInside);
    }
    return true;
}

bool UISlider::touchesEnded(dCocoa::dSet*, UIEvent*)
{
    dragging = false;
    // Continuous sliders already reported each move, so the end fires only touch up inside for
    // them.
    doPerformControlEvents(
        m_uContinuous != 0 ? kEventTouchUpInside : kEventValueChanged | kEventTouchUpInside);
    return true;
}
