// The staged board loader: one step per frame from startGame until the
// loading step reads kLoadingReady.
#include "audio/facade/QorvAudioCoreWrapper.h"
#include "board/BoardManager.h"
#include "board/scene/BasePrograms.h"
#include "board/scene/BoardSceneUtil.h"
#include "board/scene/Building.h"
#include "board/scene/BuildingStates.h"
#include "board/scene/JailBars.h"
#include "board/scene/SceneManager.h"
#include "boardart/VantrySVGRender.h"
#include "core/trace/TracePoint.h"
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txlight/TXLight.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txmesh/TXMeshVertexData.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscene/TXG3DUtil.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txtexture/TXTexture.h"
#include "rules/Game.h"
#include "rules/Player.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/content/ContentManager.h"

#include <cstdio>
#include <cstring>
#include <memory>

using BoardScene::hold;
using Qorv::VantryDavivov::ResourceData;
using Qorv::VantryDavivov::ResourceManager;
using tarnex::TXFileManager;
using tarnex::TXG2DUtil;
using tarnex::TXG3DUtil;
using tarnex::TXGraphObject;
using tarnex::TXTexture;

namespace {

// Catalogue category numbers passed to GetAssetDataSet for board-elements and environment sets.
constexpr int kCategoryBoardElements = 2;
constexpr int kCategoryEnvironments = 3;

// Null when there is no catalogue; otherwise whatever the catalogue returns for that category and
// name.
const ResourceData* assetSet(int category, const std::string& name)
{
    ResourceManager* catalogue = ResourceManager::Get();
    return catalogue != nullptr ? catalogue->GetAssetDataSet(category, name) : nullptr;
}

// A null set gives an empty string, so callers chain lookups without checks; loadTexture then
// turns an empty name into null.
std::string value(const ResourceData* set, const char* key)
{
    return set != nullptr ? set->GetData(key) : std::string();
}

void setTextureFolder(const std::string& folder)
{
    // At most 255 characters are copied and byte 255 is always set to the terminator, so a longer
    // folder name is cut short.
    std::strncpy(tarnex::TXMesh::m_szEnvTextureFolder, folder.c_str(), 255);
    tarnex::TXMesh::m_szEnvTextureFolder[255] = '\0';
}

// A null set or file manager changes nothing, even when clearFirst asks for a clear.
void addSearchLocation(const ResourceData* set, bool clearFirst)
{
    TXFileManager* files = TXFileManager::getInstance();
    if (set == nullptr || files == nullptr)
        return;
    if (clearFirst)
        files->clearCustomSearchLocations();
    files->addSearchLocation(TXFileManager::kLocationCustom, set->GetFolder().c_str());
}

// An empty name returns null without a load; only anisotropic loads get the renderer's largest
// anisotropy.
TXTexture* loadTexture(const std::string& name, bool anisotropic)
{
    if (name.empty())
        return nullptr;
    TXTexture* texture = TXG2DUtil::loadTexture(name.c_str(), TXG2DUtil::m_defaultTextureState);
    if (texture != nullptr && anisotropic && tarnex::TXRenderer::s_pInstance != nullptr)
        texture->setMaxAnisotropy(tarnex::TXRenderer::s_pInstance->getMaxAnisotropy());
    return texture;
}

bool programmable()
{
    return tarnex::TXRenderer::s_pInstance != nullptr
        && tarnex::TXRenderer::s_pInstance->hasProgrammableShaders();
}

} // namespace

// Restarts loading at step 0; updateLoading then runs one step per call, so a full load takes six
// calls.
void BoardManager::startGame()
{
    m_iLoadingStep = 0;
    m_bTokenChanging = false;
    m_bTokenChangePending = false;
}

// Steps 0 to 4 advance the counter after they run; step 5 writes kLoadingReady itself. Any value
// outside 0 to 5 returns without doing anything.
void BoardManager::updateLoading(float)
{
    switch (m_iLoadingStep) {
    case 0:
        loadingStep0();
        break;
    case 1: {
        // The rule-set hook wins; without it the game's rule set is used, or an empty name when
        // there is no game.
        std::string set = s_pfnSelectedRuleSet != nullptr ? s_pfnSelectedRuleSet()
                                                          : (m_pGame ? m_pGame->m_RuleSetName : "");
        loadBoard(set);
        break;
    }
    case 2:
        loadingStep2();
        break;
    case 3:
        loadingStep3();
        break;
    case 4:
        loadingStep4();
        break;
    case 5:
        loadingStep5();
        return; // step 5 sets the step to ready itself
    default:
        return;
    }
    ++m_iLoadingStep;
}

