#pragma once
// Waits on several sockets and wake events at once (one poll call): a thread
// that serves connections sleeps until one can be read, one it has data for
// can be written, another thread wakes it, or its time-out passes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qorv::Sockets {

class Socket;
class WakeEvent;

class SocketPoller {
public:
    void Clear() { m_Entries.clear(); }
    // Watches `socket` for the IOType bits in `types`; returns its index.
    size_t Add(Socket* socket, int types);
    size_t Add(WakeEvent* wake);
    // Waits up to `timeoutMs` (-1: for ever); the number of entries ready,
    // 0 on time-out, -1 on error.
    int Wait(int timeoutMs);
    // The IOType bits entry `index` is ready for; an error or hang-up counts
    // as readable, so the next read reports it.
    int Ready(size_t index) const;

    // The host's poll record, field for field.
    struct Entry {
        int m_iDescriptor;
        short m_sEvents;
        short m_sReady;
    };

private:
    std::vector<Entry> m_Entries;
};

} // namespace Qorv::Sockets
