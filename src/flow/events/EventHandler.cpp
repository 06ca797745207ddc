/*
 * Each enqueued event is a heap record, freed after a consumed delivery, on discard (after
 * releaseEventData) or by the destructor, which frees records only; m_bDraining keeps a nested
 * drain from running.
 */
#include "flow/events/EventHandler.h"

EventHandler::~EventHandler()
{
    for (Event* event : m_Queue)
        delete event;
}

void EventHandler::enqueueEvent(unsigned id, void* data)
{
    m_Queue.push_back(new Event {id, data});
}

void EventHandler::processEvents()
{
    if (m_bDraining)
        return;
    m_bDraining = true;
    while (!m_Queue.empty()) {
        Event* front = m_Queue.front();
        if (front == nullptr) {
            m_Queue.pop_front();
            continue;
        }
        // A declined event is not popped or freed, so the next processEvents offers it first;
        // m_bDraining is still cleared below.
        if (handleEvent(front->id, front->data) != 1)
            break;
        // Only appends happen during the call, so the front is still ours.
        m_Queue.pop_front();
        delete front;
    }
    m_bDraining = false;
}

void EventHandler::discardQueuedEvents()
{
    while (!m_Queue.empty()) {
        Event* front = m_Queue.front();
        m_Queue.pop_front();
        if (front != nullptr)
            releaseEventData(front->id, front->data);
        delete front;
    }
}

void EventHandler::releaseEventData(unsigned, void*) { }