// Works out the board kind and square count, makes the dice areas, pauses audio until step 5, sets
// the default texture filters, points file lookups at the environment and elements folders, and
// computes the tile rectangles.
void BoardManager::loadingStep0()
{
    const int type = gameType();
    m_Dice.createRollableArea();
    m_Dice.createFortune();
    m_Dice.createTreasury();
    // Game types 3 and 4 play with a third die, the same types loadBoard loads ThirdDieModel for.
    m_Dice.setEnableThirdDie(type == 3 || type == 4);
    m_bRushBoard = type == 3;
    m_iSquareCount = m_bRushBoard ? kRushSquareCount : kClassicSquareCount;
    if (tarnex::TXRenderer::s_pInstance != nullptr)
        tarnex::TXRenderer::s_pInstance->commitState();
    // Every seated player learns the square count chosen just above.
    for (short seat = 0; m_pGame != nullptr && seat < m_pGame->getNumPlayers(); ++seat) {
        if (Player* player = m_pGame->getPlayer(seat))
            player->SetBoardSquareCount(unsigned(m_iSquareCount));
    }
    // Paired with ResumeSystem at the end of loadingStep5.
    Qorv::Audio::QorvAudioCoreWrapper::PauseSystem();
    TXG2DUtil::setDefaultMinFilterMode(TXTexture::kMinLinear);
    TXG2DUtil::setDefaultMagFilterMode(TXTexture::kMagLinear);
    TXG2DUtil::setDefaultMipmapFilterMode(TXTexture::kMipLinear);
    const std::string setName = s_pfnSelectedRuleSet != nullptr
        ? s_pfnSelectedRuleSet()
        : (m_pGame ? m_pGame->m_RuleSetName : "");
    const ResourceData* environment
        = assetSet(kCategoryEnvironments, m_pGame ? m_pGame->m_EnvironmentName : "");
    const ResourceData* elements = assetSet(kCategoryBoardElements, setName);
    // With both sets found, the environment clears the old custom locations and the elements
    // folder is added after it; with no environment set, the elements folder does the clearing.
    // With no elements set, the locations stay as they were.
    if (elements != nullptr) {
        addSearchLocation(environment, true);
        addSearchLocation(elements, environment == nullptr);
    }
    // loadBoard reads these rectangles later, for example to centre the jail bars.
    for (short s = 0; s < m_iSquareCount; ++s)
        computeTileRect(s, m_aTileRects[s], m_aBandRects[s]);
}

