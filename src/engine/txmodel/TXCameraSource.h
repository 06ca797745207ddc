#pragma once
// The camera record (tag 0x02402405, header 32 bytes: near, far, vertical
// half field of view in degrees, a float and a u32 kept), followed by the
// camera's node record, tag 0x01201001, which fills the rest of the record.

#include "engine/txmodel/TXBaseObject.h"

namespace tarnex {

class TXCameraSource : public TXBaseObject {
public:
    static constexpr uint32_t kTag = 0x02402405;
    static constexpr uint32_t kTagNode = 0x01201001;
    static constexpr uint16_t kHeaderSize = 32;

    int WhichObject() const override { return kCamera; }
    uint32_t _read(TXStream& stream) override;

    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float halfFovDegrees = 0.0f;
    float keptFloat = 1.0f;
    uint32_t keptValue = 0;
};

} // namespace tarnex
