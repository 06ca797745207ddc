/*
 * Simulates a text field: the keyboard entry points consult and notify the delegate, and
 * first-responder changes drive the keyboard show and hide callbacks.
 */
#include "shell/framework/input/CustomTextField.h"

#include "shell/framework/input/VirtualKeyboardIosDelegate.h"

CustomTextField::CustomTextField(float x, float y, float width, float height)
    : mFrame {x, y, width, height}
{
}

void CustomTextField::setText(const std::u16string& text)
{
    // A programmatic change is not reported as an edit.
    mText = text;
}

void CustomTextField::becomeFirstResponder()
{
    // A second call or a disabled field does nothing, so each showing fires the will and did
    // callbacks once.
    if (mFirstResponder || !enabled)
        return;
    mFirstResponder = true;
    if (mDelegate) {
        mDelegate->keyboardWillShow();
        mDelegate->keyboardDidShow();
    }
}

void CustomTextField::resignFirstResponder()
{
    if (!mFirstResponder)
        return;
    mFirstResponder = false;
    if (mDelegate) {
        mDelegate->keyboardWillHide();
        mDelegate->keyboardDidHide();
    }
}

void CustomTextField::insertText(const std::u16string& text)
{
    // A delegate refusal leaves the text untouched and sends no change report. With no delegate,
    // the text is simply appended.
    if (mDelegate && !mDelegate->shouldChangeCharacters(text))
        return;
    mText += text;
    if (mDelegate)
        mDelegate->textFieldDidChange();
}

void CustomTextField::deleteBackward()
{
    // Deleting is a change with empty replacement text, offered first.
    if (!mText.empty() && (mDelegate == nullptr || mDelegate->shouldChangeCharacters(u""))) {
        mText.pop_back();
        if (mDelegate)
            mDelegate->textFieldDidChange();
    }
    // The backspace report is sent even when the field was empty or the delegate refused the
    // deletion.
    if (mCustomTextFieldDelegate)
        mCustomTextFieldDelegate->textFieldDidDelete();
}

void CustomTextField::pressReturn()
{
    if (mDelegate)
        mDelegate->textFieldShouldReturn();
}
