#pragma once
// A two-state toggle drawn with images: one image control for the checked
// state and one for the unchecked state (children, one of them visible),
// with optional pressed images shown while the pointer is down. An up or a
// cancel within the bounds (touch-area scale included) toggles it and fires
// the changed handler. Made from a checked and an unchecked image.

#include "core/com/AutoRefCount.h"
#include "ui/ulvo/IUlvoImageClass.h"
#include "ui/ulvo/UlvoControl.h"

namespace Ulvo {

class UlvoImageControl;

class UlvoCheckBox : public UlvoControl {
public:
    using Image = Qorv::COM::AutoRefCount<IUlvoImageClass>;
    using ChangedHandler = Delegate1<UlvoCheckBox*>;

    // The pressed images may be empty.
    UlvoCheckBox(Image checked, Image unchecked, Image checkedPressed, Image uncheckedPressed);

    // Sets the state and shows its image; the changed handler does not fire.
    void SetChecked(bool checked);
    bool GetChecked() const { return m_checked; }
    // Puts the normal images back and toggles when the point is within bounds.
    void DoPointerUp(TouchEvent& event);
    void SetChangedHandler(const ChangedHandler& handler) { m_onChanged = handler; }

    UlvoImageControl* GetCheckedControl() const { return m_checkedControl; }
    UlvoImageControl* GetUncheckedControl() const { return m_uncheckedControl; }

    void OnPointerUp(TouchEvent& event) override;
    void OnPointerMove(TouchEvent& event) override;
    void OnPointerDown(TouchEvent& event) override;
    void OnPointerCancel(TouchEvent& event) override;

private:
    UlvoImageControl* MakeStateControl(const Image& image, UlvoPoint at);
    void ShowState();

    ChangedHandler m_onChanged;
    bool m_checked = false;
    UlvoImageControl* m_checkedControl = nullptr;
    UlvoImageControl* m_uncheckedControl = nullptr;
    Image m_checkedImage;
    Image m_uncheckedImage;
    Image m_checkedPressedImage;
    Image m_uncheckedPressedImage;
};

} // namespace Ulvo
