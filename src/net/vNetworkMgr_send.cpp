// Queueing packets in the transmit rings, writing them out, and the received queue.
#include "net/NetworkConnection.h"
#include "net/vNetworkMgr.h"

#include "core/trace/TracePoint.h"
#include "platform/net/SocketTypes.h"
#include "platform/net/StreamSocket.h"
#include "platform/net/WakeEvent.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kRing = NetworkConnection::kRingSize;

// Adding kSlots - 1 instead of subtracting 1 keeps the operand non-negative: slot 0 gives kSlots -
// 1.
int previousSlot(int slot)
{
    return (slot + NetworkConnection::kSlots - 1) % NetworkConnection::kSlots;
}

} // namespace

// Copies a packet into the connection's ring. The slot table records offset and length, oldest at
// m_usReadSlot. It returns kTxNoSlot when every slot is in use and kTxNoRoom when the bytes do not
// fit.
int vNetworkMgr::txPacket(vPacket* packet, NetworkConnection* connection)
{
    if (packet == nullptr || connection == nullptr)
        return kResultOk;
    // Serialised outside the lock; a packet a receiver could not hold, or
    // one that cannot be written, is refused.
    char scratch[vPacket::kMaxPacketSize];
    const int size = packet->getSize();
    if (size > vPacket::kMaxPacketSize || packet->write(scratch, sizeof scratch, 0) != size)
        return kTxNoRoom;
    s_tTxQueueMutex.Lock();
    int result = kResultOk;
    if (connection->m_usUsedSlots >= NetworkConnection::kSlots) {
        result = kTxNoSlot;
    } else if (!vNetFuns::canTxPacket(connection, size)) {
        result = kTxNoRoom;
    } else {
        int offset = 0;
        // A new packet starts where the newest one ends, wrapped at the ring's end. An empty ring
        // starts at 0.
        if (connection->m_usUsedSlots > 0) {
            const NetworkConnection::Slot& newest
                = connection->m_Slots[previousSlot(connection->m_usWriteSlot)];
            offset = newest.m_usOffset + newest.m_usLength;
            if (offset >= kRing)
                offset -= kRing;
        }
        connection->m_Slots[connection->m_usWriteSlot] = {uint16_t(offset), uint16_t(size)};
        // A packet that crosses the ring's end is split: at offset kRing - 3, a size of 10 puts 3
        // bytes at the end and 7 at the start. The second copy is empty when it fits.
        const int first = size < kRing - offset ? size : kRing - offset;
        std::memcpy(connection->m_Data + offset, scratch, size_t(first));
        std::memcpy(connection->m_Data, scratch + first, size_t(size - first));
        connection->m_usWriteSlot
            = uint16_t((connection->m_usWriteSlot + 1) % NetworkConnection::kSlots);
        ++connection->m_usUsedSlots;
    }
    s_tTxQueueMutex.Unlock();
    // The signal comes after the unlock, so the thread wakes and polls again with write interest
    // while the ring holds this packet.
    if (result == kResultOk && connection->m_pWake != nullptr)
        connection->m_pWake->Signal();
    return result;
}

// On the host it goes to each active connection except id 0, the listener. kTxAllBut skips
// connectionId, and kTxOnly keeps only it. On a client it goes to the single active connection.
// Ids are collected first because txPacketWhenRoom drops the lock and the list may change.
int vNetworkMgr::txPacket(vPacket* packet, unsigned connectionId, int mode)
{
    s_tConnectionMutex.Lock();
    std::vector<unsigned> targets;
    if (m_bHosting) {
        for (NetworkConnection* c = m_pActive; c != nullptr; c = c->m_pNext) {
            const bool match = c->m_uId == connectionId;
            if (c->m_uId == 0 || (mode == kTxAllBut && match) || (mode == kTxOnly && !match))
                continue;
            targets.push_back(c->m_uId);
        }
    } else if (m_pActive != nullptr) {
        targets.push_back(m_pActive->m_uId);
    }
    int result = kResultOk;
    for (unsigned id : targets) {
        const int r = txPacketWhenRoom(packet, id);
        // The first failing result is kept; later targets are still tried.
        if (result == kResultOk)
            result = r;
    }
    s_tConnectionMutex.Unlock();
    return result;
}

// Game actions must not be lost to a burst that fills a ring faster than its
// thread writes it out: a packet that would fit waits, the connection lock
// released, for the thread to make room (at most kTxWaitSeconds, for a peer
// that has stopped reading).
int vNetworkMgr::txPacketWhenRoom(vPacket* packet, unsigned connectionId)
{
    // The caller must hold s_tConnectionMutex, which is released around each sleep. The connection
    // is looked up again by id after each one, since it may have gone.
    const float until = getClock() + kTxWaitSeconds;
    for (;;) {
        NetworkConnection* c = m_bHosting
            ? findActive(connectionId)
            : (m_pActive != nullptr && m_pActive->m_uId == connectionId ? m_pActive : nullptr);
        if (c == nullptr)
            return kResultOk;
        const int r = txPacket(packet, c);
        // A packet larger than the whole ring can never fit, so it returns at once instead of
        // waiting.
        const bool full = r == kTxNoSlot
            || (r == kTxNoRoom && packet->getSize() <= NetworkConnection::kRingSize);
        if (!full || c->hasFlag(NetworkConnection::kFlagRemovalQueued) || getClock() > until)
            return r;
        if (c->m_pWake != nullptr)
            c->m_pWake->Signal();
        s_tConnectionMutex.Unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s_tConnectionMutex.Lock();
    }
}

