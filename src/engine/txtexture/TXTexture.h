/*
 * Declares the abstract texture interface that every engine texture implements. init sets up the
 * size, format, usage and sampler state. load, loadCompressed, allocateEmpty and copyFromRenderer
 * then fill images. The setters record wanted sampler settings, and commitState or
 * commitDirtyState pass them to GL through the update methods. Shared ownership comes from
 * TXRefObject.
 */
#pragma once
// The engine's texture interface: size, format, sampler settings requested
// and applied, and the operations that fill the texture. Textures are shared
// objects held through TXSmartPointer.

#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXPoint.h"
#include "engine/txmath/TXRect.h"
#include "engine/txrender/TXRendererDefs.h"
#include "engine/txutility/TXRefObject.h"

#include <cstdint>

namespace tarnex {

// Pure interface: state and most of the logic live in TXTextureAsset and its GL subclasses.
class TXTexture : public TXRefObject {
public:
    enum TextureFormat : int {
        kFormatRGB = 0,
        kFormatRGBA = 1,
        kFormatBGRA = 2,
        kFormatAlpha = 3,
        kFormatLuminance = 4,
        kFormatLuminanceAlpha = 5
    };
    enum PixelDataType : int {
        kPixelUnsignedByte = 0,
        kPixel4444 = 1,
        kPixel5551 = 2,
        kPixel565 = 3
    };
    // The order differs from the container's face order, so the PVR loader maps faces through its
    // own table.
    enum TextureImageType : int {
        kImage2D = 0,
        kImageCubeNegX = 1,
        kImageCubePosX = 2,
        kImageCubeNegY = 3,
        kImageCubePosY = 4,
        kImageCubeNegZ = 5,
        kImageCubePosZ = 6
    };
    enum TextureMagFilter : int { kMagNearest = 0, kMagLinear = 1 };
    enum TextureMinFilter : int { kMinNearest = 0, kMinLinear = 1 };
    enum TextureMipmapFilter : int { kMipNearest = 0, kMipLinear = 1 };
    enum TextureWrapping : int { kWrapClamp = 0, kWrapRepeat = 1, kWrapMirroredRepeat = 2 };

    // Defaults to linear filtering, nearest mipmap selection, repeat wrapping and no anisotropy
    // beyond 1.
    struct TextureState {
        TextureMagFilter magFilter = kMagLinear;
        TextureMinFilter minFilter = kMinLinear;
        TextureMipmapFilter mipmapFilter = kMipNearest;
        TextureWrapping wrapS = kWrapRepeat;
        TextureWrapping wrapT = kWrapRepeat;
        float maxAnisotropy = 1.0f;
    };

    // The PVR loader fills width, height and mipmapCount from the header, with mipmapCount
    // counting levels beyond the base.
    struct InitParam {
        TXRendererDefs::TextureUsageType usage = TXRendererDefs::kUsage2D;
        TextureFormat format = kFormatRGBA;
        PixelDataType dataType = kPixelUnsignedByte;
        uint16_t width = 0;
        uint16_t height = 0;
        uint16_t mipmapCount = 0;
        TextureState state;
        uint32_t glName = 0; // 0 asks for a new one
    };

    // Must run before any upload, since uploads work on the image set up here.
    virtual void init(const InitParam& param) = 0;
    virtual void allocateEmpty(bool withMipmaps, const void* pixels) = 0;
    // Level is the mipmap index, with 0 being full size.
    virtual void load(TextureImageType image, void* pixels, int level, bool generateMipmaps) = 0;
    // dataSize is the byte count of one compressed image, which the PVR loader computes with
    // levelSize.
    virtual void loadCompressed(
        TextureImageType image, int internalFormat, int dataSize, void* data, int level)
        = 0;
    // Copies the renderer's current pixels within rect into the given image and level.
    virtual void copyFromRenderer(const TXRect& rect, int level, TextureImageType image) = 0;
    virtual void copyFromRenderer(
        const TXRect& rect, const TXPoint& at, int level, TextureImageType image)
        = 0;
    virtual void bind() = 0;
    // Sends all sampler settings, or only the changed ones.
    virtual void commitState() = 0;
    virtual void commitDirtyState() = 0;
    // True while any setter call since the last commit changed a requested value.
    virtual bool isDirty() = 0;
    virtual void transformNormalizedRect(const TXRectF& in, TXRectF& out) = 0;
    virtual const TXMatrix44& getTransform() = 0;
    virtual void setWrapping(TextureWrapping s, TextureWrapping t) = 0;
    virtual void setFiltering(
        TextureMagFilter mag, TextureMinFilter min, TextureMipmapFilter mipmap)
        = 0;
    virtual void setWrapS(TextureWrapping s) = 0;
    virtual void setWrapT(TextureWrapping t) = 0;
    virtual void setMagFilter(TextureMagFilter filter) = 0;
    virtual void setMinFilter(TextureMinFilter filter) = 0;
    virtual void setMipmapFilter(TextureMipmapFilter filter) = 0;
    virtual void setMaxAnisotropy(float anisotropy) = 0;
    virtual unsigned getTextureId() = 0;
    // TXTextureAsset returns 0 for every texture.
    virtual int getType() = 0;
    virtual TextureFormat getFormat() = 0;
    virtual void setPremultipliedAlpha(bool premultiplied) = 0;
    virtual bool hasPremultipliedAlpha() = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    // Reciprocals of the size, kept so callers can multiply instead of divide.
    virtual float getWidthInv() = 0;
    virtual float getHeightInv() = 0;
    virtual int getMipmapCount() = 0;
    // The PVR loader asks this before taking a cube map.
    virtual bool isUsageSupported(TXRendererDefs::TextureUsageType usage) = 0;
    virtual void localBind() = 0;
    // Each update method sends one setting to GL. The returned value becomes both the requested
    // and the applied setting, so an implementation may substitute a value.
    virtual TextureMagFilter updateMagFilter() = 0;
    virtual TextureMinFilter updateMinFilter() = 0;
    virtual TextureMipmapFilter updateMipmapFilter() = 0;
    virtual TextureWrapping updateWrapS() = 0;
    virtual TextureWrapping updateWrapT() = 0;
    virtual float updateMaxAnisotropy() = 0;
};

} // namespace tarnex
