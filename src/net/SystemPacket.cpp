/*
 * Reads and writes a session control packet: after the vPacket header come the command byte and
 * the payload, whose int32 length and bytes PacketPayload handles.
 */
#include "net/SystemPacket.h"

int SystemPacket::read(const char* buffer, int length, unsigned position)
{
    if (vPacket::read(buffer, length, position) == 0)
        return 0;
    PacketReader in(buffer, length, position + kHeaderSize);
    const uint8_t command = in.u8();
    const int32_t n = in.i32();
    if (!in.ok() || !m_Payload.read(in, n))
        return 0;
    // Stored only after the payload read succeeded; on a refusal the payload is also left as it
    // was, so the packet keeps its old contents.
    m_cCommand = command;
    return kHeaderSize + in.consumed();
}

int SystemPacket::write(char* buffer, int length, unsigned position) const
{
    if (vPacket::write(buffer, length, position) == 0)
        return 0;
    PacketWriter out(buffer, length, position + kHeaderSize);
    out.u8(m_cCommand);
    m_Payload.write(out);
    return out.ok() ? kHeaderSize + out.written() : 0;
}
