#pragma once
// The hidden text field that carries on-screen keyboard input, with the
// host's text-field behaviour built in: typed text is offered to the
// delegate before it enters the field, changes are reported after, the
// return key asks the delegate, a backspace removes the last character and
// is then reported to the delegate, and becoming or resigning the first
// responder shows or hides the keyboard (will, then did). Main thread only.

#include <string>

class VirtualKeyboardIosDelegate;

class CustomTextField {
public:
    CustomTextField(float x, float y, float width, float height);

    VirtualKeyboardIosDelegate* mCustomTextFieldDelegate = nullptr; // backspace reports
    VirtualKeyboardIosDelegate* mDelegate = nullptr; // the field's delegate

    const std::u16string& text() const { return mText; }
    void setText(const std::u16string& text);
    bool secureTextEntry = false;
    bool enabled = true;
    bool autocorrection = true;
    bool isFirstResponder() const { return mFirstResponder; }
    void becomeFirstResponder();
    void resignFirstResponder();

    // What the keyboard does.
    void insertText(const std::u16string& text);
    void deleteBackward();
    void pressReturn();

    float mFrame[4];

private:
    std::u16string mText;
    bool mFirstResponder = false;
};