void BoardManager::loadBoard(const std::string& setName)
{
    // Anything from an earlier load is freed first, so loading twice leaks nothing.
    unloadBoard();
    m_MissingNodes.clear();
    m_BoardElementsSetName = setName;
    const ResourceData* set = assetSet(kCategoryBoardElements, setName);
    if (set == nullptr)
        QORV_TRACE_ERROR("Board", "no board-elements set \"%s\"", setName.c_str());
    // Slot 0 stays empty; slots 1 and 2 line up with the dimmed and lit levels that
    // highlightPropGroup passes to setPropertyHighlight.
    hold<TXTexture>(m_apHighlightTextures[0], nullptr);
    hold(m_apHighlightTextures[1], loadTexture("propertyhili_dark", false));
    hold(m_apHighlightTextures[2], loadTexture("propertyhili", false));
    const char* ownerKeys[4]
        = {"PropOwner1Texture", "PropOwner2Texture", "PropOwner3Texture", "PropOwner4Texture"};
    for (int i = 0; i < 4; ++i)
        hold(m_apOwnerTextures[i], loadTexture(value(set, ownerKeys[i]), true));
    hold(m_pCompleteGroupTexture, loadTexture(value(set, "PropOwnerVantryTexture"), true));

    // The LocaleTextureDir value is used as the printf format, filled with the locale string, or
    // "en" when there is no content manager; the result is cut to 511 characters here and to 255
    // by setTextureFolder.
    char folder[512];
    const ContentManager* content = ContentManager::getInstance();
    std::snprintf(folder, sizeof folder, value(set, "LocaleTextureDir").c_str(),
        content != nullptr ? content->getLocaleString() : "en");
    setTextureFolder(folder);

    // The root is made even when the set is missing, so unloadBoard always has a tree to free.
    m_pBoardElementsRoot = new TXGraphObject(nullptr, 0);
    m_pBoardElementsRoot->setName("boardelements");
    if (tarnex::TX3DFile* model = TXG3DUtil::loadModel(value(set, "ElementsModel").c_str()))
        TXG3DUtil::buildFromScene(m_pBoardElementsRoot, model);
    else
        noteMissing("ElementsModel");
    const char* boardName = gameType() == 3 ? "board_rush" : "board";
    m_pBoardNode = BoardScene::find(m_pBoardElementsRoot, boardName);
    if (m_pBoardNode == nullptr)
        noteMissing(boardName);
    // Both boards come in one model: the one not played would cover the other.
    BoardScene::enable(
        BoardScene::find(m_pBoardElementsRoot, gameType() == 3 ? "board" : "board_rush"), false);

    VantrySVGRender::init(set != nullptr ? set->GetFolder() : std::string());
    // Set again from the game type, because writeBoardArtValues and makeBoardTexture below loop
    // over it.
    m_iSquareCount = gameType() == 3 ? kRushSquareCount : kClassicSquareCount;
    writeBoardArtValues();
    makeBoardTexture();

    // Switches from the locale folder to the shared texture folder for the non-local model.
    setTextureFolder(value(set, "TextureDir"));
    // Built apart from the root so that stamphead is searched only in this model, then hung under
    // the root.
    auto* common = new TXGraphObject(nullptr, 0);
    if (tarnex::TX3DFile* model = TXG3DUtil::loadModel(value(set, "ElementsNotLocalModel").c_str()))
        TXG3DUtil::buildFromScene(common, model);
    else
        noteMissing("ElementsNotLocalModel");
    // Searched before common is added, so the light group can come only from the localized
    // elements model.
    m_pLightGroupNode = BoardScene::find(m_pBoardElementsRoot, "lightgroup");
    m_pStampNode = BoardScene::find(common, "stamphead");
    m_pBoardElementsRoot->addChild(common);
    if (m_pLightGroupNode == nullptr)
        noteMissing("lightgroup");
    if (m_pStampNode == nullptr)
        noteMissing("stamphead");

    m_sShownCard = -1;
    // The model's own bars stay hidden; the JailBars object below builds the bars that are shown.
    BoardScene::enable(BoardScene::find(m_pBoardElementsRoot, "jailbars"), false);

    // The jail bars and the dice hang below the board-elements root on a
    // programmable renderer, else below the light group.
    TXGraphObject* diceParent
        = programmable() || m_pLightGroupNode == nullptr ? m_pBoardElementsRoot : m_pLightGroupNode;
    // The bars' material reflects the environment, whose cube maps the
    // scene's reset would otherwise load only after the bars are made.
    loadCubeMaps(m_pGame ? m_pGame->m_EnvironmentName : "");
    // The bars stand at the middle of the jail tile, at a fixed height of 0.317.
    const tarnex::TXRectF& jail = m_aTileRects[GetJailSquareIndex()];
    tarnex::TXVector3 jailCentre {jail.x + jail.width / 2, 0.317f, jail.y + jail.height / 2};
    m_pJailBars = new JailBars;
    // A failed init deletes the bars at once; either way a missing bars node is noted below.
    if (!m_pJailBars->init(this, diceParent, set, jailCentre)) {
        delete m_pJailBars;
        m_pJailBars = nullptr;
    }
    if (m_pJailBars == nullptr || m_pJailBars->getBarsNode() == nullptr)
        noteMissing("JailModel");
    if (tarnex::TX3DFile* dice = TXG3DUtil::loadModel(value(set, "DiceModel").c_str()))
        TXG3DUtil::buildFromScene(diceParent, dice);
    else
        noteMissing("DiceModel");
    if (gameType() == 3 || gameType() == 4) {
        if (tarnex::TX3DFile* third = TXG3DUtil::loadModel(value(set, "ThirdDieModel").c_str()))
            TXG3DUtil::buildFromScene(diceParent, third, "die04");
        else
            noteMissing("ThirdDieModel");
    }
    // Set again before the building models below are loaded.
    setTextureFolder(value(set, "TextureDir"));

    // Classic boards fill slots 0 to 6 in this order; the rush board fills slot 0 and slots 7 to
    // 18, slot 7 + (level-1)*3 + kind, so level 2 Build lands in 7 + 3 + 1 = 11. The slots the
    // chosen board skips stay null, since unloadBoard emptied them.
    const char* const classic[] = {"HouseSlotModel", "HouseStaticModel", "HouseBuildModel",
        "HouseDestroyModel", "HotelStaticModel", "HotelBuildModel", "HotelDestroyModel"};
    if (gameType() == 3) {
        hold(m_apBuildingModels[0], TXG3DUtil::loadModel(value(set, "HouseSlotModel").c_str()));
        for (int level = 1; level <= 4; ++level) {
            const char* kinds[3] = {"Static", "Build", "Destroy"};
            for (int k = 0; k < 3; ++k) {
                char key[40];
                std::snprintf(key, sizeof key, "RushHotel%d%sModel", level, kinds[k]);
                hold(m_apBuildingModels[7 + (level - 1) * 3 + k],
                    TXG3DUtil::loadModel(value(set, key).c_str()));
            }
        }
    } else {
        for (int i = 0; i < 7; ++i)
            hold(m_apBuildingModels[i], TXG3DUtil::loadModel(value(set, classic[i]).c_str()));
    }

    // Shadow slots 0 to 4 follow this key order.
    const char* shadowKeys[5] = {"CardShadowTexture", "DieShadowTexture", "BoardShadowTexture",
        "PropShadowTexture", "MoneyShadowTexture"};
    for (int i = 0; i < 5; ++i)
        hold(m_apShadowTextures[i], loadTexture(value(set, shadowKeys[i]), false));

    // Board cameras are always made; the animated ones only when the elements set was found.
    makeBoardCameras(m_pBoardElementsRoot, isTableTopMode(), gameType() == 3);
    if (set != nullptr)
        makeAnimatedCameras(isTableTopMode());
}

