#pragma once
// A handler's own queue of numbered events. Senders append with enqueueEvent;
// the handler's owner drains the queue on the main thread with processEvents,
// which offers the front event to handleEvent until one is declined. Events a
// handler posts to itself while it is drained are delivered in the same drain,
// after what was already queued. There is no broadcast: each event goes to the
// one handler it is addressed to. Main thread only; no locks.

#include <cstddef>
#include <deque>

class EventHandler {
public:
    struct Event {
        unsigned id;
        void* data;
    };

    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    // Appends {id, data} at the back. Never calls handleEvent and never reads
    // `data`; from now on the data belongs to this handler's event handling.
    void enqueueEvent(unsigned id, void* data);

    // Delivers the queue front to back. A result other than 1 leaves that
    // event at the front, untouched, and ends the drain: it is offered first
    // on the next call. A drain started from inside a drain of the same
    // handler returns at once.
    void processEvents();

    // 1 when the event was consumed; any other value keeps it queued.
    virtual int handleEvent(unsigned id, void* data) = 0;

    bool hasQueuedEvents() const { return !m_Queue.empty(); }
    size_t queuedEventCount() const { return m_Queue.size(); }
    const Event& queuedEvent(size_t index) const { return *m_Queue[index]; }

protected:
    // Frees the event records still queued; a derived handler calls
    // discardQueuedEvents from its destructor first so that the data blocks
    // it owns are released through releaseEventData.
    ~EventHandler();

    // Drops every queued event, handing each one's data to releaseEventData.
    void discardQueuedEvents();
    // Frees the data block of an event that will never be handled; the
    // default keeps it (payloads that are small integers or shared records).
    virtual void releaseEventData(unsigned id, void* data);

private:
    std::deque<Event*> m_Queue;
    bool m_bDraining = false;
};
