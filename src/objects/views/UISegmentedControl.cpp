/*
 * Keeps a segmented control's segments both in the segments array, in display order, and as
 * subviews. Insertion builds a segment with a title label. layoutSubviews places the segments left
 * to right, giving fixed widths first and sharing the rest. Each segment draws the left, centre or
 * right stretchable image by its position in the array. A touch beginning over a segment selects
 * it, a touch ending over one fires touch up inside, and removing any segment clears the
 * selection.
 */
#include "objects/views/UISegmentedControl.h"

#include "objects/runtime/NSMutableArray.h"
#include "objects/runtime/dSet.h"
#include "objects/runtime/dString.h"
#include "objects/views/UIImage.h"
#include "objects/views/UIImageView.h"
#include "objects/views/UILabel.h"
#include "objects/views/UITouch.h"

D_IMPLEMENT_CLASS(UISegment, "UISegment", MPP_UIView)
D_IMPLEMENT_CLASS(UISegmentedControl, "UISegmentedControl", UIControl)

namespace {

// Null when no image has that name; otherwise the stretchable copy is retained, and dealloc
// releases it.
UIImage* CappedImage(const char* name, long leftCap)
{
    UIImage* image = UIImage::imageNamed(dCocoa::dString::stringWithUTF8String(name));
    return image == nullptr ? nullptr
                            : image->stretchableImageWithLeftCapWidth(leftCap, 0)->retain();
}

} // namespace

void UISegment::layoutSubviews()
{
    const CGRect bounds = _get_bounds();
    if (imageView != nullptr) {
        imageView->_set_frame(bounds);
    }
    if (titleLabel != nullptr) {
        titleLabel->_set_frame(bounds);
    }
}

void UISegment::_Render(float)
{
    // A segment outside a segmented control draws nothing.
    auto* control = dynamic_cast<UISegmentedControl*>(superview);
    if (control == nullptr || control->segments == nullptr) {
        return;
    }
    const dCocoa::dObject* self = this;
    const long index = control->segments->indexOfObject(&self);
    const long last = control->segments->count() - 1;
    // The first segment gets the left image, the last the right and the rest the centre; a lone
    // segment is index 0 and gets the left one.
    UIImage* image = index == 0 ? control->leftImage()
        : index == last         ? control->rightImage()
                                : control->centreImage();
    if (image != nullptr) {
        image->drawInRect(_get_frame(), kCGBlendModeNormal, 1.0f);
    }
}

UISegmentedControl::UISegmentedControl()
    : segments(NSMutableArray::_alloc_impl()->init())
    , m_pLeft(CappedImage("gray_toggle_left.png", 7))
    , m_pRight(CappedImage("gray_toggle_right.png", 4))
    , m_pCentre(CappedImage("gray_toggle_center.png", 7))
{
}

void UISegmentedControl::dealloc()
{
    for (UIImage** image : {&m_pLeft, &m_pRight, &m_pCentre}) {
        if (*image != nullptr) {
            (*image)->release();
            *image = nullptr;
        }
    }
    if (segments != nullptr) {
        segments->release();
        segments = nullptr;
    }
    UIControl::dealloc();
}

UISegmentedControl* UISegmentedControl::initWithItems(NSArray*)
{
    release();
    return nullptr;
}

unsigned long UISegmentedControl::numberOfSegments()
{
    return static_cast<unsigned long>(segments->count());
}

UISegment* UISegmentedControl::segmentAt(unsigned long index) const
{
    // Out-of-range indexes give null, which the per-index methods below turn into a no-op or a
    // default value.
    if (index >= static_cast<unsigned long>(segments->count())) {
        return nullptr;
    }
    return static_cast<UISegment*>(segments->objectAt(static_cast<long>(index)));
}

void UISegmentedControl::insertSegmentWithTitle(
    dCocoa::dString* title, unsigned long index, int animated)
{
    dCocoa::__TheConsoleAssert(animated == 0, "segments are not inserted with an animation");
    UISegment* segment = UISegment::_alloc_impl();
    segment->initWithFrame({});
    UILabel* label = UILabel::_alloc_impl();
    label->initWithFrame({});
    label->_set_text(title);
    segment->titleLabel = label;
    // The label is added without a retain, so its allocation reference is the one the segment
    // holds as a subview.
    segment->addSubviewNoRetain(label);
    // An index past the end appends: with 3 segments, index 10 inserts at 3.
    segments->insertObject(segment, std::min(index, numberOfSegments()));
    addSubview(segment);
    // Drops the allocation reference; removeSegmentAtIndex releases the one addSubview took.
    segment->release();
    setNeedsLayout();
}

void UISegmentedControl::removeSegmentAtIndex(unsigned long index, int)
{
    UISegment* segment = segmentAt(index);
    if (segment == nullptr) {
        return;
    }
    segment->removeFromSuperview(nullptr);
    segment->release(); // the reference the control's view list held
    segments->removeObjectAtIndex(static_cast<long>(index));
    // Any removal clears the selection, even the removal of another segment, since the stored
    // index may now point elsewhere.
    m_iSelected = -1;
    m_iSecondIndex = -1;
    setNeedsLayout();
}

