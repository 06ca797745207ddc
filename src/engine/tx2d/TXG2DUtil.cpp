/*
 * Loads textures and sprite data through the resource manager's cache, keyed by the full file
 * name, so a file is read once and later requests get the cached object. loadSprite joins both: it
 * reads the ".spr" data, builds the sprite, then attaches the texture found under the same base
 * name. The file also builds a white default texture, pops the renderer's matrix stacks and sets
 * the scissor rectangle.
 */
#include "engine/tx2d/TXG2DUtil.h"

#include "engine/tx2d/TDravo.h"
#include "engine/tx2d/TDravoData.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txfile/TXStream.h"
#include "engine/txmath/TXRect.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txtexture/TXPVRTexture.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>

namespace tarnex {

TXTexture::TextureState TXG2DUtil::m_defaultTextureState {TXTexture::kMagLinear,
    TXTexture::kMinLinear, TXTexture::kMipNearest, TXTexture::kWrapRepeat, TXTexture::kWrapRepeat,
    1.0f};
// Counts texture loads, including loader successes later discarded and PNG files only found on
// disk.
int32_t TXG2DUtil::m_iTextureCount = 0;
float TXG2DUtil::m_fFrameRate = 0.0f;

namespace {
TXResourceManager* cache()
{
    TXResourceManager::instantiate();
    return TXResourceManager::getInstance();
}
} // namespace

void TXG2DUtil::popOrthoProjectionMatrix()
{
    TXRenderer* r = TXRenderer::s_pInstance;
    if (r == nullptr)
        return;
    // Pops projection, view and model in that order; each needs a matching earlier push. Without a
    // renderer nothing is popped.
    for (auto mode : {TXRendererDefs::kProjection, TXRendererDefs::kView, TXRendererDefs::kModel}) {
        r->setMatrixMode(mode);
        r->popMatrix();
    }
}

TXTexture* TXG2DUtil::getSystemDefaultTexture()
{
    if (auto* cached = static_cast<TXTexture*>(
            cache()->resCacheGet(kResCacheTexture, kSystemDefaultTextureName)))
        return cached;
    TXRenderer* r = TXRenderer::s_pInstance;
    TXTexture* texture = r != nullptr ? r->createTextureInstance() : nullptr;
    if (texture == nullptr)
        return nullptr;
    TXTexture::InitParam param;
    // 8 x 8 pixels at 4 bytes each, so the 256-byte buffer below is all white.
    param.width = 8;
    param.height = 8;
    param.state = {TXTexture::kMagNearest, TXTexture::kMinNearest, TXTexture::kMipNearest,
        TXTexture::kWrapRepeat, TXTexture::kWrapRepeat, 1.0f};
    texture->init(param);
    uint8_t white[8 * 8 * 4];
    std::fill(std::begin(white), std::end(white), uint8_t {0xFF});
    texture->allocateEmpty(true, white);
    // Cached under its fixed name, so it is built once for as long as the cache keeps it.
    cache()->resCacheAdd(kResCacheTexture, kSystemDefaultTextureName, texture);
    return texture;
}

TXTexture* TXG2DUtil::loadTexture(const char* name, const TXTexture::TextureState& state)
{
    TXFileManager* files = TXFileManager::getInstance();
    char file[TXFileManager::kMaxPath + 1];
    // The PVR file is tried first, and the same name buffer is then rewritten for the PNG
    // fallback.
    if (TXTexture* t
        = loadTexturePVR(files->getFileNameWithExtension(name, "pvr", file, sizeof file), state))
        return t;
    return loadTexturePNG(files->getFileNameWithExtension(name, "png", file, sizeof file), state);
}

TXTexture* TXG2DUtil::loadTexturePVR(const char* file, const TXTexture::TextureState& state)
{
    if (auto* cached = static_cast<TXTexture*>(cache()->resCacheGet(kResCacheTexture, file)))
        return cached;
    TXRenderer* r = TXRenderer::s_pInstance;
    if (r == nullptr)
        return nullptr;
    int32_t size = 0;
    // The stream is owned here and freed on every return.
    std::unique_ptr<TXByteStream> bytes(
        TXFileManager::getInstance()->loadFileIntoStaticBuffer(file, &size));
    if (bytes == nullptr)
        return nullptr;
    TXTexture* texture = r->createTextureInstance();
    if (texture == nullptr)
        return nullptr;
    const int loaded = PVRTLoadTextureFromPointer(
        bytes->getData(), static_cast<uint32_t>(size), texture, state, nullptr);
    // Counted on loader success, even when the texture then proves to have no id and is deleted.
    if (loaded != 0)
        ++m_iTextureCount;
    if (loaded == 0 || texture->getTextureId() == 0) {
        delete texture;
        return nullptr;
    }
    // Only a texture with a nonzero id is cached.
    cache()->resCacheAdd(kResCacheTexture, file, texture);
    return texture;
}

TXTexture* TXG2DUtil::loadTexturePNG(const char* file, const TXTexture::TextureState&)
{
    if (auto* cached = static_cast<TXTexture*>(cache()->resCacheGet(kResCacheTexture, file)))
        return cached;
    // The engine decodes no PNG itself: such images come only from the cache.
    if (TXFileManager::getInstance()->doesFileExistInLocation(file, nullptr))
        ++m_iTextureCount;
    // A PNG file found on disk is counted, yet null is still returned.
    return nullptr;
}

TDravoData* TXG2DUtil::loadSpriteData(const char* file)
{
    if (auto* cached = static_cast<TDravoData*>(cache()->resCacheGet(kResCacheSpriteData, file)))
        return cached;
    int32_t size = 0;
    // The file's bytes are freed on return, since TDravoData copies what it needs into its own
    // tables.
    std::unique_ptr<uint8_t[]> bytes(TXFileManager::getInstance()->loadFile(file, &size));
    if (bytes == nullptr)
        return nullptr;
    auto* data = new TDravoData;
    if (data == nullptr)
        return nullptr;
    // A file that fails to decode is neither kept nor cached.
    if (!data->init(bytes.get(), static_cast<uint32_t>(size))) {
        delete data;
        return nullptr;
    }
    cache()->resCacheAdd(kResCacheSpriteData, file, data);
    return data;
}

TDravo* TXG2DUtil::loadSprite(
    const char* name, unsigned char dataOnly, const TXTexture::TextureState& state)
{
    char file[TXFileManager::kMaxPath + 1];
    TDravoData* data = loadSpriteData(
        TXFileManager::getInstance()->getFileNameWithExtension(name, "spr", file, sizeof file));
    if (data == nullptr)
        return nullptr;
    auto* sprite = new TDravo;
    if (sprite == nullptr)
        return nullptr;
    sprite->initData(data);
    // A data-only sprite has no texture, so it draws nothing.
    if (dataOnly)
        return sprite;
    TXTexture* texture = loadTexture(name, state);
    if (texture == nullptr) {
        // The sprite data stays cached when the texture is missing.
        delete sprite;
        return nullptr;
    }
    sprite->initImage(texture);
    return sprite;
}

void TXG2DUtil::setScissorRectWithOrientation(const TXRect* rect, ScreenOrigin corner)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    const TXRect screen {
        0, 0, TXDeviceInfo::s_nativeScreenWidth, TXDeviceInfo::s_nativeScreenHeight};
    // A null rectangle resets the scissor to the whole native screen.
    if (rect == nullptr) {
        if (r != nullptr)
            r->setScissor(screen);
        return;
    }
    TXRect native = *rect;
    // The rectangle is first turned to the screen's orientation and then clipped to the native
    // screen.
    TXUtil::transformRectWithOrientation(native, corner);
    native.intersect(screen);
    if (r != nullptr)
        r->setScissor(native);
}

} // namespace tarnex