// Writes the rules model's numbers as text keys for the board art. The lambda reads key by
// reference, so each snprintf must come just before its put. Rent key 0 is level 0 without the
// flag, key 1 is level 0 with it, and level l is written to key l+1; with 3 rent levels, levels 1
// and 2 go to keys 2 and 3.
void BoardManager::writeBoardArtValues()
{
    if (m_pGame == nullptr)
        return;
    Game& g = *m_pGame;
    char key[64];
    const auto put = [&key](int v) {
        char text[16];
        std::snprintf(text, sizeof text, "%i", v);
        VantrySVGRender::setText(key, text);
    };
    const int levels = g.getRentCount();
    for (short s = 0; s < m_iSquareCount; ++s) {
        std::snprintf(key, sizeof key, "rent.%i.%i", s, 0);
        put(g.getPropertyRentData(s, 0, false));
        std::snprintf(key, sizeof key, "rush.rent.%i.%i", s, 0);
        put(g.getRushRentData(s, 0, false));
        std::snprintf(key, sizeof key, "rent.%i.%i", s, 1);
        put(g.getPropertyRentData(s, 0, true));
        std::snprintf(key, sizeof key, "rush.rent.%i.%i", s, 1);
        put(g.getRushRentData(s, 0, true));
        std::snprintf(key, sizeof key, "cs.%i.0", s);
        put(g.getPropertyRentData(s, 0, true));
        // Fewer than two rent levels skips the higher rents.
        for (short l = 1; levels >= 2 && l < levels; ++l) {
            std::snprintf(key, sizeof key, "rent.%i.%i", s, l + 1);
            put(g.getPropertyRentData(s, l, false));
            std::snprintf(key, sizeof key, "rush.rent.%i.%i", s, l + 1);
            put(g.getRushRentData(s, l, true));
        }
        std::snprintf(key, sizeof key, "cost.%i", s);
        put(g.getPropertyCost(s));
        std::snprintf(key, sizeof key, "mortgage.%i", s);
        put(g.getPropertyMortgageValue(s));
        std::snprintf(key, sizeof key, "unmortgage.%i", s);
        put(g.getPropertyUnMortgageCost(s));
        // All four keys get the same house cost.
        for (const char* format : {"house.%i", "housescost.%i", "hotel.%i", "hotelscost.%i"}) {
            std::snprintf(key, sizeof key, format, s);
            put(g.getPropertyHouseCost(s));
        }
        // One key per rush-hotel level, 1 to 4.
        for (short n = 1; n <= 4; ++n) {
            std::snprintf(key, sizeof key, "rush.hotel.%i.%i", s, n);
            put(g.getSpecificPropertyRushHotelCost(s, n, true, false));
        }
        for (const char* format : {"bbmh.%i", "rush.bbmh.%i"}) {
            std::snprintf(key, sizeof key, format, s);
            put(g.getSpecificPropertyRushHotelCost(s, 1, true, false));
        }
        for (const char* format : {"resort.%i", "rush.resort.%i"}) {
            std::snprintf(key, sizeof key, format, s);
            put(g.getSpecificPropertyRushHotelCost(s, 4, true, false));
        }
    }
}

