#pragma once
// Calls one invocation on request ("CallMe"), first dropping the delayed
// selectors whose timers are no longer valid. Nothing in the game adds a
// delayed selector, so the list stays empty.

#include "objects/runtime/CArrayT.h"
#include "objects/runtime/dClass.h"

namespace dCocoa {

class dInvocation;
class dTimer;

struct _DelayedSelector {
    dTimer* timer; // retained
    dInvocation* invocation; // retained
    dObject** arguments; // new[]-allocated argument storage, or null
};

class dSubLayerCaller : public dObject {
    D_DECLARE_CLASS(dSubLayerCaller, dObject)

public:
    // Takes over the caller's reference of `invocation`.
    dSubLayerCaller* initWithInvocation(dInvocation* invocation);
    // Registered as the selector "CallMe"; returns null.
    virtual dObject* CallMe(dArray* arguments);

    static CArrayT<_DelayedSelector*> g_delayedSelectors;

protected:
    dSubLayerCaller() = default;
    ~dSubLayerCaller() override;

private:
    dInvocation* m_pInvocation = nullptr;
};

} // namespace dCocoa
