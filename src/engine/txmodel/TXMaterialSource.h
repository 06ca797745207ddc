#pragma once
// The material record (tag 0x02403407, header 22 bytes: key value, material
// id, reserved) with a name chunk (0x01A00401) and pass records
// (0x01A03002, the bare prefix) of property records (0x01802C01, header 16
// bytes: the property type, then its data).
//
// Property data by type: 1 base colour, 2 a further colour, 3 specular
// colour (red, green, blue bytes); 4 shininess (float); 5 four bytes kept;
// 6 texture reference (unit u16, texture id u32); 7 two bytes kept; 8 alpha
// blend mode (u16: 1 blend, 2 additive). Other types are refused.

#include "engine/txmath/TXColor.h"
#include "engine/txmodel/TXRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex {

class TXMaterialPropSource : public TXRecord {
public:
    static constexpr uint32_t kTag = 0x01802C01;
    static constexpr uint16_t kHeaderSize = 16;
    enum Type : uint32_t {
        kNone = 0,
        kBaseColor = 1,
        kFurtherColor = 2,
        kSpecularColor = 3,
        kShininess = 4,
        kKept4 = 5,
        kTextureRef = 6,
        kKept2 = 7,
        kAlphaBlend = 8
    };
    struct TextureRef {
        uint32_t textureId = 0;
        uint32_t unit = 0;
    };
    static const uint32_t s_dataSizes[9];

    int WhichObject() const override { return kMaterialProp; }
    uint32_t _read(TXStream& stream) override;

    // Each returns false and leaves the output alone for another type.
    bool getColor(TXColor& color) const;
    bool getShininess(float& shininess) const;
    bool getTextureRef(TextureRef& ref) const;
    bool getAlphaBlendMode(uint16_t& mode) const;

    uint32_t type = kNone;
    uint8_t data[6] = {};
};

class TXMaterialPassSource : public TXRecord {
public:
    static constexpr uint32_t kTag = 0x01A03002;
    ~TXMaterialPassSource() override;
    int WhichObject() const override { return kMaterialPass; }
    uint32_t _read(TXStream& stream) override;
    size_t getPropertyCount() const { return m_properties.size(); }
    const TXMaterialPropSource* getProperty(unsigned i) const { return m_properties[i]; }

private:
    std::vector<TXMaterialPropSource*> m_properties;
};

class TXMaterialSource : public TXRecord {
public:
    static constexpr uint32_t kTag = 0x02403407;
    static constexpr uint16_t kHeaderSize = 22;
    static constexpr uint32_t kTagName = 0x01A00401;

    ~TXMaterialSource() override;
    int WhichObject() const override { return kMaterial; }
    uint32_t _read(TXStream& stream) override;
    size_t getPassCount() const { return m_passes.size(); }
    const TXMaterialPassSource* getPass(int i) const { return m_passes[static_cast<size_t>(i)]; }
    const char* getName() const { return m_pName; }

    uint32_t keyValue = 0;
    uint32_t materialId = 0;
    uint16_t reserved = 0;

private:
    char* m_pName = nullptr;
    std::vector<TXMaterialPassSource*> m_passes;
};

} // namespace tarnex
