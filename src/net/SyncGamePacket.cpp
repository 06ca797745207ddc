#include "net/SyncGamePacket.h"

#include "core/trace/TracePoint.h"

#include <cstring>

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
    return true;
}

void SyncGamePacket::writeBody(std::vector<uint8_t>& out) const
{
    out.insert(out.end(),
        {m_cCommand, static_cast<uint8_t>(m_iSize & 0xff), static_cast<uint8_t>(m_iSize >> 8)});
    out.insert(out.end(), m_Data, m_Data + m_iSize);
}

SyncGamePacket* SyncGamePacket::parseBody(const uint8_t* data, size_t size)
{
    if (size < 3) {
        QORV_TRACE_ERROR("Net", "sync packet of %u bytes dropped", static_cast<unsigned>(size));
        return nullptr;
    }
    const size_t n = static_cast<size_t>(data[1] | (data[2] << 8));
    if (n > static_cast<size_t>(kBufferSize) || n != size - 3) {
        QORV_TRACE_ERROR("Net", "sync packet size %u does not match", static_cast<unsigned>(n));
        return nullptr;
    }
    auto* packet = new SyncGamePacket(data[0]);
    std::memcpy(packet->m_Data, data + 3, n);
    packet->m_iSize = static_cast<int>(n);
    return packet;
}
