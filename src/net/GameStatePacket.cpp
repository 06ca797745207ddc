/*
 * Reads and writes a state snapshot after the common header: an int32 state, then the payload with
 * its own length. Both return the header size plus the body bytes handled, or 0 on failure. read
 * stores the state only once the whole body has been read.
 */
#include "net/GameStatePacket.h"

int GameStatePacket::read(const char* buffer, int length, unsigned position)
{
    if (vPacket::read(buffer, length, position) == 0)
        return 0;
    PacketReader in(buffer, length, position + kHeaderSize);
    const int32_t state = in.i32();
    const int32_t n = in.i32();
    if (!in.ok() || !m_Payload.read(in, n))
        return 0;
    m_iState = state;
    return kHeaderSize + in.consumed();
}

int GameStatePacket::write(char* buffer, int length, unsigned position) const
{
    if (vPacket::write(buffer, length, position) == 0)
        return 0;
    PacketWriter out(buffer, length, position + kHeaderSize);
    out.i32(m_iState);
    m_Payload.write(out);
    return out.ok() ? kHeaderSize + out.written() : 0;
}
