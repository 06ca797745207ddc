// Looking up the nodes the board drives during play, the title-deed card
// art, and the modifier materials that dress the board's models.
#include "board/BoardManager.h"
#include "board/scene/BasePrograms.h"
#include "board/scene/BoardSceneUtil.h"
#include "board/scene/Building.h"
#include "board/scene/BuildingStates.h"
#include "boardart/VantrySVGRender.h"
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txlight/TXLight.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txtexture/TXTexture.h"
#include "engine/txutility/TXUtil.h"
#include "rules/Game.h"
#include "shell/catalogue/ResourceManager.h"

#include <algorithm>
#include <cstdio>

using BoardScene::find;
using BoardScene::findNumbered;
using BoardScene::hold;
using BoardScene::makeMaterial;
using tarnex::TXAlphaBlendProperty;
using tarnex::TXColor;
using tarnex::TXGraphObject;
using tarnex::TXMaterial;
using tarnex::TXRendererDefs;
using tarnex::TXTexture;
using tarnex::TXTextureProperty;

namespace {

// Blend factors for blend(), and the value TXUtil::m_eLang is compared with in
// cacheModelReferences.
constexpr auto kOne = TXRendererDefs::kBlendOne;
constexpr auto kSrcAlpha = TXRendererDefs::kBlendSrcAlpha;
constexpr auto kInvSrcAlpha = TXRendererDefs::kBlendOneMinusSrcAlpha;
constexpr int kJapanese = 64;

// Each call makes a new blend property with source factor s and destination factor d, which
// makeMaterial then takes into a pass.
TXAlphaBlendProperty* blend(TXRendererDefs::BlendFunc s, TXRendererDefs::BlendFunc d)
{
    return new TXAlphaBlendProperty(s, d);
}

// A texture with alpha blending, optionally drawn over what lies below it.
TXMaterial* decal(TXTexture* texture, bool overlay)
{
    // Without overlay, the single pass only textures unit 0 and blends by source alpha. The
    // overlay pass adds a depth bias of -2, a less-or-equal depth test and no depth writes, so the
    // decal draws on a surface at the same depth without hiding what is drawn after it.
    if (!overlay)
        return makeMaterial(TXMaterial::kApplyToAll,
            {{new TXTextureProperty(texture, 0), blend(kSrcAlpha, kInvSrcAlpha)}});
    return makeMaterial(TXMaterial::kApplyToAll,
        {{new TXTextureProperty(texture, 0), blend(kSrcAlpha, kInvSrcAlpha),
            new tarnex::TXDepthBiasProperty(-2.0f),
            new tarnex::TXDepthTestProperty(1, TXRendererDefs::kLessEqual),
            new tarnex::TXDepthWriteProperty(0)}});
}

// Attaches the material and drops the reference the caller got by making it, so callers pass a
// newly made material and keep no pointer to it.
void attachNew(TXGraphObject* node, TXMaterial* material)
{
    BoardScene::attach(node, material);
    material->release();
}

// Title-deed art name of a classic square, null for squares without a deed.
const char* deedArtName(int square)
{
    // There is one buffer per square, so a returned name stays valid after calls for other
    // squares, while a later call for the same square rewrites the same text. The name is deed
    // plus two digits, so square 7 formats to deed07, which fits in sixteen bytes.
    static char names[BoardManager::kClassicSquareCount][16];
    static const bool kDeed[BoardManager::kClassicSquareCount]
        = {false, true, false, true, false, true, true, false, true, true, false, true, true, true,
            true, true, true, false, true, true, false, true, false, true, true, true, true, true,
            true, true, false, true, true, false, true, true, false, true, false, true};
    // Squares outside the classic range, or marked false in kDeed, get no name. For those,
    // cacheCardTextures leaves the card material as it is and loads no file.
    if (square < 0 || square >= BoardManager::kClassicSquareCount || !kDeed[square])
        return nullptr;
    std::snprintf(names[square], sizeof names[square], "deed%02d", square);
    return names[square];
}

} // namespace

