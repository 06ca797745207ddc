#include "platform/net/WakeEvent.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Qorv::Sockets {

WakeEvent::WakeEvent()
    : m_iDescriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

WakeEvent::~WakeEvent()
{
    if (m_iDescriptor != -1)
        ::close(m_iDescriptor);
}

void WakeEvent::Signal()
{
    const uint64_t one = 1;
    if (m_iDescriptor != -1 && ::write(m_iDescriptor, &one, sizeof one) < 0) {
        // The counter is full (never in practice): the waiter wakes anyway.
    }
}

void WakeEvent::Drain()
{
    uint64_t count;
    if (m_iDescriptor != -1 && ::read(m_iDescriptor, &count, sizeof count) < 0) {
        // Nothing was pending.
    }
}

} // namespace Qorv::Sockets
