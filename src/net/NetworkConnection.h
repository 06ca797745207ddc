#pragma once
// One TCP connection of the packet transport (or the host's listening
// socket): its socket, peer, time-out deadline and the transmit ring of
// serialised packets waiting to be written. A plain record, zeroed when made.
// The flags, deadline and peer version are read by the serving thread while
// other threads change them: they are accessed atomically.

#include "platform/net/Address.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Sockets {
class StreamSocket;
class WakeEvent;
} // namespace Qorv::Sockets
namespace Qorv::Thread {
class Thread;
}

struct NetworkConnection {
    static constexpr int kSlots = 10;
    static constexpr int kRingSize = 16384;
    static constexpr int kReceiveSize = 4096;

    enum Flag : uint8_t {
        kFlagOpen = 1,
        kFlagTimedOut = 2,
        kFlagKeepAliveDue = 4,
        kFlagRemovalQueued = 8,
    };

    struct Slot {
        uint16_t m_usOffset; // start in the ring
        uint16_t m_usLength;
    };

    // Received bytes not yet cut into packets.
    struct ReceiveBuffer {
        char m_Data[kReceiveSize];
        int m_iFill;
    };

    NetworkConnection* m_pPrev;
    NetworkConnection* m_pNext;
    Qorv::Sockets::Address m_Address; // client: the host; host: the peer; listener: the port
    Qorv::Sockets::StreamSocket* m_pSocket; // null once released
    uint32_t m_uId; // 0 for the listening record
    uint32_t m_uRemoteNetId; // 0 until known
    float m_fDeadline; // transport clock, seconds
    Qorv::Thread::Thread* m_pThread;
    uint16_t m_usReadSlot; // oldest queued packet
    uint16_t m_usWriteSlot; // next free slot
    uint16_t m_usUsedSlots;
    Slot m_Slots[kSlots];
    uint8_t m_Data[kRingSize];
    uint8_t m_cFlags;
    uint32_t m_uPeerNetVersion; // 0 until the session sets it
    // Owned by the transport: wakes the thread serving this record when a
    // packet is queued on it, and its receive buffer (pending or admitted).
    Qorv::Sockets::WakeEvent* m_pWake;
    ReceiveBuffer* m_pReceive;

    bool hasFlag(uint8_t flag) const
    {
        return (std::atomic_ref<uint8_t>(const_cast<uint8_t&>(m_cFlags)).load() & flag) != 0;
    }
    void setFlag(uint8_t flag) { std::atomic_ref<uint8_t>(m_cFlags).fetch_or(flag); }
    void clearFlag(uint8_t flag) { std::atomic_ref<uint8_t>(m_cFlags).fetch_and(uint8_t(~flag)); }
    float deadline() const
    {
        return std::atomic_ref<float>(const_cast<float&>(m_fDeadline)).load();
    }
    void setDeadline(float clock) { std::atomic_ref<float>(m_fDeadline).store(clock); }
    uint32_t peerNetVersion() const
    {
        return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(m_uPeerNetVersion)).load();
    }
    void setPeerNetVersion(uint32_t v) { std::atomic_ref<uint32_t>(m_uPeerNetVersion).store(v); }
};