// Builds the node pointers and materials the board uses in play. Card art is rendered only between
// init and deinit of VantrySVGRender. Each material member is passed to hold with null before it
// is remade.
void BoardManager::cacheModelReferences()
{
    // Uses the scene graph's root when one exists, else the board elements root; every lookup
    // method here makes the same choice.
    TXGraphObject* root
        = m_pSceneGraph != nullptr ? m_pSceneGraph->getRoot() : m_pBoardElementsRoot;
    using Qorv::VantryDavivov::ResourceManager;
    // Asset set 2, named by m_BoardElementsSetName, gives the folder for SVG rendering. Without a
    // resource manager or set, an empty std::string is passed instead.
    const auto* set = ResourceManager::Get() != nullptr
        ? ResourceManager::Get()->GetAssetDataSet(2, m_BoardElementsSetName)
        : nullptr;
    // The SVG renderer is cleared and set up only around cacheCardTextures, which holds the only
    // generateTexture call here.
    VantrySVGRender::clearImageHash();
    VantrySVGRender::init(set != nullptr ? set->GetFolder() : std::string());
    cacheCardTextures();
    VantrySVGRender::deinit();
    if (tarnex::TXRenderer::s_pInstance != nullptr)
        tarnex::TXRenderer::s_pInstance->commitState();

    // Square cards fill indices 0 to m_iSquareCount - 1 in cacheCardTextures, and the two
    // get-out-of-jail cards take the next two, so m_apCardNodes needs m_iSquareCount + 2 entries.
    m_apCardNodes[m_iSquareCount] = findNumbered(root, "card_getoutofjail", 0);
    m_apCardNodes[m_iSquareCount + 1] = findNumbered(root, "card_getoutofjail", 1);

    // One owner material is made for each of four seats; each only textures unit 0 with that
    // seat's owner texture.
    for (int seat = 0; seat < 4; ++seat) {
        hold<TXMaterial>(m_apOwnerMaterials[seat], nullptr);
        m_apOwnerMaterials[seat] = makeMaterial(
            TXMaterial::kApplyToAll, {{new TXTextureProperty(m_apOwnerTextures[seat], 0)}});
    }
    hold<TXMaterial>(m_pCompleteGroupMaterial, nullptr);
    // The complete-group material uses kAdd rather than kApplyToAll and blends by source alpha.
    // Its overlay material only turns depth writes off.
    m_pCompleteGroupMaterial = makeMaterial(TXMaterial::kAdd,
        {{new TXTextureProperty(m_pCompleteGroupTexture, 0), blend(kSrcAlpha, kInvSrcAlpha)}});
    hold<TXMaterial>(m_pCompleteGroupOverlayMaterial, nullptr);
    m_pCompleteGroupOverlayMaterial
        = makeMaterial(TXMaterial::kApplyToAll, {{new tarnex::TXDepthWriteProperty(0)}});
    // Makes three highlight decals without overlay, one per highlight texture.
    for (int k = 0; k < 3; ++k) {
        hold<TXMaterial>(m_apHighlightMaterials[k], nullptr);
        m_apHighlightMaterials[k] = decal(m_apHighlightTextures[k], false);
    }
    cacheSquareNodes();

    // Exactly one of the two group highlight nodes is disabled, chosen by whether the language
    // equals kJapanese.
    const bool japanese = tarnex::TXUtil::m_eLang == kJapanese;
    BoardScene::enable(
        find(root, japanese ? "property_hili_group" : "property_hili_group_jp"), false);

    // Both preview materials replace the base colour on all channels: full white for the add
    // preview, and grey at 0.5 with full alpha for the remove preview.
    hold<TXMaterial>(m_pAddPreviewMaterial, nullptr);
    m_pAddPreviewMaterial = makeMaterial(TXMaterial::kApplyToAll,
        {{new tarnex::TXBaseColorProperty(TXColor(1, 1, 1, 1), TXColor::kReplace, TXColor::kAll)}});
    hold<TXMaterial>(m_pRemovePreviewMaterial, nullptr);
    m_pRemovePreviewMaterial = makeMaterial(TXMaterial::kApplyToAll,
        {{new tarnex::TXBaseColorProperty(
            TXColor(0.5f, 0.5f, 0.5f, 1), TXColor::kReplace, TXColor::kAll)}});
    // This also makes the program materials, which are pushed over m_pLightGroupNode before its
    // lights are set up below.
    cacheDiceAndShadows();

    // Light stack 0 is set up and applied only when both the light group node and the light
    // manager exist; lighting is turned on between the two calls.
    if (m_pLightGroupNode != nullptr && tarnex::TXLightManager::getInstance() != nullptr) {
        tarnex::TXLightManager::getInstance()->setupLightStack(m_pLightGroupNode, 0);
        BoardScene::lightingOn(m_pLightGroupNode);
        tarnex::TXLightManager::getInstance()->applyLights(m_pLightGroupNode, true, 0);
    }
}

