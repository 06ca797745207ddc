#pragma once
// A run-loop timer: fires its invocation at whole-second intervals while it
// is installed in a run loop (dRunLoop). A non-repeating timer is
// uninstalled after its first firing.

#include "objects/runtime/dClass.h"

#include <cstdint>

namespace dCocoa {

class dDict;
class dInvocation;
class dRunLoop;
class dValue;

class dTimer : public dObject {
    D_DECLARE_CLASS(dTimer, dObject)

public:
    // When the timer last fired and its interval, in whole seconds.
    struct Schedule {
        uint32_t lastFiringSecond;
        uint32_t intervalSeconds;
    };

    // Retains the invocation and the user information (either may be null).
    virtual dTimer* initWithParams(
        double interval, dInvocation* invocation, dDict* userInfo, bool repeats);
    // Invokes the invocation; a non-repeating installed timer is then
    // uninstalled. Safe when the invocation releases the timer.
    void fire();
    // Installed and with an interval that is not negative.
    bool isValid() const { return m_bValid && m_dInterval >= 0.0; }
    double interval() const { return m_dInterval; }
    bool repeats() const { return m_bRepeats; }
    // The value holding the address of the schedule, or null while not
    // installed.
    dValue* schedule() const { return m_pSchedule; }
    Schedule* scheduleRecord() const;

protected:
    dTimer() = default;
    void dealloc() override;

private:
    friend class dRunLoop;

    double m_dInterval = 0.0;
    dInvocation* m_pInvocation = nullptr;
    dDict* m_pUserInfo = nullptr;
    bool m_bRepeats = false;
    bool m_bValid = false;
    dRunLoop* m_pRunLoop = nullptr;
    dValue* m_pSchedule = nullptr;
};

} // namespace dCocoa
