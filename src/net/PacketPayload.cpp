/*
 * Sizes, reads and writes a packet payload's byte vector, bounded by kMaxSize. write emits the
 * int32 length and then the bytes, which is the layout read expects once the length has been
 * parsed.
 */
#include "net/PacketPayload.h"

bool PacketPayload::init(int n)
{
    m_Bytes.clear();
    if (n < 0 || n > kMaxSize)
        return false;
    m_Bytes.assign(size_t(n), 0);
    return true;
}

bool PacketPayload::read(PacketReader& in, int32_t n)
{
    if (n < 1) {
        m_Bytes.clear();
        return in.ok();
    }
    // Checking remaining() first makes a short packet fail here, before the vector is resized.
    if (n > kMaxSize || n > in.remaining())
        return false;
    m_Bytes.resize(size_t(n));
    in.bytes(m_Bytes.data(), n);
    return in.ok();
}

void PacketPayload::write(PacketWriter& out) const
{
    out.i32(int32_t(m_Bytes.size()));
    out.bytes(m_Bytes.data(), int(m_Bytes.size()));
}