// Gives each square its card node and title-deed texture. Art is rendered when the card's own
// material has a matching property; otherwise it comes from a texture file.
void BoardManager::cacheCardTextures()
{
    TXGraphObject* root
        = m_pSceneGraph != nullptr ? m_pSceneGraph->getRoot() : m_pBoardElementsRoot;
    // Card size scales with the native screen height in the ratio 285:431 per 720, using integer
    // division. A height of 720 gives 285 by 431, and 1080 gives 427 by 646.
    const int width = tarnex::TXDeviceInfo::s_nativeScreenHeight * 285 / 720;
    const int height = tarnex::TXDeviceInfo::s_nativeScreenHeight * 431 / 720;
    const float anisotropy = tarnex::TXRenderer::s_pInstance != nullptr
        ? tarnex::TXRenderer::s_pInstance->getMaxAnisotropy()
        : 1.0f;
    // Renders the art at card size into the square's slot through hold; a null result is stored as
    // well.
    const auto generate = [&](int s, const char* art) {
        TXTexture* texture = VantrySVGRender::generateTexture(art, width, height);
        hold(m_apCardTextures[s], texture);
        if (texture != nullptr) {
            texture->release();
            texture->setMaxAnisotropy(anisotropy);
        }
        return texture;
    };
    for (int s = 0; s < m_iSquareCount; ++s) {
        // On the speed board, each square is mapped to its classic equivalent, so deed art is
        // always chosen by classic index.
        const int classic = m_bRushBoard ? GetDavivovTileEquivalent(s) : s;
        const char* art = deedArtName(classic);
        TXGraphObject* card = findNumbered(root, "card", s);
        m_apCardNodes[s] = card;
        TXMaterial* material = card != nullptr ? card->getOwnMaterial() : nullptr;
        bool found = false;
        // Every pass of the card's own material is searched. Within a pass, only the first
        // property whose identify_ObjectOf is 3 or 6 is handled, and later passes are searched
        // too.
        for (size_t p = 0; material != nullptr && p < material->getPassCount(); ++p) {
            TXMaterial::Pass* pass = material->getPass(p);
            for (tarnex::TXMaterialProperty* property : pass->getProperties()) {
                const int kind = property->identify_ObjectOf();
                if (kind != 3 && kind != 6)
                    continue;
                found = true;
                // A square without art still counts as found, so its material is kept and no file
                // is loaded.
                if (art == nullptr)
                    break;
                TXTexture* texture = generate(s, art);
                // A kind-6 property is replaced by a new texture property on unit 0; a kind-3
                // property is treated as a TXTextureProperty and gets the texture in place.
                if (kind == 6) {
                    pass->addProperty(new TXTextureProperty(texture, 0));
                    pass->removeProperty(property);
                } else {
                    static_cast<TXTextureProperty*>(property)->setTexture(texture);
                }
                // Marks the card and its children downward so that the changed material is picked
                // up.
                card->setDirtyFlags(TXGraphObject::kDirtyMaterials, TXGraphObject::kDownward);
                break;
            }
        }
        // Reached when nothing matched: no card node, no own material, or no kind 3 or 6 property.
        // The slot is cleared, and a file texture is loaded only when the square has art.
        if (found)
            continue;
        hold<TXTexture>(m_apCardTextures[s], nullptr);
        if (art == nullptr)
            continue;
        char file[1024];
        std::snprintf(file, sizeof file, "%s/textures/boards/%s/%s", "", "en", art);
        TXTexture* texture
            = tarnex::TXG2DUtil::loadTexture(file, tarnex::TXG2DUtil::m_defaultTextureState);
        hold(m_apCardTextures[s], texture);
        if (texture != nullptr)
            texture->setMaxAnisotropy(anisotropy);
    }
}

