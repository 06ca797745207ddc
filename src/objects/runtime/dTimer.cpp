/*
 * Timer state driven by dRunLoop. initWithParams retains the invocation and the user information.
 * fire runs the invocation, then marks a one-shot timer that has a schedule invalid and asks its
 * run loop to uninstall it. dealloc releases the three retained members.
 */
#include "objects/runtime/dTimer.h"

#include "objects/runtime/dDict.h"
#include "objects/runtime/dInvocation.h"
#include "objects/runtime/dRunLoop.h"
#include "objects/runtime/dValue.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dTimer, "dTimer", dObject)

dTimer* dTimer::initWithParams(
    double interval, dInvocation* invocation, dDict* userInfo, bool repeats)
{
    dObject::init();
    m_dInterval = interval;
    m_bRepeats = repeats;
    if (invocation != nullptr) {
        m_pInvocation = invocation->retain();
    }
    if (userInfo != nullptr) {
        m_pUserInfo = userInfo->retain();
    }
    return this;
}

void dTimer::fire()
{
    // Keeps the timer alive across invoke, since the invocation may release it. A zero from
    // release_check means this hold was the last reference, so no member may be touched
    // afterwards.
    retain();
    if (m_pInvocation != nullptr) {
        m_pInvocation->invoke();
    }
    if (release_check() == 0) {
        return; // the invocation let go of the last reference
    }
    // Repeating timers stay installed, and a timer without a schedule is not installed.
    if (!m_bRepeats && m_pSchedule != nullptr) {
        m_bValid = false;
        if (m_pRunLoop != nullptr) {
            m_pRunLoop->_uninstallTimer(this);
        }
    }
}

dTimer::Schedule* dTimer::scheduleRecord() const
{
    // The schedule value stores the record's address as a pointer.
    return m_pSchedule == nullptr ? nullptr : static_cast<Schedule*>(m_pSchedule->pointerValue());
}

void dTimer::dealloc()
{
    for (dObject* member : {static_cast<dObject*>(m_pInvocation),
             static_cast<dObject*>(m_pUserInfo), static_cast<dObject*>(m_pSchedule)}) {
        if (member != nullptr) {
            member->release();
        }
    }
    m_pInvocation = nullptr;
    m_pUserInfo = nullptr;
    m_pSchedule = nullptr;
    dObject::dealloc();
}

} // namespace dCocoa
