/*
 * Reads and writes the sync packet body that follows the vPacket header: a command byte, an int32
 * length, then that many blob bytes in the inline buffer. Both return the whole byte count
 * including the header, or 0 when the header or the body does not fit.
 */
#include "net/SyncGamePacket.h"

#include "core/trace/TracePoint.h"
#include "net/PacketWire.h"

SyncGamePacket::SyncGamePacket(uint8_t cmd)
    : vPacket(kTypeSync)
    , m_cCommand(cmd)
{
}

bool SyncGamePacket::setDataSize(int size)
{
    if (size < 0 || size > kBufferSize)
        return false;
    m_iSize = size;
    QORV_TRACE("Net", 10, "the size of the package is %d", size);
    return true;
}

int SyncGamePacket::read(const char* buffer, int length, unsigned position)
{
    if (vPacket::read(buffer, length, position) == 0)
        return 0;
    PacketReader in(buffer, length, position + kHeaderSize);
    const uint8_t command = in.u8();
    int32_t n = in.i32();
    // A negative length is taken as an empty blob rather than refused.
    if (n < 0)
        n = 0;
    if (!in.ok() || n > kBufferSize || n > in.remaining()) {
        QORV_TRACE_ERROR("Net", "sync packet with a blob of %d bytes dropped", int(n));
        return 0;
    }
    in.bytes(m_Data, n);
    // Command and size change only after every check passed, so a refused packet keeps all of its
    // previous contents.
    m_cCommand = command;
    m_iSize = n;
    // kHeaderSize plus 1 + 4 + n consumed bytes, which equals getSize() after this read.
    return kHeaderSize + in.consumed();
}

int SyncGamePacket::write(char* buffer, int length, unsigned position) const
{
    if (vPacket::write(buffer, length, position) == 0)
        return 0;
    PacketWriter out(buffer, length, position + kHeaderSize);
    out.u8(m_cCommand);
    out.i32(m_iSize);
    out.bytes(m_Data, m_iSize);
    return out.ok() ? kHeaderSize + out.written() : 0;
}
