#pragma once
// The light record (tag 0x02402004, header 29 bytes: type u16, colour as
// three bytes, intensity u16 / 65535, a reserved u16, cone angle u16 / 65535
// x 90 degrees, exponent u16 / 65535 x 128, a reserved u32), followed by the
// light's node record, tag 0x01101001, which fills the rest of the record.

#include "engine/txmath/TXColor.h"
#include "engine/txmodel/TXBaseObject.h"

namespace tarnex {

class TXLightSource : public TXBaseObject {
public:
    static constexpr uint32_t kTag = 0x02402004;
    static constexpr uint32_t kTagNode = 0x01101001;
    static constexpr uint16_t kHeaderSize = 29;

    int WhichObject() const override { return kLight; }
    uint32_t _read(TXStream& stream) override;

    TXColor color {1, 1, 1, 1};
    float intensity = 1.0f;
    float coneAngle = 0.0f;
    float exponent = 0.0f;
    uint32_t reservedValue = 0;
    uint32_t lightType = 0;
    uint32_t reservedShort = 0;
};

} // namespace tarnex