void BoardManager::cacheSquareNodes()
{
    TXGraphObject* root
        = m_pSceneGraph != nullptr ? m_pSceneGraph->getRoot() : m_pBoardElementsRoot;
    // One overlay decal is shared by every mortgage node and released after the loop. Each shadow
    // instead gets its own decal made from shadow texture 3.
    TXMaterial* mortgage = decal(m_pMortgageTexture, true);
    for (int s = 0; s < m_iSquareCount; ++s) {
        m_apOwnerMarkerNodes[s] = findNumbered(root, "propertymarker", s);
        m_apProbabilityNodes[s] = findNumbered(root, "probability_", s);
        m_apHighlightNodes[s] = findNumbered(root, "property_hili", s);
        m_apMortgageNodes[s] = findNumbered(root, "property_mort", s);
        BoardScene::attach(m_apMortgageNodes[s], mortgage);
        // Shadows are searched under the board elements root, not the scene root. A missing one is
        // reported under its two-digit name; for example, square 7 gives propertymarkerShadow07.
        TXGraphObject* shadow = findNumbered(m_pBoardElementsRoot, "propertymarkerShadow", s);
        if (shadow == nullptr) {
            char name[40];
            std::snprintf(name, sizeof name, "propertymarkerShadow%02d", s);
            noteMissing(name);
        }
        attachNew(shadow, decal(m_apShadowTextures[3], false));
    }
    mortgage->release();
}

// Finds the dice and shadow nodes, dresses the shadows with decals, and ends by making the program
// materials.
void BoardManager::cacheDiceAndShadows()
{
    TXGraphObject* root
        = m_pSceneGraph != nullptr ? m_pSceneGraph->getRoot() : m_pBoardElementsRoot;
    // Game types 3 and 4 use a third die. For other types, only die01 and die02 are reported when
    // missing, yet all three lookups are still handed to the dice models.
    const bool third = gameType() == 3 || gameType() == 4;
    TXGraphObject* dice[3] = {find(root, "die01"), find(root, "die02"), find(root, "die03")};
    for (int k = 0; k < (third ? 3 : 2); ++k) {
        if (dice[k] == nullptr)
            noteMissing(k == 0 ? "die01" : k == 1 ? "die02" : "die03");
    }
    m_Dice.setDiceModels(dice[0], dice[1], dice[2]);
    // Searches only under the board elements root and reports a missing name; the null result is
    // still passed on to attach.
    const auto required = [this](const char* name) {
        TXGraphObject* node = find(m_pBoardElementsRoot, name);
        if (node == nullptr)
            noteMissing(name);
        return node;
    };
    // Shadow textures are used as follows: 0 for the card stacks, 1 for the dice as an overlay, 4
    // for the money and 2 for the board. Each shared material is released after being attached to
    // its nodes.
    TXMaterial* cardShadow = decal(m_apShadowTextures[0], false);
    for (const char* name : {"fortune_stackshadow", "treasury_stackshadow01"})
        BoardScene::attach(required(name), cardShadow);
    cardShadow->release();
    TXMaterial* dieShadow = decal(m_apShadowTextures[1], true);
    for (const char* name : {"dieshadow01", "dieshadow02", "dieshadow03"})
        BoardScene::attach(required(name), dieShadow);
    dieShadow->release();
    // The third die's shadow is shown only in games that use the third die.
    BoardScene::enable(find(m_pBoardElementsRoot, "dieshadow03"), third);
    m_Dice.setDiceShadows(find(m_pBoardElementsRoot, "dieshadow01"),
        find(m_pBoardElementsRoot, "dieshadow02"), find(m_pBoardElementsRoot, "dieshadow03"));
    TXMaterial* moneyShadow = decal(m_apShadowTextures[4], false);
    for (int seat = 0; seat < 4; ++seat) {
        char name[24];
        // Money shadows are named by seat, from moneyshadow00 to moneyshadow03.
        std::snprintf(name, sizeof name, "moneyshadow%02d", seat);
        BoardScene::attach(required(name), moneyShadow);
    }
    moneyShadow->release();
    attachNew(required("boardShadow"), decal(m_apShadowTextures[2], false));
    // The stamp node moves under unlitgroup only when the renderer has programmable shaders and
    // that group exists.
    if (tarnex::TXRenderer::s_pInstance != nullptr
        && tarnex::TXRenderer::s_pInstance->hasProgrammableShaders() && m_pStampNode != nullptr) {
        if (TXGraphObject* unlit = find(m_pBoardElementsRoot, "unlitgroup"))
            unlit->addChild(m_pStampNode);
    }
    makeProgramMaterials();
}

