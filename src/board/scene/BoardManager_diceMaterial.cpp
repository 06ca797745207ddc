// The dice skin: the dice material laid over the dice at loading, and the
// dice option that picks its texture later.
#include "board/BoardManager.h"
#include "board/IBoardPlayHost.h"
#include "board/scene/BasePrograms.h"
#include "board/scene/BoardSceneUtil.h"
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txtexture/TXTexture.h"
#include "platform/os/CallRecord.h"
#include "shell/catalogue/ResourceManager.h"

#include <cstdio>
#include <string>

using tarnex::TXMaterial;
using tarnex::TXTexture;
using tarnex::TXTextureProperty;

namespace {

// "dice" for the plain skin, "dice02" for option 2.
void diceTextureName(int option, char (&name)[32])
{
    if (option < 1)
        std::snprintf(name, sizeof name, "dice");
    else
        std::snprintf(name, sizeof name, "%s%02i", "dice", option);
}

// A skin from the texture folder of the board-elements set.
TXTexture* loadSkin(const std::string& setName, const char* name)
{
    using Qorv::VantryDavivov::ResourceManager;
    const auto* set = ResourceManager::Get() != nullptr
        ? ResourceManager::Get()->GetAssetDataSet(2, setName)
        : nullptr;
    const std::string path = (set != nullptr ? set->GetData("TextureDir") : std::string()) + name;
    TXTexture* texture
        = tarnex::TXG2DUtil::loadTexture(path.c_str(), tarnex::TXG2DUtil::m_defaultTextureState);
    if (texture != nullptr && tarnex::TXRenderer::s_pInstance != nullptr)
        texture->setMaxAnisotropy(tarnex::TXRenderer::s_pInstance->getMaxAnisotropy());
    return texture;
}

} // namespace

void BoardManager::SetupDiceTXGraphObject(TXTexture* texture, TXTexture* normalMap,
    TXTextureProperty*& property, TXTexture* diffuse, TXTexture* specular, TXMaterial* material)
{
    property = nullptr;
    if (material == nullptr || texture == nullptr)
        return;
    auto* pass = new TXMaterial::Pass;
    if (tarnex::TXShaderProgram* program = BasePrograms::get(BasePrograms::kDice))
        pass->addProperty(new tarnex::TXCustomProgramProperty(program, nullptr));
    property = new TXTextureProperty(texture, 0);
    pass->addProperty(property);
    int unit = 1;
    for (TXTexture* map : {normalMap, diffuse, specular}) {
        if (map != nullptr)
            pass->addProperty(new TXTextureProperty(map, unit));
        ++unit;
    }
    material->addPass(pass);
}

// With programmable shaders the dice wear the skin of the dice option over
// their normal map and reflect the environment; the third die wears its own
// skin and map and the second pair of cube maps. A skin that does not load
// leaves the model's texture.
void BoardManager::setupDiceMaterials(tarnex::TXGraphObject* const dice[3])
{
    m_pDiceTextureProperty = m_pThirdDieTextureProperty = nullptr;
    if (tarnex::TXRenderer::s_pInstance == nullptr
        || !tarnex::TXRenderer::s_pInstance->hasProgrammableShaders())
        return;
    m_iDiceOption = m_pPlayHost != nullptr ? m_pPlayHost->getDiceOption() : 0;
    char name[32];
    diceTextureName(m_iDiceOption, name);
    const auto dress
        = [this](const char* skin, const char* normalMap, int cubes, TXTextureProperty*& property,
              std::initializer_list<tarnex::TXGraphObject*> nodes) {
              auto* material = new TXMaterial(TXMaterial::kApplyToAll);
              material->addRef();
              TXTexture* texture = loadSkin(m_BoardElementsSetName, skin);
              TXTexture* normal = loadSkin(m_BoardElementsSetName, normalMap);
              SetupDiceTXGraphObject(texture, normal, property, m_apCubeMaps[cubes],
                  m_apCubeMaps[cubes + 2], material);
              for (tarnex::TXGraphObject* node : nodes)
                  BoardScene::pushOverMeshes(node, material);
              // The slot lives as long as a die's mesh holds the material.
              if (material->getRefCount() == 1)
                  property = nullptr;
              material->release();
          };
    dress(name, "dice_normalmap", 0, m_pDiceTextureProperty, {dice[0], dice[1]});
    if (gameType() == 3 || gameType() == 4)
        dress("dice_rush", "dice_rushnormalmap", 1, m_pThirdDieTextureProperty, {dice[2]});
}

void BoardManager::updateDiceTexture()
{
    Platform::Os::CallRecord::Add("BoardManager::updateDiceTexture");
    const int option = m_pPlayHost != nullptr ? m_pPlayHost->getDiceOption() : 0;
    if (m_pDiceTextureProperty == nullptr || option == m_iDiceOption)
        return;
    m_iDiceOption = option;
    char name[32];
    diceTextureName(option, name);
    // A skin missing from the bundle keeps the dice as they are rather than
    // leaving them without faces.
    if (TXTexture* texture = loadSkin(m_BoardElementsSetName, name))
        m_pDiceTextureProperty->setTexture(texture);
    if (tarnex::TXResourceManager* cache = tarnex::TXResourceManager::getInstance())
        cache->resCacheClean(0xFFFFFFFFu);
}
