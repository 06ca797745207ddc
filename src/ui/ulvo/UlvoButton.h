#pragma once
// A control that takes a pointer down on it and reports press, release and
// click: press on the down and on every move inside, release on every move
// outside, on the up and on a cancel, click on an up inside. Inside means the
// plain rectangle (0, 0, width, height); the touch-area scale only widens
// what a down hits. A button marks the events it gets as handled.

#include "ui/ulvo/UlvoControl.h"

namespace Ulvo {

class UlvoButton : public UlvoControl {
public:
    using ButtonHandler = Delegate1<UlvoButton*>;

    UlvoButton(UlvoPoint position, UlvoSize size, unsigned char anchorFlags);

    void OnPointerUp(TouchEvent& event) override;
    void OnPointerMove(TouchEvent& event) override;
    void OnPointerDown(TouchEvent& event) override;
    void OnPointerCancel(TouchEvent& event) override;
    // Each fires its handler with the button.
    virtual void OnEventPress();
    virtual void OnEventRelease();
    virtual void OnEventClick();

    void SetPressHandler(const ButtonHandler& handler) { m_onPress = handler; }
    void SetReleaseHandler(const ButtonHandler& handler) { m_onRelease = handler; }
    void SetClickHandler(const ButtonHandler& handler) { m_onClick = handler; }

protected:
    bool IsInside(const TouchEvent& event) const;

private:
    ButtonHandler m_onPress;
    ButtonHandler m_onRelease;
    ButtonHandler m_onClick;
};

} // namespace Ulvo
