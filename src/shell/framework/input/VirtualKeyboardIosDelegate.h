#pragma once
// The on-screen keyboard bridge: posts typed characters (one UTF-16 unit at
// a time, 8 for backspace, 13 for return) and the keyboard's show and hide
// changes as raw keyboard messages (target type 700). Platforms before
// version 6.0 see backspaces only as an emptied field, so the field then
// keeps a single "_" to delete; later ones report them directly. No module
// creates the bridge in this program.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/input/CustomTextField.h"

#include <memory>

namespace Qorv::Messaging {
class Server;
}
namespace Qorv::Brisel {
class ISystem;
}

class VirtualKeyboardIosDelegate {
public:
    // `platformVersion` as "major.minor..." (the system's "sys.os.version").
    explicit VirtualKeyboardIosDelegate(const char* platformVersion);
    ~VirtualKeyboardIosDelegate();

    Qorv::Allocator::ICoreAllocator* mAllocator = nullptr;
    Qorv::Messaging::Server* mDispatcher = nullptr;
    bool mSecureInput = false;
    Qorv::Brisel::ISystem* mSystem = nullptr;

    void SetVisible(bool visible);
    CustomTextField* textField() const { return mTextField.get(); }

    // Text-field and keyboard callbacks.
    void keyboardDidShow();
    void keyboardDidHide();
    void keyboardWillShow();
    void keyboardWillHide();
    bool shouldChangeCharacters(const std::u16string& replacement);
    void textFieldDidChange();
    bool textFieldShouldReturn();
    void textFieldDidDelete();
    void PostRawChar(unsigned character);
    void ClearText();

    // A numeric comparison of dotted versions: -1, 0 or 1.
    static int CompareVersions(const char* a, const char* b);

private:
    void PostShown(bool shown);
    void PostChanging(int state);

    std::unique_ptr<CustomTextField> mTextField;
    bool mDetectBackspaceUsingDelegate = true;
    bool mClearingTextField = false;
    bool mShouldClear = false;
};
