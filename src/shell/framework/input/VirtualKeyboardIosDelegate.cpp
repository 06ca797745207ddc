/*
 * Bridges the hidden text field to raw keyboard messages. The bridge owns the field and sets
 * itself as the field's delegate. Text offered through shouldChangeCharacters is posted one unit
 * at a time. The platform version seen at construction decides how a backspace is detected: on 6.0
 * and later from the field's delete report, and before that from the field losing its single "_"
 * placeholder, which is put back after each edit.
 */
#include "shell/framework/input/VirtualKeyboardIosDelegate.h"

#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

#include <cstdlib>

using namespace Qorv::Brisel;

int VirtualKeyboardIosDelegate::CompareVersions(const char* a, const char* b)
{
    // Compares one part at a time, and a missing or used-up side counts as 0. So "6" equals "6.0",
    // and "5.1.1" is below "6.0".
    while ((a && *a) || (b && *b)) {
        char* endA = nullptr;
        char* endB = nullptr;
        const long partA = a && *a ? std::strtol(a, &endA, 10) : 0;
        const long partB = b && *b ? std::strtol(b, &endB, 10) : 0;
        if (partA != partB)
            return partA < partB ? -1 : 1;
        a = endA && *endA == '.' ? endA + 1 : nullptr;
        b = endB && *endB == '.' ? endB + 1 : nullptr;
    }
    return 0;
}

// A null or non-numeric version parses as 0, which is below 6.0, so it selects the placeholder
// mode.
VirtualKeyboardIosDelegate::VirtualKeyboardIosDelegate(const char* platformVersion)
    : mTextField(std::make_unique<CustomTextField>(-100.0f, -100.0f, 50.0f, 50.0f))
    , mDetectBackspaceUsingDelegate(CompareVersions(platformVersion, "6.0") >= 0)
{
    mTextField->mDelegate = this;
    if (mDetectBackspaceUsingDelegate)
        mTextField->mCustomTextFieldDelegate = this;
    else
        ClearText();
    mTextField->autocorrection = false;
}

VirtualKeyboardIosDelegate::~VirtualKeyboardIosDelegate()
{
    mTextField->mDelegate = nullptr;
    mTextField->mCustomTextFieldDelegate = nullptr;
}

void VirtualKeyboardIosDelegate::SetVisible(bool visible)
{
    if (!visible) {
        mTextField->resignFirstResponder();
        return;
    }
    // The field lives off screen in the root view; the host has no view tree
    // to add it to, so it only takes the keyboard.
    mTextField->enabled = false;
    mTextField->secureTextEntry = mSecureInput;
    mTextField->enabled = true;
    mTextField->becomeFirstResponder();
}

void VirtualKeyboardIosDelegate::PostShown(bool shown)
{
    if (mAllocator == nullptr || mDispatcher == nullptr)
        return;
    if (auto* message = NewMessage<MessageToggle>(mAllocator, kTargetKeyboard)) {
        message->mValue = shown;
        mDispatcher->MessagePost(MessageId::kRawKeyboardShown, message, 0);
    }
}

void VirtualKeyboardIosDelegate::PostChanging(int state)
{
    if (mAllocator == nullptr || mDispatcher == nullptr)
        return;
    if (auto* message
        = NewMessage<MessageKeyboardVisibilityChangingState>(mAllocator, kTargetKeyboard)) {
        message->mState = state;
        mDispatcher->MessagePost(MessageId::kRawKeyboardChanging, message, 0);
    }
}

void VirtualKeyboardIosDelegate::keyboardDidShow()
{
    mShouldClear = false;
    PostShown(true);
}

void VirtualKeyboardIosDelegate::keyboardDidHide()
{
    PostShown(false);
}

void VirtualKeyboardIosDelegate::keyboardWillShow()
{
    PostChanging(0);
}

void VirtualKeyboardIosDelegate::keyboardWillHide()
{
    PostChanging(1);
}

bool VirtualKeyboardIosDelegate::shouldChangeCharacters(const std::u16string& replacement)
{
    for (char16_t unit : replacement)
        PostRawChar(unit);
    mShouldClear = true;
    // Every unit is posted before the field decides. In 6.0+ mode, returning false keeps the
    // field's text unchanged. The older mode lets the edit in and flags a placeholder reset.
    return !mDetectBackspaceUsingDelegate;
}

void VirtualKeyboardIosDelegate::textFieldDidChange()
{
    if (mDetectBackspaceUsingDelegate)
        return;
    // Older mode, tracing a backspace: "_" loses its character and becomes "", so 8 is posted. The
    // pending reset then restores "_". Typing "a" makes "_a", which is not empty, so it is only
    // reset.
    if (!mClearingTextField && mTextField->text().empty())
        PostRawChar(8);
    if (mShouldClear) {
        mShouldClear = false;
        ClearText();
    }
}

bool VirtualKeyboardIosDelegate::textFieldShouldReturn()
{
    PostRawChar(13);
    return true;
}

// In 6.0+ mode this is the only source of 8. It fires even on an empty field, because
// deleteBackward reports each press.
void VirtualKeyboardIosDelegate::textFieldDidDelete()
{
    if (mDetectBackspaceUsingDelegate)
        PostRawChar(8);
}

void VirtualKeyboardIosDelegate::PostRawChar(unsigned character)
{
    if (mAllocator == nullptr || mDispatcher == nullptr)
        return;
    if (auto* message = NewMessage<MessageKeyChar>(mAllocator, kTargetKeyboard)) {
        message->mCharCode = int(character);
        mDispatcher->MessagePost(MessageId::kRawCharTyped, message, 0);
    }
}

void VirtualKeyboardIosDelegate::ClearText()
{
    mClearingTextField = true;
    mTextField->setText(u"_");
    mClearingTextField = false;
}
