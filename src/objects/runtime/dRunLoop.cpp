/*
 * Fires the main thread's timers by whole seconds. Installing stores a heap record of last firing
 * second and interval inside the timer's schedule value and adds the timer to the retained set
 * m_pTimers. Each check copies that set into a TimerSnapshot and fires every timer whose interval
 * has elapsed. Uninstalling frees the record and drops the timer from the set. dealloc uninstalls
 * whatever is left.
 */
#include "objects/runtime/dRunLoop.h"

#include "objects/runtime/CFAbsoluteTime.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dSet.h"
#include "objects/runtime/dTimer.h"
#include "objects/runtime/dValue.h"

#include <vector>

namespace dCocoa {

namespace {

// The installed timers, retained, in table order: firing a timer may
// uninstall it, which must not happen under an iteration of the table.
class TimerSnapshot {
public:
    // Each timer is retained here, so a timer dropped from the set during firing stays alive until
    // the snapshot ends.
    explicit TimerSnapshot(const dSet* timers)
    {
        CHashTable::Iterator it(timers);
        while (it.next() != 0) {
            dObject* timer = dSet::itemOf(it.object());
            m_Timers.push_back(static_cast<dTimer*>(timer->retain()));
        }
    }
    // Gives back the references taken by the constructor.
    ~TimerSnapshot()
    {
        for (dTimer* timer : m_Timers) {
            timer->release();
        }
    }
    TimerSnapshot(const TimerSnapshot&) = delete;
    TimerSnapshot& operator=(const TimerSnapshot&) = delete;
    const std::vector<dTimer*>& timers() const { return m_Timers; }

private:
    std::vector<dTimer*> m_Timers;
};

} // namespace

D_IMPLEMENT_CLASS(dRunLoop, "dRunLoop", dObject)

dRunLoop* dRunLoop::initWithOwnThread(dThread* thread)
{
    dObject::init();
    m_pOwnerThread = thread;
    return this;
}

void dRunLoop::checkTimers()
{
    if (m_pTimers == nullptr) {
        return;
    }
    // The pool collects objects autoreleased while timers fire and releases them before returning.
    dAutoPool* pool = dAutoPool::_alloc_impl()->init();
    _checkTimersAt(static_cast<uint32_t>(CFAbsoluteTimeGetCurrent()));
    pool->release();
}

void dRunLoop::_checkTimersAt(uint32_t now)
{
    if (m_pTimers == nullptr) {
        return;
    }
    const TimerSnapshot snapshot(m_pTimers);
    for (dTimer* timer : snapshot.timers()) {
        // Checked again for each timer because firing an earlier timer may have uninstalled this
        // one, which frees its record.
        dTimer::Schedule* record = hasTimer(timer) ? timer->scheduleRecord() : nullptr;
        // With last firing 100 and interval 3, now 102 gives 2 < 3 and nothing happens; now 103
        // gives 3 and the timer fires, with its last firing set to 103.
        if (record != nullptr && now - record->lastFiringSecond >= record->intervalSeconds) {
            record->lastFiringSecond = now;
            // The timer is found again by its schedule value, so it fires only if it is still
            // installed.
            _processTimer(timer->schedule());
        }
    }
}

int dRunLoop::_processTimer(dValue* schedule)
{
    if (m_pTimers == nullptr) {
        return 0;
    }
    dTimer* found = nullptr;
    CHashTable::Iterator it(m_pTimers);
    // Stops at the first timer whose schedule compares equal; later matches are never fired.
    while (found == nullptr && it.next() != 0) {
        auto* timer = static_cast<dTimer*>(dSet::itemOf(it.object()));
        if (timer->schedule() != nullptr && timer->schedule()->isEqual(schedule)) {
            found = timer;
        }
    }
    if (found == nullptr) {
        return 0;
    }
    found->fire();
    return 1;
}

void dRunLoop::_installTimer(dTimer* timer, uint32_t now)
{
    if (timer == nullptr || hasTimer(timer)) {
        return;
    }
    if (m_pTimers == nullptr) {
        m_pTimers = dSet::_alloc_impl();
    }
    // Intervals below one second become 1 and the cast truncates the rest: 0.4 gives 1, 2.7 gives
    // 2.
    const double whole = timer->interval() < 1.0 ? 1.0 : timer->interval();
    // Owned by the run loop through the timer's schedule value and deleted only in
    // _uninstallTimer.
    auto* record = new dTimer::Schedule {now, static_cast<uint32_t>(whole)};
    // A timer installed before keeps its old schedule value, which is given back here before a new
    // one replaces it.
    if (timer->m_pSchedule != nullptr) {
        timer->m_pSchedule->release();
    }
    timer->m_pSchedule = dValue::_alloc_impl();
    timer->m_pSchedule->initWithPtr(record);
    timer->m_bValid = true;
    timer->m_pRunLoop = this;
    m_pTimers->addItem(timer);
}

void dRunLoop::_uninstallTimer(dTimer* timer)
{
    if (timer == nullptr || !hasTimer(timer)) {
        return;
    }
    delete timer->scheduleRecord();
    // The schedule value stops pointing at the freed record.
    timer->m_pSchedule->initWithPtr(nullptr);
    timer->m_bValid = false;
    m_pTimers->removeItem(timer); // may release the timer's last reference
}

bool dRunLoop::hasTimer(const dTimer* timer) const
{
    return m_pTimers != nullptr && m_pTimers->containsObject(timer);
}

void dRunLoop::dealloc()
{
    if (m_pTimers != nullptr) {
        const TimerSnapshot snapshot(m_pTimers);
        for (dTimer* timer : snapshot.timers()) {
            _uninstallTimer(timer);
            // The snapshot still holds each timer, so clearing its back pointer is done after the
            // set has let it go.
            timer->m_pRunLoop = nullptr;
        }
        m_pTimers->release();
        m_pTimers = nullptr;
    }
    dObject::dealloc();
}

} // namespace dCocoa
