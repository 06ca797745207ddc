// Building a mesh's material from the model file's material and texture
// records.
#include "engine/txscene/TXG3DUtil.h"

#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txmodel/TXMaterialSource.h"
#include "engine/txmodel/TXMeshSource.h"
#include "engine/txmodel/TXTextureSource.h"

#include <cstdio>
#include <string>

namespace tarnex {

namespace {

using Prop = TXMaterialPropSource;

// The textures of every type-6 property, in order, at most 32.
int loadTextures(const TXMaterialSource& source, const TX3DFile& file, const char* folder,
    TXTexture* textures[], std::string& key)
{
    // Slots are filled in the order the texture properties appear across all passes. addProperties
    // relies on that order to map its n-th texture property to textures[n].
    int count = 0;
    for (size_t p = 0; p < source.getPassCount(); ++p) {
        const TXMaterialPassSource* pass = source.getPass(static_cast<int>(p));
        for (size_t i = 0; i < pass->getPropertyCount(); ++i) {
            Prop::TextureRef ref;
            // Texture references past the 32nd take no slot. addProperties then finds its slot
            // index at or beyond textureCount and uses null.
            if (!pass->getProperty(static_cast<unsigned>(i))->getTextureRef(ref)
                || count >= TXG3DUtil::kMaxMaterialTextures)
                continue;
            // The slot is reserved before the lookup, so a missing texture record still uses up
            // its index and stays null. That keeps later indices aligned.
            TXTexture*& slot = textures[count++];
            slot = nullptr;
            const TXTextureSource* record = file.findTextureByLuid(ref.textureId);
            if (record == nullptr || record->getFileName() == nullptr)
                continue;
            const std::string inFolder
                = std::string(folder != nullptr ? folder : "") + record->getFileName();
            // The folder-prefixed path is tried first and the bare file name second.
            slot = TXG2DUtil::loadTexture(inFolder.c_str(), TXG2DUtil::m_defaultTextureState);
            if (slot == nullptr)
                slot = TXG2DUtil::loadTexture(
                    record->getFileName(), TXG2DUtil::m_defaultTextureState);
            // Each loaded texture's address, or 0 when loading failed, is added to the cache key.
            // Materials with the same source and culling but different textures therefore get
            // separate cache entries.
            char text[32];
            std::snprintf(text, sizeof text, " %lx",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(slot)));
            key += text;
        }
    }
    return count;
}

void addProperties(const TXMaterialPassSource& pass, TXMaterial::Pass& out, TXTexture* textures[],
    int textureCount, int& slot, bool& sawTexture)
{
    // Each property takes the first branch that matches, tried in this order: base color, specular
    // color, shininess, texture, alpha blend.
    for (size_t i = 0; i < pass.getPropertyCount(); ++i) {
        const Prop& p = *pass.getProperty(static_cast<unsigned>(i));
        TXColor color;
        float shininess = 0.0f;
        Prop::TextureRef ref;
        uint16_t blend = 0;
        if (p.type == Prop::kBaseColor && p.getColor(color)) {
            out.addProperty(new TXBaseColorProperty(color, TXColor::kReplace, TXColor::kAll));
        } else if (p.type == Prop::kSpecularColor && p.getColor(color)) {
            out.addProperty(new TXSpecularColorProperty(color, TXColor::kReplace, TXColor::kAll));
        } else if (p.getShininess(shininess)) {
            out.addProperty(new TXShininessProperty(shininess));
        } else if (p.getTextureRef(ref)) {
            sawTexture = true;
            // slot counts texture properties across all passes, so it must start at 0 for the
            // first pass and go up once per reference, in step with loadTextures.
            TXTexture* texture = slot < textureCount ? textures[slot] : nullptr;
            ++slot;
            if (texture != nullptr)
                out.addProperty(new TXTextureProperty(texture, ref.unit));
            else if (ref.unit == 0)
                out.addProperty(new TXDisableTextureProperty(0));
        } else if (p.getAlphaBlendMode(blend) && (blend == 1 || blend == 2)) {
            out.addProperty(new TXAlphaBlendProperty(TXRendererDefs::kBlendSrcAlpha,
                blend == 1 ? TXRendererDefs::kBlendOneMinusSrcAlpha : TXRendererDefs::kBlendOne));
            out.addProperty(new TXDepthWriteProperty(0));
        }
    }
}

} // namespace

TXMaterial* TXG3DUtil::createMaterialFromBaseObject(
    const TXBaseObject* record, const char* textureFolder)
{
    // The owning file is required because the material and texture records are looked up through
    // it.
    if (record == nullptr || record->getTag() != TXMeshSource::kTag || record->getFile() == nullptr)
        return nullptr;
    const auto* mesh = static_cast<const TXMeshSource*>(record);
    if (mesh->getMaterialRefCount() == 0)
        return nullptr;
    const TX3DFile& file = *record->getFile();
    const TXMaterialSource* source = file.findMaterialByLuid(mesh->getMaterialLuid(0));
    if (source == nullptr)
        return nullptr;
    // The key starts with the material's key value in hex and the culling mode. For example, key
    // value 0x1f with culling 2 gives "Material 1f Culling 2", and loadTextures then adds one hex
    // address per texture.
    char head[64];
    std::snprintf(head, sizeof head, "Material %x Culling %i", source->keyValue,
        static_cast<int>(mesh->cullingMode));
    std::string key = head;
    TXTexture* textures[kMaxMaterialTextures] = {};
    // Textures are loaded before the cache lookup because their addresses are part of the key.
    const int textureCount = loadTextures(*source, file, textureFolder, textures, key);
    TXResourceManager::instantiate();
    TXResourceManager* cache = TXResourceManager::getInstance();
    if (auto* cached = static_cast<TXMaterial*>(cache->resCacheGet(kResCacheMaterial, key.c_str())))
        return cached;

    auto* material = new TXMaterial(TXMaterial::kAdd);
    if (material == nullptr)
        return nullptr;
    int slot = 0;
    bool sawTexture = false;
    for (size_t p = 0; p < source->getPassCount(); ++p) {
        auto* pass = new TXMaterial::Pass;
        if (pass == nullptr)
            break;
        addProperties(
            *source->getPass(static_cast<int>(p)), *pass, textures, textureCount, slot, sawTexture);
        // Only the first pass gets the default texture when no texture property has been seen yet.
        // It also gets a culling property whenever the mode is not back-face culling; & 3 keeps
        // the low two bits as the mode.
        if (p == 0) {
            if (!sawTexture) {
                pass->addProperty(new TXDisableTextureProperty(0));
                pass->addProperty(new TXTextureProperty(TXG2DUtil::getSystemDefaultTexture(), 0));
            }
            if (mesh->cullingMode != TXRendererDefs::kCullBack)
                pass->addProperty(new TXPolygonCullingProperty(
                    static_cast<TXRendererDefs::CullingMode>(mesh->cullingMode & 3)));
        }
        material->addPass(pass);
    }
    // The new material is stored under the full key, so a later call with the same source, culling
    // and textures returns this object.
    cache->resCacheAdd(kResCacheMaterial, key.c_str(), material);
    return material;
}

} // namespace tarnex
