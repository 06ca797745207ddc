#pragma once
// A touch event: the set of its touches (retained) and a type.

#include "objects/runtime/dClass.h"

class MPP_UIView;
class UIWindow;
namespace dCocoa {
class dSet;
}

class UIEvent : public dCocoa::dObject {
    D_DECLARE_CLASS(UIEvent, dCocoa::dObject)

public:
    virtual UIEvent* initWithTouches(dCocoa::dSet* touches);
    // The touches, an empty set made on demand when there are none.
    virtual dCocoa::dSet* allTouches();
    // The event's touches whatever the argument.
    virtual dCocoa::dSet* touchesForWindow(UIWindow*) { return allTouches(); }
    virtual dCocoa::dSet* touchesForView(MPP_UIView*) { return allTouches(); }

    int32_t type = 0;

protected:
    UIEvent() = default;
    void dealloc() override;

private:
    dCocoa::dSet* m_pTouches = nullptr;
};
