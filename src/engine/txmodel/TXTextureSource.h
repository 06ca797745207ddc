#pragma once
// The texture record of a model file (tag 0x02402806, header 30 bytes): a
// reserved value, the texture id that materials refer to, five 16-bit
// parameters, then string chunks: 0x01400401 (kept), 0x01400402 the file
// name of the image, 0x01400403 (kept).

#include "engine/txmodel/TXRecord.h"

#include <cstdint>

namespace tarnex {

class TXTextureSource : public TXRecord {
public:
    static constexpr uint32_t kTag = 0x02402806;
    static constexpr uint16_t kHeaderSize = 30;
    static constexpr uint32_t kTagFirstString = 0x01400401;
    static constexpr uint32_t kTagFileName = 0x01400402;
    static constexpr uint32_t kTagThirdString = 0x01400403;

    ~TXTextureSource() override;
    int WhichObject() const override { return kTexture; }
    uint32_t _read(TXStream& stream) override;

    const char* getFileName() const { return m_pStrings[1]; }
    const char* getString(int i) const { return m_pStrings[i]; }

    uint32_t reservedValue = 0;
    uint32_t textureId = 0;
    uint32_t parameters[5] = {};

private:
    char* m_pStrings[3] = {};
};

} // namespace tarnex
