#pragma once
// The state every texture keeps: size, format, and the sampler settings
// requested and last applied, with dirty bits for what differs.

#include "engine/txtexture/TXTexture.h"

namespace tarnex {

class TXTextureAsset : public TXTexture {
public:
    enum DirtyBits : uint32_t {
        kDirtyMag = 1,
        kDirtyMin = 2,
        kDirtyMipmap = 4,
        kDirtyWrapS = 8,
        kDirtyWrapT = 16,
        kDirtyAnisotropy = 32,
        kDirtyMipmapsChanged = 64 // the min filter must be applied again
    };

    void bind() override { localBind(); }
    // The first call after init sends all six sampler settings; later calls
    // send only the changed ones, as commitDirtyState does.
    void commitState() override;
    void commitDirtyState() override;
    bool isDirty() override { return m_uDirty != 0; }
    // Copies `in` unchanged: engine textures have no atlas transform.
    void transformNormalizedRect(const TXRectF& in, TXRectF& out) override { out = in; }
    const TXMatrix44& getTransform() override { return m_transform; }
    void setWrapping(TextureWrapping s, TextureWrapping t) override;
    void setFiltering(
        TextureMagFilter mag, TextureMinFilter min, TextureMipmapFilter mipmap) override;
    void setWrapS(TextureWrapping s) override;
    void setWrapT(TextureWrapping t) override;
    void setMagFilter(TextureMagFilter filter) override;
    void setMinFilter(TextureMinFilter filter) override;
    void setMipmapFilter(TextureMipmapFilter filter) override;
    void setMaxAnisotropy(float anisotropy) override;
    unsigned getTextureId() override { return m_uGLName; }
    int getType() override { return 0; }
    TextureFormat getFormat() override { return m_eFormat; }
    void setPremultipliedAlpha(bool premultiplied) override;
    bool hasPremultipliedAlpha() override { return (m_uFlags & 1u) != 0; }
    int getWidth() override { return m_uWidth; }
    int getHeight() override { return m_uHeight; }
    float getWidthInv() override { return m_fWidthInv; }
    float getHeightInv() override { return m_fHeightInv; }
    int getMipmapCount() override { return m_uMipmapCount; }

    uint32_t getDirtyBits() const { return m_uDirty; }
    const TextureState& getAppliedState() const { return m_applied; }
    const TextureState& getRequestedState() const { return m_requested; }

protected:
    TextureState m_applied;
    TextureState m_requested;
    uint32_t m_uDirty = 0;
    TextureFormat m_eFormat = static_cast<TextureFormat>(-1);
    PixelDataType m_eDataType = static_cast<PixelDataType>(-1);
    TXRendererDefs::TextureUsageType m_eUsage = TXRendererDefs::kUsage2D;
    TXMatrix44 m_transform;
    float m_fWidthInv = 0.0f;
    float m_fHeightInv = 0.0f;
    uint32_t m_uFlags = 0;
    uint32_t m_uGLName = 0;
    uint16_t m_uWidth = 0;
    uint16_t m_uHeight = 0;
    uint16_t m_uMipmapCount = 0;
    bool m_bSamplerSent = false; // all six settings reached the GL texture
};

} // namespace tarnex
