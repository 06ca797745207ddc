#pragma once
// An engine texture on GL ES 2.0. Uploads bind the texture on unit 0
// through the renderer, so that the renderer's state stays true to GL.

#include "engine/txtexture/TXTextureAsset.h"

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace tarnex {

class TXGLES20Texture : public TXTextureAsset {
public:
    TXGLES20Texture();
    // Deletes the GL texture.
    ~TXGLES20Texture() override;

    void init(const InitParam& param) override;
    void allocateEmpty(bool withMipmaps, const void* pixels) override;
    void load(TextureImageType image, void* pixels, int level, bool generateMipmaps) override;
    // Only for the 2-D image.
    void loadCompressed(
        TextureImageType image, int internalFormat, int dataSize, void* data, int level) override;
    void copyFromRenderer(const TXRect& rect, int level, TextureImageType image) override;
    void copyFromRenderer(
        const TXRect& rect, const TXPoint& at, int level, TextureImageType image) override;
    bool isUsageSupported(TXRendererDefs::TextureUsageType usage) override;
    void localBind() override;
    TextureMagFilter updateMagFilter() override;
    TextureMinFilter updateMinFilter() override;
    TextureMipmapFilter updateMipmapFilter() override;
    TextureWrapping updateWrapS() override;
    TextureWrapping updateWrapT() override;
    float updateMaxAnisotropy() override;

    static const unsigned s_aGLFormats[6];
    static const unsigned s_aGLDataTypes[4];
    static const unsigned s_aTextureImageTypes[7];
    static const unsigned s_aTextureUsageTypes[2];

private:
    // Binds this texture on unit 0 through the renderer, state applied.
    bool prepareUpload();
    unsigned usageTarget() const;
    unsigned glFormat() const;
    unsigned glDataType() const;
    void setMinification();

    Qorv::Graphics::IOpenGLES20* m_pGL;
};

} // namespace tarnex
