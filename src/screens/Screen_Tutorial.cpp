/*
 * Implements the tutorial bubble: init copies the request and shows the bubble while holding its
 * close event, and close hides the bubble and posts that event to its handler. clearPendingEvent
 * drops a held event instead, freeing data the request owned. The destructor and each new init
 * clear first, so an unposted event is dropped and its owned data freed.
 */
#include "screens/Screen_Tutorial.h"

#include "flow/events/EventHandler.h"

namespace Qorv::VantryDavivov {

Screen_Tutorial::~Screen_Tutorial()
{
    clearPendingEvent();
}

void Screen_Tutorial::init(const TutorialInit* request)
{
    if (request == nullptr)
        return;
    clearPendingEvent();
    m_Request = *request;
    show();
    record("init", {request->tutorialId});
}

void Screen_Tutorial::clearPendingEvent()
{
    if (m_Request.dataOwned && m_Request.eventData != nullptr) {
        // The flag chooses delete[] or delete to match how the data was allocated; both go through
        // a char pointer.
        if (m_Request.dataIsArray)
            delete[] static_cast<char*>(m_Request.eventData);
        else
            delete static_cast<char*>(m_Request.eventData);
    }
    m_Request.eventHandler = nullptr;
    m_Request.eventId = -1;
    m_Request.eventData = nullptr;
    m_Request.dataOwned = false;
}

void Screen_Tutorial::orientationChange()
{
    record("orientationChange");
}

void Screen_Tutorial::close()
{
    hide(0);
    if (m_Request.eventHandler != nullptr && m_Request.eventId >= 0)
        m_Request.eventHandler->enqueueEvent(unsigned(m_Request.eventId), m_Request.eventData);
    // The data travels with the posted event, so the fields are reset without freeing it, and a
    // later clearPendingEvent finds nothing to free.
    m_Request.eventHandler = nullptr;
    m_Request.eventId = -1;
    m_Request.eventData = nullptr;
    m_Request.dataOwned = false;
}

} // namespace Qorv::VantryDavivov