// The stamp and the lit board elements reflect the environment's cube maps
// through the game's programs; without a program its material is not made.
void BoardManager::makeProgramMaterials()
{
    // Cube maps 0 and 2 act as the diffuse and specular maps for both programs.
    TXTexture* diffuse = m_apCubeMaps[0];
    TXTexture* specular = m_apCubeMaps[2];
    // Without the kGlobalIllumTex program, no stamp material is made. Each stamp material binds
    // the program, its own texture on unit 0 and the two cube maps on units 1 and 2.
    if (tarnex::TXShaderProgram* program = BasePrograms::get(BasePrograms::kGlobalIllumTex)) {
        const auto stampMaterial = [&](const char* textureName) {
            char file[256];
            std::snprintf(file, sizeof file, "%s/textures/%s", "", textureName);
            TXTexture* texture
                = tarnex::TXG2DUtil::loadTexture(file, tarnex::TXG2DUtil::m_defaultTextureState);
            return makeMaterial(TXMaterial::kApplyToAll,
                {{new tarnex::TXCustomProgramProperty(program, nullptr),
                    new TXTextureProperty(texture, 0), new TXTextureProperty(diffuse, 1),
                    new TXTextureProperty(specular, 2)}});
        };
        if (m_pStampNode != nullptr) {
            // The stampbase material is pushed over the meshes under stampshaft, while the
            // stamphead material is attached to the stamp node itself.
            TXMaterial* shaft = stampMaterial("stampbase");
            BoardScene::pushOverMeshes(find(m_pStampNode, "stampshaft"), shaft);
            shaft->release();
            attachNew(m_pStampNode, stampMaterial("stamphead"));
        }
    }
    // The member is cleared first, so it stays null without kGlobalIllum. With that program, it
    // binds diffuse on unit 0 and specular on unit 1 and is pushed over the light group's meshes.
    hold<TXMaterial>(m_pCommonBuildingMaterial, nullptr);
    if (tarnex::TXShaderProgram* program = BasePrograms::get(BasePrograms::kGlobalIllum)) {
        m_pCommonBuildingMaterial = makeMaterial(TXMaterial::kApplyToAll,
            {{new tarnex::TXCustomProgramProperty(program, nullptr),
                new TXTextureProperty(diffuse, 0), new TXTextureProperty(specular, 1)}});
        BoardScene::pushOverMeshes(m_pLightGroupNode, m_pCommonBuildingMaterial);
    }
}

