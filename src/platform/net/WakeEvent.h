#pragma once
// An event another thread can signal to wake a thread waiting in a
// SocketPoller (an eventfd). Signals before the wait are not lost.

namespace Qorv::Sockets {

class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    // False when the host could not make the event (waits then only time out).
    bool IsCreated() const { return m_iDescriptor != -1; }
    // Wakes the waiter; safe from any thread.
    void Signal();
    // Clears pending signals (the waiter, after waking).
    void Drain();
    int GetDescriptor() const { return m_iDescriptor; }

private:
    int m_iDescriptor = -1;
};

} // namespace Qorv::Sockets
