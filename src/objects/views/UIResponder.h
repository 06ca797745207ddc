#pragma once
// Base of everything that takes touches. There is no first-responder or
// responder-chain logic in this layer: the touch handlers answer whether
// they handled the touches, and the rest answers 0.

#include "objects/runtime/dClass.h"

namespace dCocoa {
class dSet;
}
class UIEvent;

enum UIEventSubtype : int32_t {
    UIEventSubtypeNone = 0,
    UIEventSubtypeMotionShake = 1,
};

class UIResponder : public dCocoa::dObject {
    D_DECLARE_CLASS(UIResponder, dCocoa::dObject)

public:
    virtual UIResponder* nextResponder() { return nullptr; }
    virtual bool canBecomeFirstResponder() { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool canResignFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return false; }
    virtual bool isFirstResponder() { return false; }
    // True when the touches were handled.
    virtual bool touchesBegan(dCocoa::dSet*, UIEvent*) { return false; }
    virtual bool touchesMoved(dCocoa::dSet*, UIEvent*) { return false; }
    virtual bool touchesEnded(dCocoa::dSet*, UIEvent*) { return false; }
    virtual void touchesCancelled(dCocoa::dSet*, UIEvent*) { }
    virtual void motionBegan(UIEventSubtype, UIEvent*) { }
    virtual void motionEnded(UIEventSubtype, UIEvent*) { }
    virtual void motionCancelled(UIEventSubtype, UIEvent*) { }
    virtual bool canPerformAction(const char*, UIResponder*) { return false; }

protected:
    UIResponder() = default;
};
