/*
 * Reads the camera header fields, then requires the embedded node record to fill the rest of the
 * payload; any failure returns 0.
 */
#include "engine/txmodel/TXCameraSource.h"

namespace tarnex {

uint32_t TXCameraSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    if (!prefix.read(stream, kHeaderSize) || !stream.readF32(nearDistance)
        || !stream.readF32(farDistance) || !stream.readF32(halfFovDegrees)
        || !stream.readF32(keptFloat) || !stream.readU32(keptValue))
        return 0;
    m_uTag = prefix.tag;
    return readEmbeddedNode(stream, kTagNode, prefix) ? prefix.recordSize : 0;
}

} // namespace tarnex
