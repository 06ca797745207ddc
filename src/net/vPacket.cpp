#include "net/vPacket.h"

#include "core/trace/TracePoint.h"
#include "net/GamePacket.h"
#include "net/SyncGamePacket.h"

void vPacket::serialize(std::vector<uint8_t>& out) const
{
    out.push_back(m_cType);
    writeBody(out);
}

vPacket* vPacket::parse(const uint8_t* data, size_t size)
{
    if (data == nullptr || size < 1) {
        QORV_TRACE_ERROR("Net", "empty packet dropped");
        return nullptr;
    }
    switch (data[0]) {
    case kTypeGame:
        return GamePacket::parseBody(data + 1, size - 1);
    case kTypeSync:
        return SyncGamePacket::parseBody(data + 1, size - 1);
    default:
        QORV_TRACE_ERROR("Net", "packet of unknown type %d dropped", data[0]);
        return nullptr;
    }
}