void BoardManager::makeBoardTexture()
{
    // The texture is square and follows the native screen height: 720 gives 720*1493/720 = 1493,
    // and 1080 gives 1612440/720 = 2239 after integer division.
    const int size = tarnex::TXDeviceInfo::s_nativeScreenHeight * 1493 / 720;
    TXTexture* texture = VantrySVGRender::generateTexture("board", size, size);
    hold(m_pBoardTexture, texture);
    if (texture != nullptr)
        texture->release(); // generateTexture's reference; the member holds one
    if (texture == nullptr || m_pBoardNode == nullptr)
        return;
    tarnex::TXMaterial* material = m_pBoardNode->getOwnMaterial();
    // Added to pass 0 only when the board node's material has a pass; the downward dirty flag
    // makes the children take up the new material.
    if (material != nullptr && material->getPassCount() > 0) {
        material->getPass(0)->addProperty(new tarnex::TXTextureProperty(texture, 0));
        m_pBoardNode->setDirtyFlags(TXGraphObject::kDirtyMaterials, TXGraphObject::kDownward);
    }
}

// Null when the environment set is unknown, in which case the texture folder and cube maps are
// left as they were.
tarnex::TX3DFile* BoardManager::loadLevelByID(const std::string& environmentName)
{
    const ResourceData* set = assetSet(kCategoryEnvironments, environmentName);
    if (set == nullptr)
        return nullptr;
    setTextureFolder(value(set, "TextureDir"));
    tarnex::TX3DFile* model = TXG3DUtil::loadModel(value(set, "Model").c_str());
    loadCubeMaps(environmentName);
    return model;
}

// An unknown environment makes both loads null, which empties all four cube-map slots.
void BoardManager::loadCubeMaps(const std::string& environmentName)
{
    const ResourceData* set = assetSet(kCategoryEnvironments, environmentName);
    TXTexture* diffuse = loadTexture(value(set, "DiffuseCubemap"), false);
    TXTexture* specular = loadTexture(value(set, "SpecularCubemap"), false);
    // Loading a file twice through the cache gives the same texture: the
    // second handles share the first ones.
    hold(m_apCubeMaps[0], diffuse);
    hold(m_apCubeMaps[1], diffuse);
    hold(m_apCubeMaps[2], specular);
    hold(m_apCubeMaps[3], specular);
}

