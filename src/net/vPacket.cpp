/*
 * Builds, reads and writes the 13-byte header that every packet shares, and cuts received bytes
 * into packets. A new packet takes the local net id as its sender and the next value of a
 * process-wide counter as its id. read replaces both with the values on the wire. cutPacket first
 * checks the size field, then picks a packet class by the type byte at offset 4 through create. It
 * keeps the packet only when its read consumes exactly the declared size.
 */
#include "net/vPacket.h"

#include "net/GamePacket.h"
#include "net/GameStatePacket.h"
#include "net/HouseRulesPacket.h"
#include "net/LobbyPacket.h"
#include "net/PacketWire.h"
#include "net/SyncGamePacket.h"
#include "net/SystemPacket.h"
#include "net/TimeoutPacket.h"
#include "net/vNetFuns.h"

// Shared by all threads: the relaxed fetch_add still gives each packet in the process a distinct
// id, starting from 0.
std::atomic<int> vPacket::m_iNextId {0};

vPacket::vPacket(uint8_t type)
    : m_cType(type)
    , m_iSenderId(int(vNetFuns::getMyNetId()))
    , m_iPacketId(m_iNextId.fetch_add(1, std::memory_order_relaxed))
{
}

int vPacket::read(const char* buffer, int length, unsigned position)
{
    PacketReader in(buffer, length, position);
    in.i32(); // the size: the reader's caller cut the packet with it
    const uint8_t type = in.u8();
    const int32_t sender = in.i32();
    const int32_t id = in.i32();
    // ok() is false once a field ran past length. On a bad read or another type, sender and id are
    // not stored, so the packet keeps its own values.
    if (!in.ok() || type != m_cType)
        return 0;
    m_iSenderId = sender;
    m_iPacketId = id;
    // Only the header's 13 bytes are consumed here; any body after them is left for the caller.
    return kHeaderSize;
}

int vPacket::write(char* buffer, int length, unsigned position) const
{
    const int size = getSize();
    // Checking position against length first keeps the subtraction from going negative. Example:
    // length 20, position 10 and size 13 fail, because 13 > 10.
    if (buffer == nullptr || length < 0 || position > unsigned(length)
        || size > length - int(position))
        return 0;
    PacketWriter out(buffer, length, position);
    // The size field holds the whole getSize(), not just the 13 header bytes written here.
    out.i32(size);
    out.u8(m_cType);
    out.i32(m_iSenderId);
    out.i32(m_iPacketId);
    return out.ok() ? kHeaderSize : 0;
}

vPacket* vPacket::create(int type)
{
    switch (type) {
    case kTypeSystem:
        return new SystemPacket();
    case kTypeTimeout:
        return new TimeoutPacket();
    case kTypeLobby:
        return new LobbyPacket();
    case kTypeHouseRules:
        return new HouseRulesPacket();
    case kTypeGame:
        return new GamePacket();
    case kTypeSync:
        return new SyncGamePacket();
    case kTypeGameState:
        return new GameStatePacket();
    default:
        return nullptr;
    }
}

vPacket::Cut vPacket::cutPacket(
    const char* bytes, int length, unsigned version, vPacket*& packet, int& used)
{
    packet = nullptr;
    used = 0;
    // Fewer than 4 bytes means the size field itself has not fully arrived.
    if (bytes == nullptr || length < 4)
        return Cut::kIncomplete;
    PacketReader in(bytes, length, 0);
    const int32_t size = in.i32();
    // A size outside 13..kMaxPacketSize gives no trusted packet boundary, so the stream cannot be
    // resynchronised.
    if (size < kHeaderSize || size > kMaxPacketSize)
        return Cut::kBadSize;
    if (size > length)
        return Cut::kIncomplete;
    // bytes[4] exists because size is at least 13 and at most length. The unsigned char cast keeps
    // types 128 to 255 from turning negative.
    vPacket* made = create(static_cast<unsigned char>(bytes[4]));
    if (made != nullptr) {
        made->setVersion(version);
        // The read sees only size bytes and must consume all of them. A short body or trailing
        // bytes drop the packet.
        if (made->read(bytes, size, 0) != size) {
            delete made;
            made = nullptr;
        }
    }
    // used is set for kSkipped too, so the caller can step past an unknown or malformed packet.
    used = size;
    if (made == nullptr)
        return Cut::kSkipped;
    packet = made;
    return Cut::kPacket;
}
