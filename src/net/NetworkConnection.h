#pragma once
// One TCP connection of the packet transport (or the host's listening
// socket): its socket, peer, time-out deadline and the transmit ring of
// serialised packets waiting to be written. A plain record, zeroed when made.

#include "platform/net/Address.h"

#include <cstdint>

namespace Qorv::Sockets {
class StreamSocket;
}
namespace Qorv::Thread {
class Thread;
}

struct NetworkConnection {
    static constexpr int kSlots = 10;
    static constexpr int kRingSize = 16384;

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
};
