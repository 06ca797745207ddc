#pragma once
// A view that sends actions to targets by control-event bits: each bit has
// its list of (target, action) records, and doPerformControlEvents calls
// performSelector(action, control) on each target of each set bit.

#include "objects/views/MPP_UIView.h"

#include <vector>

class NSArray;
class UITouch;

class UIControl : public MPP_UIView {
    D_DECLARE_CLASS(UIControl, MPP_UIView)

public:
    static constexpr unsigned long kEventTouchDown = 1;
    static constexpr unsigned long kEventDragEnter = 16;
    static constexpr unsigned long kEventDragExit = 32;
    static constexpr unsigned long kEventTouchUpInside = 64;
    static constexpr unsigned long kEventTouchUpOutside = 128;
    static constexpr unsigned long kEventValueChanged = 4096;

    struct _SResponderInfo {
        UIResponder* target; // not retained
        char action[64];
    };

    virtual bool beginTrackingWithTouch(UITouch*, UIEvent*) { return false; }
    virtual bool continueTrackingWithTouch(UITouch*, UIEvent*) { return false; }
    virtual void endTrackingWithTouch(UITouch*, UIEvent*) { }
    virtual void cancelTrackingWithEvent(UIEvent*) { }
    // Under every set bit of `events`; an action of 64 characters or more is refused.
    virtual void addTarget(UIResponder* target, const char* action, unsigned long events);
    virtual void removeTarget(UIResponder*, const char*, unsigned long) { }
    // Autoreleased set of every target.
    virtual dCocoa::dSet* allTargets();
    virtual unsigned long allControlEvents() { return 0; }
    // Autoreleased array of the distinct action names (strings) of `target`
    // (every target for null) under the set bits of `events`.
    virtual NSArray* actionsForTarget(UIResponder* target, unsigned long events);
    virtual void sendAction(const char*, UIResponder*, UIEvent*) { }
    virtual void sendActionsForControlEvents(unsigned long) { }
    // Calls the actions of every set bit, bit 0 first, each list in order.
    void doPerformControlEvents(unsigned long events);

    int enabled = 1;

protected:
    UIControl() = default;
    void dealloc() override;

private:
    std::vector<_SResponderInfo>* m_apTargets[32] = {};
};

// A class record without behaviour.
class CPoster : public dCocoa::dObject {
    D_DECLARE_CLASS(CPoster, dCocoa::dObject)

protected:
    CPoster() = default;
};
