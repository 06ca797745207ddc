/*
 * Reads the light header, converts its packed values to floats, and then requires the embedded
 * node to fill the rest of the record.
 */
#include "engine/txmodel/TXLightSource.h"

namespace tarnex {

uint32_t TXLightSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    uint16_t type = 0, intensityRaw = 0, reservedRaw = 0, cone = 0, exponentRaw = 0;
    uint8_t rgb[3] = {};
    if (!prefix.read(stream, kHeaderSize) || !stream.readU16(type) || stream.read(rgb, 3) != 3
        || !stream.readU16(intensityRaw) || !stream.readU16(reservedRaw) || !stream.readU16(cone)
        || !stream.readU16(exponentRaw) || !stream.readU32(reservedValue))
        return 0;
    m_uTag = prefix.tag;
    lightType = type;
    color = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f};
    intensity = intensityRaw / 65535.0f;
    reservedShort = reservedRaw;
    // Example: a cone value of 65535 gives 90 degrees and 32768 gives about 45; a colour byte of
    // 255 gives 1.0.
    coneAngle = cone / 65535.0f * 90.0f;
    exponent = exponentRaw / 65535.0f * 128.0f;
    return readEmbeddedNode(stream, kTagNode, prefix) ? prefix.recordSize : 0;
}

} // namespace tarnex