// Picks the starting camera, builds the building rows and removes the tokens, then resets the
// scene graph and loads the environment model into it, with light maps.
void BoardManager::loadingStep2()
{
    int first = 0;
    if (IsHalfBoard() && m_eCameraZoomType == kZoomHalfBoard)
        first = 3; // with the screens docked centrally
    tarnex::TXCameraController* camera = m_apBoardCameras[first];
    // A table-top camera with fixed orientation gets its roll zeroed and its orientation reset,
    // with its transform marked dirty downward.
    if (camera != nullptr && isTableTopMode() && camera->getCamera() != nullptr) {
        tarnex::TXCamera* c = camera->getCamera();
        if (c->getCameraFlags() & tarnex::TXCamera::kFixedOrientation) {
            c->setRoll(0.0f);
            c->setOrientationMatrix(tarnex::TXMatrix44::identity());
            c->setDirtyFlags(TXGraphObject::kDirtyTransform, TXGraphObject::kDownward);
        }
    }
    // The 0.5 transition moves the view to the chosen camera.
    if (m_pScene != nullptr && camera != nullptr)
        m_pScene->setPrimaryCamera(
            camera, false, 0.5f, tarnex::TXCameraTransition::transitionAngle, nullptr);
    createBuildingRows();
    deleteTokens();
    // The elements tree is taken out before the scene graph's reset and added back in
    // loadingStep4.
    if (m_pBoardElementsRoot != nullptr)
        m_pBoardElementsRoot->detachFromParent();
    if (m_pSceneGraph != nullptr)
        m_pSceneGraph->reset();
    if (m_pJailBars != nullptr)
        m_pJailBars->setState(JailBars::kDestroy);
    setStampState(kStampIdle);
    const ResourceData* environment
        = assetSet(kCategoryEnvironments, m_pGame ? m_pGame->m_EnvironmentName : "");
    addSearchLocation(environment, true);
    tarnex::TX3DFile* level = loadLevelByID(m_pGame ? m_pGame->m_EnvironmentName : "");
    if (level != nullptr && m_pSceneGraph != nullptr && m_pSceneGraph->getRoot() != nullptr)
        TXG3DUtil::buildFromScene(m_pSceneGraph->getRoot(), level);
    else if (level == nullptr)
        noteMissing("Model");
    applyLightMaps();
    addSearchLocation(assetSet(kCategoryBoardElements, m_BoardElementsSetName), true);
}

// Direct children of lightmapgroup that are named meshes with a second UV set get a light map from
// texture unit 1 and, when available, the light-map program. A mesh named floor, for example,
// loads textures/floorlightingmap.
void BoardManager::applyLightMaps()
{
    TXGraphObject* group = m_pSceneGraph != nullptr
        ? BoardScene::find(m_pSceneGraph->getRoot(), "lightmapgroup")
        : nullptr;
    if (group == nullptr)
        return;
    for (TXGraphObject* child = group->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() != TXGraphObject::kMesh || child->getName() == nullptr)
            continue;
        auto* mesh = static_cast<tarnex::TXMesh*>(child);
        if (mesh->getMeshData() == nullptr
            || (mesh->getMeshData()->getLayout() & tarnex::TXMeshVertexData::kUV1) == 0)
            continue;
        char name[256];
        std::snprintf(name, sizeof name, "textures/%s%s", child->getName(), "lightingmap");
        TXTexture* texture = loadTexture(name, false);
        if (texture == nullptr)
            continue;
        tarnex::TXMaterial* material = BoardScene::makeMaterial(
            tarnex::TXMaterial::kApplyToAll, {{new tarnex::TXTextureProperty(texture, 1)}});
        if (tarnex::TXShaderProgram* program = BasePrograms::get(BasePrograms::kLightmap))
            material->getPass(0)->addProperty(
                new tarnex::TXCustomProgramProperty(program, nullptr));
        BoardScene::attach(child, material);
        // The local reference from makeMaterial is released once the material is attached.
        material->release();
    }
}

// Walks every descendant of node, not just direct children, giving each mesh this material.
void BoardManager::environmentHacks(TXGraphObject* node)
{
    if (node == nullptr)
        return;
    for (TXGraphObject* child = node->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == TXGraphObject::kMesh) {
            // Both faces drawn; fragments with alpha below 0.25 discarded.
            tarnex::TXMaterial* material = BoardScene::makeMaterial(tarnex::TXMaterial::kApplyToAll,
                {{new tarnex::TXAlphaTestProperty(tarnex::TXRendererDefs::kGreaterEqual, 0.25f),
                    new tarnex::TXPolygonCullingProperty(tarnex::TXRendererDefs::kCullNone)}});
            BoardScene::attach(child, material);
            material->release();
        }
        // Recurses into every child, mesh or not.
        environmentHacks(child);
    }
}

