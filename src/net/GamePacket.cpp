/*
 * Turns one game action into body bytes and back. writeBody appends the command byte, the seat
 * byte, a two-byte payload length (low byte first) and then the payload. parseBody checks those
 * four leading bytes against the buffer and builds a new packet from them. The seat is kept as a
 * raw byte, so -1 travels as 255.
 */
#include "net/GamePacket.h"

#include "core/trace/TracePoint.h"

GamePacket::GamePacket(GameCmd cmd, short seat)
    : vPacket(kTypeGame)
    , m_cCommand(cmd)
    , m_cSeat(static_cast<uint8_t>(seat))
{
}

bool GamePacket::initPayload(short length)
{
    m_Payload.clear();
    // A negative or oversized length leaves the payload empty, because it was cleared first.
    if (length < 0 || length > kMaxPayload)
        return false;
    m_Payload.assign(static_cast<size_t>(length), 0);
    return true;
}

void GamePacket::writeBody(std::vector<uint8_t>& out) const
{
    const size_t n = m_Payload.size();
    out.insert(out.end(),
        {m_cCommand, m_cSeat, static_cast<uint8_t>(n & 0xff), static_cast<uint8_t>(n >> 8)});
    out.insert(out.end(), m_Payload.begin(), m_Payload.end());
}

GamePacket* GamePacket::parseBody(const uint8_t* data, size_t size)
{
    if (size < 4) {
        QORV_TRACE_ERROR("Net", "game packet of %u bytes dropped", static_cast<unsigned>(size));
        return nullptr;
    }
    // The length comes from bytes 2 and 3, low byte first: 0x06, 0x00 gives 6, which is accepted
    // only when the buffer holds exactly 4 + 6 = 10 bytes.
    const size_t n = static_cast<size_t>(data[2] | (data[3] << 8));
    if (n > static_cast<size_t>(kMaxPayload) || n != size - 4) {
        QORV_TRACE_ERROR(
            "Net", "game packet payload length %u does not match", static_cast<unsigned>(n));
        return nullptr;
    }
    // The caller owns the returned packet.
    auto* packet = new GamePacket(static_cast<GameCmd>(data[0]), data[1]);
    packet->m_Payload.assign(data + 4, data + 4 + n);
    return packet;
}
