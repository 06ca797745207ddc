// Connection records: their lists and the room left in their transmit rings.
#include "net/NetworkConnection.h"
#include "net/vNetFuns.h"

#include "platform/net/StreamSocket.h"

#include <cstring>

namespace vNetFuns {

// The socket field, open flag and net id are cleared even without a socket, so a second call does
// no harm.
void releaseConn(NetworkConnection* connection)
{
    // The object is released even when the close reports an error: the
    // descriptor is gone either way.
    if (connection->m_pSocket != nullptr) {
        connection->m_pSocket->Close();
        connection->m_pSocket->Release();
    }
    connection->m_pSocket = nullptr;
    connection->clearFlag(NetworkConnection::kFlagOpen);
    connection->m_uRemoteNetId = 0;
}

void queueConnForRemoval(NetworkConnection* connection)
{
    // Only marks the record; it stays linked in its list.
    connection->setFlag(NetworkConnection::kFlagRemovalQueued);
}

void initConn(NetworkConnection* connection)
{
    // Every field becomes zero, so newConnection starts with null socket, thread, links and flags.
    std::memset(static_cast<void*>(connection), 0, sizeof *connection);
}

// Walks to the tail, so the cost grows with list length. The record's next link is cleared first
// so no stale link follows it.
NetworkConnection* enqueueConnection(NetworkConnection* record, NetworkConnection* head)
{
    record->m_pNext = nullptr;
    if (head == nullptr) {
        record->m_pPrev = nullptr;
        return record;
    }
    NetworkConnection* last = head;
    while (last->m_pNext != nullptr)
        last = last->m_pNext;
    last->m_pNext = record;
    record->m_pPrev = last;
    return head;
}

// The record must be in this list. Its own links are left as they were, and the head moves on only
// when the record was the head.
NetworkConnection* removeConnection(NetworkConnection* record, NetworkConnection* head)
{
    if (record->m_pPrev != nullptr)
        record->m_pPrev->m_pNext = record->m_pNext;
    if (record->m_pNext != nullptr)
        record->m_pNext->m_pPrev = record->m_pPrev;
    return record == head ? record->m_pNext : head;
}

// Returns the first record with that id, or null.
NetworkConnection* findConnection(unsigned id, NetworkConnection* head)
{
    for (NetworkConnection* c = head; c != nullptr; c = c->m_pNext) {
        if (c->m_uId == id)
            return c;
    }
    return nullptr;
}

bool canTxPacket(const NetworkConnection* connection, int size)
{
    constexpr int kRing = NetworkConnection::kRingSize;
    // An empty ring offers its whole size.
    if (connection->m_usUsedSlots == 0)
        return size <= kRing;
    const int newest
        = (connection->m_usWriteSlot + NetworkConnection::kSlots - 1) % NetworkConnection::kSlots;
    const NetworkConnection::Slot& last = connection->m_Slots[newest];
    const int end = last.m_usOffset + last.m_usLength; // not wrapped
    const int start = connection->m_Slots[connection->m_usReadSlot].m_usOffset;
    // With start 300 and end 100, 200 bytes are free. With start 100 and end 300, start + kRing -
    // 300 bytes are free. When start equals end and slots are in use, nothing is free.
    const int free = start < end ? start + kRing - end : start - end;
    return free >= size;
}

} // namespace vNetFuns
