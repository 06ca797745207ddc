#pragma once
// A row or column of page-indicator dots: image controls (children) showing
// the normal image, except the current one, which shows the selected image.

#include "core/com/AutoRefCount.h"
#include "ui/ulvo/IUlvoImageClass.h"
#include "ui/ulvo/UlvoControl.h"

namespace Ulvo {

class UlvoImageControl;

class UlvoBubble : public UlvoControl {
public:
    using Image = Qorv::COM::AutoRefCount<IUlvoImageClass>;
    enum Orientation : int32_t {
        kHorizontal = 0,
        kVertical = 1, // any value but 0
    };

    // `count` dots `spacing` apart, the dot `index` selected.
    UlvoBubble(Image normal, Image selected, short count, short index, float spacing,
        Orientation orientation, float scale);
    ~UlvoBubble() override;

    // One more dot after the last, with the normal image; the size along the
    // row grows to hold it.
    void AddBubble();
    // Selects dot `index`; an index outside the dots changes nothing.
    void SetIndex(short index);
    short GetIndex() const { return m_index; }
    short GetCount() const { return m_count; }
    UlvoImageControl* GetDot(short index) const;

private:
    bool Horizontal() const { return m_orientation == kHorizontal; }

    short m_count = 0;
    UlvoList<UlvoImageControl*> m_dots;
    Image m_normal;
    Image m_selected;
    float m_spacing;
    short m_index = 0;
    float m_scale;
    Orientation m_orientation;
};

} // namespace Ulvo