// Dresses the highlight planes in the scene graph and in the board elements with a white base
// material and a two-pass specular overlay. Each plane is lit through its own light stack and then
// disabled.
void BoardManager::setupSpecularGeometry()
{
    TXMaterial* a = makeMaterial(TXMaterial::kApplyToAll,
        {{blend(kInvSrcAlpha, kOne),
            new tarnex::TXBaseColorProperty(
                TXColor(1, 1, 1, 1), TXColor::kReplace, TXColor::kAll)}});
    const auto rgb = TXColor::ColorMask(TXColor::kRed | TXColor::kGreen | TXColor::kBlue);
    // The first pass of b sets the specular colour to black on the colour channels. The second
    // pass adds by source alpha, with texture unit 0 off, and draws as a depth overlay.
    TXMaterial* b = makeMaterial(TXMaterial::kApplyToAll,
        {{new tarnex::TXSpecularColorProperty(TXColor(0, 0, 0, 1), TXColor::kReplace, rgb)},
            {blend(kSrcAlpha, kOne), new tarnex::TXDisableTextureProperty(0),
                new tarnex::TXBaseColorProperty(TXColor(0, 0, 0, 1), TXColor::kReplace, rgb),
                new tarnex::TXDepthBiasProperty(-2.0f),
                new tarnex::TXDepthTestProperty(1, TXRendererDefs::kLessEqual),
                new tarnex::TXDepthWriteProperty(0)}});
    tarnex::TXLightManager* lights = tarnex::TXLightManager::getInstance();
    // Attaches a, pushes b over the plane's meshes, and sets up and applies the given light stack
    // when a light manager exists; lighting is turned on either way.
    const auto dress = [&](TXGraphObject* group, TXGraphObject* plane, unsigned char stack) {
        BoardScene::attach(plane, a);
        BoardScene::pushOverMeshes(plane, b);
        if (lights != nullptr)
            lights->setupLightStack(group, stack);
        BoardScene::lightingOn(plane);
        if (lights != nullptr)
            lights->applyLights(plane, true, stack);
    };
    TXGraphObject* sceneRoot = m_pSceneGraph != nullptr ? m_pSceneGraph->getRoot() : nullptr;
    // The scene graph's plane uses light stack 2, and its group is disabled whenever the group is
    // found, even without a plane.
    if (TXGraphObject* group = find(sceneRoot, "hiliplanegroup")) {
        if (TXGraphObject* plane = find(group, "hiliplane"))
            dress(group, plane, 2);
        group->setEnabled(false);
    }
    // The board elements' plane uses stack 3 and is kept in m_pBoardSpecNode. It and its group are
    // disabled only when the plane is found.
    TXGraphObject* group = find(m_pBoardElementsRoot, "hiliplanegroup");
    m_pBoardSpecNode = find(m_pBoardElementsRoot, "hiliplane");
    if (m_pBoardSpecNode != nullptr) {
        dress(group, m_pBoardSpecNode, 3);
        m_pBoardSpecNode->setEnabled(false);
        BoardScene::enable(group, false);
    }
    a->release();
    b->release();
}

// Adds each square's row of building slots to the scene, each one hidden, empty and positioned.
void BoardManager::initBuildingNodes()
{
    // Only game type 3 builds the speed board's hotel levels.
    const bool rush = gameType() == 3;
    // The hotel occupies slot number limit; without a rules model, the limit is 4.
    const int limit = m_pGame != nullptr ? m_pGame->getHotelLevel() : 4;
    tarnex::TX3DFile* const* models = m_apBuildingModels;
    for (short s = 0; s < m_iSquareCount; ++s) {
        Building* row = m_apBuildingRows[s];
        // A row holds five buildings: four levels of the speed board's
        // hotel, or the classic houses up to the limit and the hotel.
        const int slots = row == nullptr ? 0 : rush ? 4 : std::min(limit + 1, kBuildingsPerRow);
        // With a limit of 4 in a row of five, slots 0 to 3 are houses and slot 4 is the hotel. A
        // limit of 2 gives three slots, with slot 2 as the hotel.
        for (int k = 0; k < slots; ++k) {
            Building& building = row[k];
            const bool hotel = rush || k == limit;
            // House static, build, destroy at 1; hotel at 4; speed levels from 7.
            const int first = rush ? 7 + 3 * k : hotel ? 4 : 1;
            building.setHotel(hotel);
            // Every building gets models[0] plus the three models starting at first; for example,
            // speed level k = 2 uses models 13, 14 and 15.
            building.addBuildingToScene(
                m_pLightGroupNode, models[0], models[first], models[first + 1], models[first + 2]);
            building.setSquare(s);
            building.setSlotIndex(uint8_t(k));
            building.setState(kBuildingEmpty);
            BoardScene::enable(building.getRoot(), false);
            setBuildingPosition(&building, s, k);
        }
    }
}
