/*
 * Polls many sockets and wake events in one host poll call. Add appends an entry and returns its
 * index, Wait fills each entry's ready bits, and Ready turns them back into the library's read and
 * write bits for one index.
 */
#include "platform/net/SocketPoller.h"

#include "platform/net/Socket.h"
#include "platform/net/SocketTypes.h"
#include "platform/net/WakeEvent.h"

#include <cerrno>
#include <cstddef>
#include <poll.h>

namespace Qorv::Sockets {

namespace {

using Entry = SocketPoller::Entry;
// Entries lay out exactly like pollfd, so the vector's storage is passed to poll directly.
static_assert(sizeof(Entry) == sizeof(pollfd)
    && offsetof(Entry, m_sEvents) == offsetof(pollfd, events)
    && offsetof(Entry, m_sReady) == offsetof(pollfd, revents));

} // namespace

size_t SocketPoller::Add(Socket* socket, int types)
{
    short events = 0;
    if ((types & kIOTypeRead) != 0)
        events |= POLLIN;
    if ((types & kIOTypeWrite) != 0)
        events |= POLLOUT;
    // A null socket gets descriptor -1, which poll ignores, so its Ready stays 0.
    m_Entries.push_back({socket != nullptr ? socket->GetSocketId() : -1, events, 0});
    return m_Entries.size() - 1;
}

size_t SocketPoller::Add(WakeEvent* wake)
{
    m_Entries.push_back({wake != nullptr ? wake->GetDescriptor() : -1, POLLIN, 0});
    return m_Entries.size() - 1;
}

int SocketPoller::Wait(int timeoutMs)
{
    // Old results are cleared first so a failed poll leaves no readiness from the previous wait.
    for (Entry& e : m_Entries)
        e.m_sReady = 0;
    int n;
    do {
        n = ::poll(reinterpret_cast<pollfd*>(m_Entries.data()), m_Entries.size(), timeoutMs);
    } while (n < 0 && errno == EINTR);
    return n;
}

int SocketPoller::Ready(size_t index) const
{
    if (index >= m_Entries.size())
        return 0;
    const short ready = m_Entries[index].m_sReady;
    int types = 0;
    // Errors and hang-ups count as readable so the next read reports them.
    if ((ready & (POLLIN | POLLERR | POLLHUP)) != 0)
        types |= kIOTypeRead;
    if ((ready & POLLOUT) != 0)
        types |= kIOTypeWrite;
    return types;
}

} // namespace Qorv::Sockets
