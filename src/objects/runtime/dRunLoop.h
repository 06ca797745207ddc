#pragma once
// The main thread's run loop. The game asks it once per frame to check its
// timers; a timer fires when whole seconds since its last firing reach its
// interval, so intervals below a second behave as one second and firings
// fall on frame boundaries.

#include "objects/runtime/dClass.h"

#include <cstdint>

namespace dCocoa {

class dSet;
class dThread;
class dTimer;
class dValue;

class dRunLoop : public dObject {
    D_DECLARE_CLASS(dRunLoop, dObject)

public:
    // `thread` is not retained.
    virtual dRunLoop* initWithOwnThread(dThread* thread);
    // Fires the due timers inside an autorelease pool; returns at once
    // when no timer was ever installed.
    void checkTimers();
    // As checkTimers at `now` (seconds since 1970), without a pool.
    void _checkTimersAt(uint32_t now);
    // Fires the installed timer whose schedule is `schedule`; 1 if one fired.
    int _processTimer(dValue* schedule);
    // Installs (and retains) a timer, last fired at `now`, with its interval
    // in whole seconds (at least 1).
    void _installTimer(dTimer* timer, uint32_t now);
    void _uninstallTimer(dTimer* timer);
    dThread* ownerThread() const { return m_pOwnerThread; }
    bool hasTimer(const dTimer* timer) const;

protected:
    dRunLoop() = default;
    void dealloc() override;

private:
    dThread* m_pOwnerThread = nullptr;
    dSet* m_pTimers = nullptr;
};

} // namespace dCocoa