// Writes the oldest slot's bytes and returns the count written. It returns 0 when there is nothing
// to write or the socket would block, and -1 on failure. Offset and length advance in place, so a
// partial write resumes at the right byte in a later call.
int vNetworkMgr::connectionWrite(NetworkConnection* connection)
{
    if (connection->m_usUsedSlots == 0 || connection->m_pSocket == nullptr)
        return 0;
    NetworkConnection::Slot& slot = connection->m_Slots[connection->m_usReadSlot];
    int written = 0;
    // At most two pieces: up to the ring's end, then from its start.
    while (slot.m_usLength > 0) {
        // At offset kRing - 4 with length 10, the first piece is 4 bytes, then the offset wraps to
        // 0 and the next piece is 6.
        const int piece
            = slot.m_usLength < kRing - slot.m_usOffset ? slot.m_usLength : kRing - slot.m_usOffset;
        const int n = connection->m_pSocket->Write(connection->m_Data + slot.m_usOffset, piece, 0);
        if (n < 0) {
            const int error = *connection->m_pSocket->GetLastError();
            if (error == Qorv::Sockets::kErrorInterrupted)
                continue;
            if (error == Qorv::Sockets::kErrorWouldBlock)
                break;
            return -1;
        }
        written += n;
        const int offset = slot.m_usOffset + n;
        slot.m_usOffset = uint16_t(offset >= kRing ? offset - kRing : offset);
        slot.m_usLength = uint16_t(slot.m_usLength - n);
        // A short write means the socket buffer is full; the rest waits for the next writable
        // pass.
        if (n < piece)
            break;
    }
    // A slot is freed only when all its bytes are out.
    if (slot.m_usLength == 0) {
        connection->m_usReadSlot
            = uint16_t((connection->m_usReadSlot + 1) % NetworkConnection::kSlots);
        --connection->m_usUsedSlots;
    }
    return written;
}

// Stamps each packet with a rising serial for holdsReceivedBefore. It takes no lock itself, unlike
// the queue's readers.
void vNetworkMgr::appendReceived(vPacket* packet)
{
    packet->m_uReceivedSerial = ++m_uReceivedSerial;
    packet->m_pNext = nullptr;
    packet->m_pPrev = m_pReceivedTail;
    if (m_pReceivedTail != nullptr)
        m_pReceivedTail->m_pNext = packet;
    else
        m_pReceivedHead = packet;
    m_pReceivedTail = packet;
}

// Takes out the oldest packet of the given type, or null when none waits.
vPacket* vNetworkMgr::popPacket(int type)
{
    s_tCmdQueueMutex.Lock();
    vPacket* p = m_pReceivedHead;
    while (p != nullptr && p->getType() != type)
        p = p->m_pNext;
    if (p != nullptr) {
        (p->m_pPrev != nullptr ? p->m_pPrev->m_pNext : m_pReceivedHead) = p->m_pNext;
        (p->m_pNext != nullptr ? p->m_pNext->m_pPrev : m_pReceivedTail) = p->m_pPrev;
        p->m_pNext = nullptr;
        p->m_pPrev = nullptr;
    }
    s_tCmdQueueMutex.Unlock();
    return p;
}

int vNetworkMgr::enqueuePacket(char*, int, int& used, unsigned, unsigned)
{
    used = 0;
    return 1;
}

// Not taken here: the caller deletes the packet.
int vNetworkMgr::enqueuePacket(vPacket*, unsigned)
{
    return 0;
}

bool vNetworkMgr::holdsReceived(int type, unsigned connectionId)
{
    s_tCmdQueueMutex.Lock();
    bool held = false;
    for (vPacket* p = m_pReceivedHead; p != nullptr && !held; p = p->m_pNext)
        held = p->getType() == type && p->getConnectionId() == connectionId;
    s_tCmdQueueMutex.Unlock();
    return held;
}

// The serials come from appendReceived: a serial of 5 asks whether a packet of this type appended
// as 1 to 4 still waits.
bool vNetworkMgr::holdsReceivedBefore(int type, uint32_t serial)
{
    s_tCmdQueueMutex.Lock();
    bool held = false;
    for (vPacket* p = m_pReceivedHead; p != nullptr && !held; p = p->m_pNext)
        held = p->getType() == type && p->m_uReceivedSerial < serial;
    s_tCmdQueueMutex.Unlock();
    return held;
}

// clientListen polls this to let the session drain the queue before it reports the lost host.
bool vNetworkMgr::hasReceived()
{
    s_tCmdQueueMutex.Lock();
    const bool any = m_pReceivedHead != nullptr;
    s_tCmdQueueMutex.Unlock();
    return any;
}