// Runs after step 2 has loaded the environment, so the walk below reaches the level's meshes.
void BoardManager::loadingStep3()
{
    initBuildingNodes();
    environmentHacks(m_pSceneGraph != nullptr ? m_pSceneGraph->getRoot() : nullptr);
    setupSpecularGeometry();
}

void BoardManager::loadingStep4()
{
    TXGraphObject* root = m_pSceneGraph != nullptr ? m_pSceneGraph->getRoot() : nullptr;
    // Puts back the elements tree taken out in step 2.
    if (root != nullptr && m_pBoardElementsRoot != nullptr)
        root->addChild(m_pBoardElementsRoot);
    cacheModelReferences();
    TXGraphObject* tokens = BoardScene::find(root, "lightgrouptokens");
    // Tokens go under lightgrouptokens when the level has one, else under the scene root, else
    // under the elements root.
    if (tokens == nullptr)
        tokens = root != nullptr ? root : m_pBoardElementsRoot;
    if (ContentManager* content = ContentManager::getInstance())
        content->initParticleEffectList();
    makeTokens(tokens);
    // Added without clearing, so the elements folder joins the environment location set in step 2.
    addSearchLocation(assetSet(kCategoryBoardElements, m_BoardElementsSetName), false);
}

// Lights the token group, resets the group and property views, sets up buildings, cards, money and
// owner markers for a new game, then marks the board active and resumes audio.
void BoardManager::loadingStep5()
{
    TXGraphObject* root = m_pSceneGraph != nullptr ? m_pSceneGraph->getRoot() : nullptr;
    TXGraphObject* tokens = BoardScene::find(root, "lightgrouptokens");
    if (tokens == nullptr)
        tokens = root;
    // Lights are set up only when a light manager exists.
    if (tokens != nullptr && tarnex::TXLightManager::getInstance() != nullptr) {
        tarnex::TXLightManager::getInstance()->setupLightStack(tokens, 1);
        BoardScene::lightingOn(tokens);
        tarnex::TXLightManager::getInstance()->applyLights(tokens, true, 1);
    }
    hidePlayers(2);
    // Cleared here so the per-square checkPropVantry calls below rebuild the mask from the current
    // owners.
    m_uCompleteGroupMask = 0;
    m_iGroupViewState = m_iPropertyViewState = m_iPropertyViewFlags = 0;
    m_sGroupViewGroup = m_sGroupViewSquare = m_sPropertyViewSquare = -1;
    clearBuildingsFromScene();
    for (short s = 0; s < m_iSquareCount; ++s)
        buildDemoBuildings(s);
    dealCards();
    setupMoneyStacksForNewGame();
    m_sStampSquare = -1;
    if (m_pSceneGraph != nullptr)
        m_pSceneGraph->update(0.0f);
    for (short s = 0; s < m_iSquareCount; ++s) {
        // The next frame's step takes built slots on from here; their
        // models stay shown meanwhile.
        for (int k = 0; m_apBuildingRows[s] != nullptr && k < kBuildingsPerRow; ++k)
            m_apBuildingRows[s][k].setState(kBuildingEmpty);
        // Owner, highlight and mortgage nodes all start hidden; setPropertyOwners then shows what
        // the current owners need.
        BoardScene::enable(m_apOwnerMarkerNodes[s], false);
        BoardScene::enable(m_apHighlightNodes[s], false);
        BoardScene::enable(m_apMortgageNodes[s], false);
        checkPropVantry(s);
    }
    setPropertyOwners();
    if (m_pScene != nullptr && tarnex::TXRenderer::s_pInstance != nullptr) {
        // Runs only when both the scene manager and the renderer exist.
        m_pScene->dummyRender(tokens, nullptr);
        for (const char* die : {"die01", "die02", "die03"})
            m_pScene->dummyRender(BoardScene::find(root, die), nullptr);
    }
    m_bBoardActive = true;
    if (m_pScene != nullptr)
        m_pScene->setVisible(true);
    tarnex::TXDeviceInfo::setUseLandscapeFrustum(false);
    Qorv::Audio::QorvAudioCoreWrapper::ResumeSystem();
    // From here on updateLoading does nothing until startGame sets step 0 again.
    m_iLoadingStep = kLoadingReady;
}
