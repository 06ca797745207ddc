#pragma once
// Image assets of the engine: textures loaded by base name (a PVR file;
// PNG images only when something else put them in the resource cache), the
// built-in white texture, sprites and their sheet data through the resource
// cache, the scissor rectangle for a screen orientation, and the default
// sampler settings that asset loaders pass. Main thread only.

#include "engine/txtexture/TXTexture.h"
#include "engine/txutility/TXUtil.h"

#include <cstdint>

namespace tarnex {

struct TXRect;
class TDravo;
class TDravoData;

class TXG2DUtil {
public:
    static constexpr const char* kSystemDefaultTextureName = "__sysDefault__";

    // Pops the projection, view and model stacks of the renderer.
    static void popOrthoProjectionMatrix();
    // The cached 8 x 8 opaque white texture; no reference for the caller.
    static TXTexture* getSystemDefaultTexture();
    // name + ".pvr", else name + ".png"; null when neither loads.
    static TXTexture* loadTexture(const char* name, const TXTexture::TextureState& state);
    static TXTexture* loadTexturePVR(const char* file, const TXTexture::TextureState& state);
    static TXTexture* loadTexturePNG(const char* file, const TXTexture::TextureState& state);
    // A new sprite with the data of name + ".spr" and, unless `dataOnly`, the
    // texture `name`; null when either is missing.
    static TDravo* loadSprite(
        const char* name, unsigned char dataOnly, const TXTexture::TextureState& state);
    static TDravoData* loadSpriteData(const char* file);
    // Maps the rectangle into native screen coordinates, cuts it to the
    // screen and sets it as the scissor; null sets the whole screen.
    static void setScissorRectWithOrientation(const TXRect* rect, ScreenOrigin corner);
    static void setDefaultMinFilterMode(TXTexture::TextureMinFilter filter)
    {
        m_defaultTextureState.minFilter = filter;
    }
    static void setDefaultMipmapFilterMode(TXTexture::TextureMipmapFilter filter)
    {
        m_defaultTextureState.mipmapFilter = filter;
    }
    static void setDefaultMagFilterMode(TXTexture::TextureMagFilter filter)
    {
        m_defaultTextureState.magFilter = filter;
    }

    static TXTexture::TextureState m_defaultTextureState;
    // Frames per second over the last 30 frames, kept by the application shell.
    static float m_fFrameRate;
    static int32_t m_iTextureCount;
};

} // namespace tarnex
