#pragma once
// A row of segments drawn with three stretchable images (left, centre,
// right); a touch selects the segment under it and its end fires touch up
// inside.

#include "objects/views/UIControl.h"

class NSArray;
class NSMutableArray;
class UIImage;
class UIImageView;
class UILabel;
class UISegmentedControl;

class UISegment : public MPP_UIView {
    D_DECLARE_CLASS(UISegment, MPP_UIView)

public:
    // The image view and the label fill the segment.
    void layoutSubviews() override;
    // The control's left, right or centre image over the frame.
    void _Render(float alpha) override;

    int enabled = 1;
    CGSize contentOffset = {0, 0};
    UIImageView* imageView = nullptr; // a subview, or null
    int32_t width = 0; // 0: a share of the free width
    UILabel* titleLabel = nullptr; // a subview, or null

protected:
    UISegment() = default;
};

class UISegmentedControl : public UIControl {
    D_DECLARE_CLASS(UISegmentedControl, UIControl)

public:
    // Not supported: releases the control and returns null.
    virtual UISegmentedControl* initWithItems(NSArray* items);
    virtual unsigned long numberOfSegments();
    // `animated` must be 0.
    virtual void insertSegmentWithTitle(dCocoa::dString* title, unsigned long index, int animated);
    virtual void insertSegmentWithImage(UIImage*, unsigned long, int) { }
    virtual void removeSegmentAtIndex(unsigned long index, int animated);
    virtual void removeAllSegments();
    virtual void setTitle(dCocoa::dString* title, unsigned long index);
    virtual dCocoa::dString* titleForSegmentAtIndex(unsigned long index);
    virtual void setImage(UIImage*, unsigned long) { }
    virtual UIImage* imageForSegmentAtIndex(unsigned long) { return nullptr; }
    virtual void setWidth(float width, unsigned long index);
    virtual float widthForSegmentAtIndex(unsigned long index);
    virtual void setContentOffset(CGSize offset, unsigned long index);
    virtual CGSize contentOffsetForSegmentAtIndex(unsigned long index);
    virtual void setEnabled(int enabled, unsigned long index);
    virtual int isEnabledForSegmentAtIndex(unsigned long index);
    virtual void _set_selectedSegmentIndex(const long& index)
    {
        m_iSelected = static_cast<int32_t>(index);
    }
    virtual long _get_selectedSegmentIndex() { return m_iSelected; }

    // Segments left to right with their widths, the rest shared.
    void layoutSubviews() override;
    bool touchesBegan(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesEnded(dCocoa::dSet* touches, UIEvent* event) override;

    UIImage* leftImage() const { return m_pLeft; }
    UIImage* rightImage() const { return m_pRight; }
    UIImage* centreImage() const { return m_pCentre; }
    NSMutableArray* segments = nullptr;

protected:
    UISegmentedControl();
    void dealloc() override;

private:
    UISegment* segmentAt(unsigned long index) const;
    long segmentUnder(dCocoa::dSet* touches);

    UIImage* m_pLeft = nullptr;
    UIImage* m_pRight = nullptr;
    UIImage* m_pCentre = nullptr;
    int32_t m_iSelected = -1;
    int32_t m_iSecondIndex = -1; // reset with the selection, read by nothing
};
