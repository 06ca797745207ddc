/*
 * Keeps titles, colours and images in maps keyed by control state, where state 0 is normal and 1
 * is highlighted. Touch handling runs a tracking cycle. touchesBegan inside screenRect starts
 * tracking and fires touch down through _MouseDown. touchesMoved fires drag enter or exit each
 * time the highlight flips. touchesEnded fires touch up inside or outside and stops tracking.
 * _Render uses the highlight flag as the state that picks what to draw, and dealloc releases the
 * stored colours and images.
 */
#include "objects/views/UIButton.h"

#include "objects/runtime/dSet.h"
#include "objects/runtime/dString.h"
#include "objects/views/CGLImage.h"
#include "objects/views/UIColor.h"
#include "objects/views/UIImage.h"
#include "objects/views/UILabel.h"
#include "objects/views/UITouch.h"

D_IMPLEMENT_CLASS(UIButton, "UIButton", UIControl)

UIButton::UIButton()
    : titleLabel(UILabel::_alloc_impl())
{
}

void UIButton::setTitle(dCocoa::dString* title, unsigned long state)
{
    m_Titles[state] = dCocoa::_TOSTL(title);
}

void UIButton::setTitleColor(UIColor* colour, unsigned long state)
{
    dCocoa::_dRetainAssign(m_TitleColours[state], colour);
}

void UIButton::setTitleShadowColor(UIColor* colour, unsigned long state)
{
    dCocoa::_dRetainAssign(m_ShadowColours[state], colour);
}

void UIButton::setImage(UIImage* image, unsigned long state)
{
    dCocoa::_dRetainAssign(m_Images[state], image);
}

void UIButton::setBackgroundImage(UIImage* image, unsigned long state)
{
    dCocoa::_dRetainAssign(m_Backgrounds[state], image);
}

dCocoa::dString* UIButton::titleForState(unsigned long state)
{
    const std::string& title = m_Titles[state];
    // An empty stored title counts as no title, so setting an empty string gives null here just
    // like never setting one.
    return title.empty() ? nullptr : dCocoa::dString::stringWithUTF8String(title.c_str());
}

bool UIButton::touchesBegan(dCocoa::dSet* touches, UIEvent*)
{
    UITouch* touch = UITouch::firstOf(touches);
    // A second begin while tracking is refused, as is a disabled button or a point outside
    // screenRect, the screen rectangle recorded by the last render.
    if (touch == nullptr || enabled == 0 || tracking
        || !CGRectContainsPoint(screenRect, touch->locationInView(nullptr))) {
        return false;
    }
    highlighted = 1;
    tracking = true;
    const CGPoint local = touch->locationInView(this);
    _MouseDown(static_cast<int>(local.x), static_cast<int>(local.y));
    return true;
}

bool UIButton::touchesMoved(dCocoa::dSet* touches, UIEvent*)
{
    UITouch* touch = UITouch::firstOf(touches);
    if (!tracking || touch == nullptr) {
        return false;
    }
    // Inside also requires enabled, so disabling the button in mid-drag counts as leaving it.
    const bool inside
        = enabled != 0 && CGRectContainsPoint(screenRect, touch->locationInView(nullptr));
    // Events fire only on a change: with highlight 1, moving out fires drag exit and sets 0, and
    // further moves outside fire nothing.
    if (inside && highlighted == 0) {
        doPerformControlEvents(kEventDragEnter);
        highlighted = 1;
    } else if (!inside && highlighted == 1) {
        doPerformControlEvents(kEventDragExit);
        highlighted = 0;
    }
    return inside;
}

bool UIButton::touchesEnded(dCocoa::dSet* touches, UIEvent*)
{
    UITouch* touch = UITouch::firstOf(touches);
    if (!tracking || touch == nullptr) {
        return false;
    }
    const bool inside
        = enabled != 0 && CGRectContainsPoint(screenRect, touch->locationInView(nullptr));
    // Ending inside while the highlight is not 1 answers true without firing an event and leaves
    // tracking on.
    if (inside && highlighted != 1) {
        return true;
    }
    doPerformControlEvents(inside ? kEventTouchUpInside : kEventTouchUpOutside);
    highlighted = 0;
    tracking = false;
    return inside;
}

void UIButton::_MouseDown(int, int)
{
    highlighted = 1;
    doPerformControlEvents(kEventTouchDown);
}

void UIButton::_MouseUp(int, int)
{
    if (tracking) {
        // The mouse path decides inside or outside from the highlight flag rather than from the
        // position.
        doPerformControlEvents(highlighted == 1 ? kEventTouchUpInside : kEventTouchUpOutside);
        tracking = false;
        highlighted = 0;
    }
}

void UIButton::_MouseMove(int x, int y)
{
    const CGRect frame = _get_frame();
    // The comparisons are strict and use the frame, not screenRect: for a frame at x 10 with width
    // 50, x = 10 counts as outside. Leaving only clears the highlight; it never sets it or fires
    // events.
    const bool strictlyInside = x > frame.origin.x && x < frame.origin.x + frame.size.width
        && y > frame.origin.y && y < frame.origin.y + frame.size.height;
    if (!strictlyInside && highlighted == 1) {
        highlighted = 0;
    }
}

void UIButton::_Render(float alpha)
{
    // The highlight flag becomes the state key. Indexing the maps with [] inserts a null entry for
    // a state that was never set.
    const auto state = static_cast<unsigned long>(highlighted);
    const CGRect frame = _get_frame();
    if (UIImage* background = m_Backgrounds[state]) {
        background->drawInRect(frame, kCGBlendModeNormal, alpha);
    }
    if (UIImage* image = m_Images[state]) {
        image->drawInRect(frame, kCGBlendModeNormal, alpha);
    }
    // Falls back to the normal title when this state has none. For a frame 0,0,100,30 the text
    // starts at 20,10, one fifth across and one third down.
    const std::string& title = m_Titles[state].empty() ? m_Titles[0] : m_Titles[state];
    CFont::RenderText(title.c_str(), static_cast<int>(frame.origin.x + frame.size.width / 5),
        static_cast<int>(frame.origin.y + frame.size.height / 3), 17, 0);
}

void UIButton::dealloc()
{
    // Null entries, such as those inserted by lookups in _Render or the getters, are skipped
    // before each map is cleared.
    for (auto* map : {&m_TitleColours, &m_ShadowColours}) {
        for (auto& entry : *map) {
            if (entry.second != nullptr) {
                entry.second->release();
            }
        }
        map->clear();
    }
    for (auto* map : {&m_Images, &m_Backgrounds}) {
        for (auto& entry : *map) {
            if (entry.second != nullptr) {
                entry.second->release();
            }
        }
        map->clear();
    }
    m_Titles.clear();
    // Releases the label allocated in the constructor.
    if (titleLabel != nullptr) {
        titleLabel->release();
        titleLabel = nullptr;
    }
    // The base class is torn down last, after this class's own maps are emptied.
    UIControl::dealloc();
}