void UISegmentedControl::removeAllSegments()
{
    // Removing from the end keeps each index valid for the next pass.
    while (numberOfSegments() > 0) {
        removeSegmentAtIndex(numberOfSegments() - 1, 0);
    }
    m_iSelected = -1;
    m_iSecondIndex = -1;
}

void UISegmentedControl::setTitle(dCocoa::dString* title, unsigned long index)
{
    UISegment* segment = segmentAt(index);
    if (segment == nullptr) {
        return;
    }
    // A title replaces an image: the image view is detached and released before a label is made.
    if (segment->imageView != nullptr) {
        MPP_UIView* imageView = segment->imageView;
        segment->imageView = nullptr;
        imageView->removeFromSuperview(nullptr);
        imageView->release();
    }
    if (segment->titleLabel == nullptr) {
        segment->titleLabel = UILabel::_alloc_impl();
        segment->titleLabel->initWithFrame({});
        segment->addSubviewNoRetain(segment->titleLabel);
    }
    segment->titleLabel->_set_text(title);
    setNeedsLayout();
}

dCocoa::dString* UISegmentedControl::titleForSegmentAtIndex(unsigned long index)
{
    UISegment* segment = segmentAt(index);
    return segment == nullptr || segment->titleLabel == nullptr ? nullptr
                                                                : segment->titleLabel->_get_text();
}

void UISegmentedControl::setWidth(float width, unsigned long index)
{
    if (UISegment* segment = segmentAt(index)) {
        // The width is truncated to whole points, and layout runs at once so the frames follow.
        segment->width = static_cast<int32_t>(width);
        setNeedsLayout();
        layoutIfNeeded();
    }
}

float UISegmentedControl::widthForSegmentAtIndex(unsigned long index)
{
    UISegment* segment = segmentAt(index);
    return segment == nullptr ? 0.0f : static_cast<float>(segment->width);
}

void UISegmentedControl::setContentOffset(CGSize offset, unsigned long index)
{
    if (UISegment* segment = segmentAt(index)) {
        segment->contentOffset = offset;
    }
}

CGSize UISegmentedControl::contentOffsetForSegmentAtIndex(unsigned long index)
{
    UISegment* segment = segmentAt(index);
    return segment == nullptr ? CGSize {0, 0} : segment->contentOffset;
}

void UISegmentedControl::setEnabled(int enabledFlag, unsigned long index)
{
    if (UISegment* segment = segmentAt(index)) {
        segment->enabled = enabledFlag;
    }
}

int UISegmentedControl::isEnabledForSegmentAtIndex(unsigned long index)
{
    UISegment* segment = segmentAt(index);
    return segment == nullptr ? 0 : segment->enabled;
}

void UISegmentedControl::layoutSubviews()
{
    const CGRect bounds = _get_bounds();
    float fixed = 0;
    int free = 0;
    for (unsigned long i = 0; i < numberOfSegments(); ++i) {
        fixed += static_cast<float>(segmentAt(i)->width);
        free += segmentAt(i)->width == 0 ? 1 : 0;
    }
    // Segments with width 0 split what the fixed widths leave: bounds 300 and widths 100, 0, 0
    // give 100 each.
    const float shared = free == 0 ? 0.0f : (bounds.size.width - fixed) / static_cast<float>(free);
    float x = bounds.origin.x;
    for (unsigned long i = 0; i < numberOfSegments(); ++i) {
        UISegment* segment = segmentAt(i);
        const float w = segment->width != 0 ? static_cast<float>(segment->width) : shared;
        segment->_set_frame({{x, bounds.origin.y}, {w, bounds.size.height}});
        x += w;
    }
}

long UISegmentedControl::segmentUnder(dCocoa::dSet* touches)
{
    dCocoa::CHashTable::Iterator it(touches);
    // Only the first touch in iteration order counts; no touch gives -1.
    if (touches == nullptr || it.next() == 0) {
        return -1;
    }
    const float x
        = static_cast<UITouch*>(dCocoa::dSet::itemOf(it.object()))->locationInView(this).x;
    for (unsigned long i = 0; i < numberOfSegments(); ++i) {
        const CGRect frame = segmentAt(i)->_get_frame();
        // Half-open spans put a shared edge in the right-hand segment.
        if (frame.origin.x <= x && x < frame.origin.x + frame.size.width) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

bool UISegmentedControl::touchesBegan(dCocoa::dSet* touches, UIEvent* event)
{
    MPP_UIView::touchesBegan(touches, event);
    const long index = segmentUnder(touches);
    // A touch outside every segment keeps the current selection.
    if (index >= 0) {
        _set_selectedSegmentIndex(index);
    }
    return true;
}

bool UISegmentedControl::touchesEnded(dCocoa::dSet* touches, UIEvent* event)
{
    MPP_UIView::touchesEnded(touches, event);
    // Touch up inside fires only when the touch ends over a segment, which may differ from the one
    // selected at the start.
    if (segmentUnder(touches) >= 0) {
        doPerformControlEvents(kEventTouchUpInside);
    }
    return true;
}
