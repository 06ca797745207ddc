// Wiring, unloading and shutdown of the board's scene, and the queries that
// depend on the screen and the rules model.
#include "board/BoardManager.h"
#include "board/scene/BoardSceneUtil.h"
#include "board/scene/CinematicCamera.h"
#include "board/scene/JailBars.h"
#include "board/scene/ManageCamera.h"
#include "board/scene/SceneManager.h"
#include "board/scene/Token.h"
#include "board/scene/TokenFollowCamera.h"
#include "boardart/VantrySVGRender.h"
#include "core/trace/TracePoint.h"
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txlight/TXLight.h"
#include "engine/txmath/TXSpline.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txtexture/TXTexture.h"
#include "rules/Game.h"
#include "rules/Player.h"

using BoardScene::hold;
using tarnex::TXGraphObject;

// Hook for the screen's size class; while it is null, screenSizeClass answers 4, which IsHalfBoard
// counts as a half board but IsHalfBoardByDefault and init do not.
int (*BoardManager::s_pfnScreenSizeClass)() = nullptr;
std::string (*BoardManager::s_pfnSelectedRuleSet)() = nullptr;

namespace {

// Every size query in this file goes through here, so the hook is read afresh on each call, and a
// hook installed later changes IsHalfBoard and ShowHalfBoard but not the zoom type that the first
// init already chose.
int screenSizeClass()
{
    return BoardManager::s_pfnScreenSizeClass != nullptr ? BoardManager::s_pfnScreenSizeClass() : 4;
}

} // namespace

// Member-pointer table installed as m_pSceneCalls by the first init and cleared again by
// shutdownScene.
const BoardManager::SceneCalls BoardManager::s_SceneCalls = {
    &BoardManager::teleportTokenOnBoard,
    &BoardManager::upgradeTokenOnBoard,
    &BoardManager::downgradeTokenOnBoard,
    &BoardManager::setMortgagedPropertyOnBoard,
    &BoardManager::propChangedOwnersOnBoard,
    &BoardManager::setPropertyOwnersOnBoard,
};

namespace {

// Nulling after delete lets shutdown, unloadBoard and deleteBoardCameras run again over the same
// members, since deleting a null pointer does nothing.
template <typename T> void deleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

} // namespace

// The first call, or the first after shutdownScene, creates the cameras, the ease spline, the zoom
// type and the shutdown hook; later calls only rewire the controller, game and scene and pass them
// on to the cameras. The last parameter is ignored.
void BoardManager::init(EventHandler* controller, Game* game, SceneManager* scene, void*)
{
    m_pController = controller;
    m_pGame = game;
    m_pScene = scene;
    m_pSceneGraph = scene != nullptr ? scene->getSceneGraph() : nullptr;
    // m_pfnShutdown doubles as the made-once flag: shutdownScene nulls it, so the next init builds
    // everything again.
    if (m_pfnShutdown == nullptr) {
        // The board's own cameras live from here to shutdown.
        m_pTokenFollowCamera = new TokenFollowCamera;
        m_pTokenFollowCameraTT = new TokenFollowCameraTT;
        m_pDiceCamera = new LookAtCamera;
        m_pCinematicCamera = new CinematicCamera;
        m_pEaseSpline = makeEaseSpline();
        // Made only when none exists yet; shutdown destroys it, even when another caller made it.
        if (tarnex::TXLightManager::getInstance() == nullptr)
            tarnex::TXLightManager::createInstance(4);
        const int size = screenSizeClass();
        // With a size class of 2 the board starts at half-board zoom; with the default 4 it starts
        // at full-board zoom.
        m_eCameraZoomType = size >= 1 && size <= 3 ? kZoomHalfBoard : kZoomFullBoard;
        m_pfnShutdown = &BoardManager::shutdownScene;
        m_pSceneCalls = &s_SceneCalls;
        m_Dice.init(false);
    }
    // These calls dereference the cameras, so they rely on the branch above having run at least
    // once since the last shutdown.
    m_pTokenFollowCamera->setBoard(this, game);
    m_pTokenFollowCameraTT->setBoard(this, game);
    m_pCinematicCamera->setBoard(controller, game, this);
    if (m_pSceneGraph != nullptr && m_pSceneGraph->getRoot() != nullptr) {
        // The board's scene is unlit unless a group below turns lighting on.
        TXGraphObject* root = m_pSceneGraph->getRoot();
        root->setLightingEnabled(false, 1);
        // Marks the lighting dirty from the root downward so every child picks up the change.
        root->setDirtyFlags(TXGraphObject::kDirtyLighting, TXGraphObject::kDownward);
    }
}

void BoardManager::setPassGoCallback(void (*callback)(void*), void* user)
{
    m_pfnPassGo = callback;
    m_pPassGoUser = user;
}

// Order matters: shutdown frees the scene and cameras first, then the materials go; clearing
// m_pfnShutdown and m_pSceneCalls lets a later init set the board up again.
void BoardManager::shutdownScene(BoardManager* board)
{
    board->shutdown();
    board->releaseLoadedMaterials();
    board->m_pfnShutdown = nullptr;
    board->m_pSceneCalls = nullptr;
}

// Each slot is passed to hold with nullptr, which lets go of what the member held and leaves it
// null, so a second call is harmless.
void BoardManager::releaseLoadedMaterials()
{
    for (auto*& m : m_apOwnerMaterials)
        hold<tarnex::TXMaterial>(m, nullptr);
    hold<tarnex::TXMaterial>(m_pCompleteGroupMaterial, nullptr);
    hold<tarnex::TXMaterial>(m_pCompleteGroupOverlayMaterial, nullptr);
    for (auto*& m : m_apHighlightMaterials)
        hold<tarnex::TXMaterial>(m, nullptr);
    hold<tarnex::TXMaterial>(m_pAddPreviewMaterial, nullptr);
    hold<tarnex::TXMaterial>(m_pRemovePreviewMaterial, nullptr);
    hold<tarnex::TXMaterial>(m_pCommonBuildingMaterial, nullptr);
    for (auto*& t : m_apCubeMaps)
        hold<tarnex::TXTexture>(t, nullptr);
}

// Modifier materials are stripped while their nodes still exist, before unloadBoard destroys the
// tree. The token-follow camera is deleted only after unloadBoard, because deleteBoardCameras
// switches the scene onto it. The light manager goes last.
void BoardManager::shutdown()
{
    releaseModifierMaterials();
    unloadBoard();
    deleteTokens();
    hold<tarnex::TXTexture>(m_pMortgageTexture, nullptr);
    deleteAndClear(m_pTokenFollowCamera);
    deleteAndClear(m_pTokenFollowCameraTT);
    deleteAndClear(m_pCinematicCamera);
    deleteAndClear(m_pDiceCamera);
    deleteAndClear(m_pEaseSpline);
    VantrySVGRender::clearImageHash();
    tarnex::TXLightManager::destroyInstance();
}

// Strips modifier materials from the spec, stamp and per-square nodes, then forgets the per-square
// node pointers; probability nodes are only forgotten. Afterwards setPropertyHighlight finds null
// nodes and does nothing.
void BoardManager::releaseModifierMaterials()
{
    const auto clear = [](TXGraphObject* node) {
        if (node != nullptr)
            node->clearModifierMaterials();
    };
    clear(m_pBoardSpecNode);
    clear(m_pStampNode);
    for (int s = 0; s < kClassicSquareCount; ++s) {
        clear(m_apOwnerMarkerNodes[s]);
        clear(m_apHighlightNodes[s]);
        clear(m_apMortgageNodes[s]);
        m_apOwnerMarkerNodes[s] = m_apHighlightNodes[s] = m_apProbabilityNodes[s] = nullptr;
        m_apMortgageNodes[s] = nullptr;
    }
}

// Before deleting, the scene is moved off any camera that is about to be deleted, and the scene
// manager is told about the camera now in use.
void BoardManager::deleteBoardCameras()
{
    // The scene must not keep a camera that goes now.
    if (m_pSceneGraph != nullptr && m_pTokenFollowCamera != nullptr) {
        tarnex::TXCameraController* current = m_pSceneGraph->getCameraController();
        bool going = current == m_pIntroCamera || current == m_pResumeCamera
            || current == m_pGoToJailCamera || current == m_pManageCameraVert
            || current == m_pManageCameraHoriz;
        // going stays true once any board camera matches the current controller.
        for (auto* c : m_apBoardCameras)
            going = going || current == c;
        // Switches at once, with no transition time, so no frame is drawn through a deleted
        // camera.
        if (going && current != nullptr)
            m_pSceneGraph->setCamera(m_pTokenFollowCamera, false, 0.0f, nullptr, nullptr);
    }
    // Runs even when no switch happened, so the scene manager keeps in step with the scene graph's
    // current controller.
    if (m_pScene != nullptr && m_pSceneGraph != nullptr)
        m_pScene->setPrimaryCamera(
            m_pSceneGraph->getCameraController(), false, 0.0f, nullptr, nullptr);
    for (auto*& c : m_apBoardCameras)
        deleteAndClear(c);
    deleteAndClear(m_pIntroCamera);
    deleteAndClear(m_pResumeCamera);
    deleteAndClear(m_pGoToJailCamera);
    deleteAndClear(m_pManageCameraVert);
    deleteAndClear(m_pManageCameraHoriz);
    // Not deleted here, only forgotten.
    m_pPropertyViewCamera = nullptr;
}

// Players drop their token pointers first, so no player is left pointing at a deleted token. Seats
// are always 0 to 3, whatever the number of players.
void BoardManager::deleteTokens()
{
    for (short seat = 0; m_pGame != nullptr && seat < 4; ++seat) {
        if (Player* player = m_pGame->getPlayer(seat))
            player->setToken(nullptr);
    }
    // Last made first.
    for (int seat = 3; seat >= 0; --seat) {
        delete m_apLevel2Tokens[seat];
        delete m_apBaseTokens[seat];
        m_apLevel2Tokens[seat] = m_apBaseTokens[seat] = m_apCurrentTokens[seat] = nullptr;
    }
    // Clears every token-move flag, so no move carries over to tokens made later.
    m_bTokenMoving = m_bTokenStopRequested = m_bMoveFinished = false;
    m_bMovePending = m_bPassedGo = false;
}

// Frees everything loadBoard and the later loading steps built, then clears the set name. A second
// call right after the first returns at the guard below.
void BoardManager::unloadBoard()
{
    // A load under an empty set name still built a root to free.
    if (m_BoardElementsSetName.empty() && m_pBoardElementsRoot == nullptr)
        return;
    // Taken out of the scene first, so nothing in the scene refers to the tree while its parts are
    // freed.
    if (m_pBoardElementsRoot != nullptr)
        m_pBoardElementsRoot->detachFromParent();
    destroyBuildingNodes();
    m_Dice.releaseDiceNodes();
    // The board, light-group, stamp and spec nodes are parts of the
    // board-elements tree and go with it below.
    m_pBoardNode = m_pLightGroupNode = m_pStampNode = m_pBoardSpecNode = nullptr;
    m_pDiceTextureProperty = m_pThirdDieTextureProperty = nullptr;
    for (auto*& t : m_apHighlightTextures)
        hold<tarnex::TXTexture>(t, nullptr);
    deleteTokens();
    hold<tarnex::TXTexture>(m_pCompleteGroupTexture, nullptr);
    for (auto*& t : m_apCardTextures)
        hold<tarnex::TXTexture>(t, nullptr);
    for (auto*& t : m_apShadowTextures)
        hold<tarnex::TXTexture>(t, nullptr);
    for (auto*& t : m_apOwnerTextures)
        hold<tarnex::TXTexture>(t, nullptr);
    hold<tarnex::TXTexture>(m_pBoardTexture, nullptr);
    for (auto*& f : m_apBuildingModels)
        hold<tarnex::TX3DFile>(f, nullptr);
    // The next load makes its materials and cube maps again; holding them
    // here would keep their textures in the cache.
    releaseLoadedMaterials();
    // -1 means no card is shown.
    m_sShownCard = -1;
    deleteBoardCameras();
    for (int i = 0; i < kCardNodeCount; ++i)
        m_apCardNodes[i] = nullptr;
    for (int s = 0; s < kClassicSquareCount; ++s) {
        m_apOwnerMarkerNodes[s] = m_apHighlightNodes[s] = m_apProbabilityNodes[s] = nullptr;
        m_apMortgageNodes[s] = nullptr;
    }
    // The bars' nodes go with the board-elements tree, their clips here.
    deleteAndClear(m_pJailBars);
    // Frees the whole tree, including the board, stamp, spec, card and per-square nodes whose
    // pointers were nulled above.
    if (m_pBoardElementsRoot != nullptr)
        m_pBoardElementsRoot->destroy();
    m_pBoardElementsRoot = nullptr;
    // The renderer's texture bindings would keep the last textures used.
    if (tarnex::TXRenderer::s_pInstance != nullptr)
        tarnex::TXRenderer::s_pInstance->unbindAllTextures();
    // Runs last, after every texture, model and material above has been let go.
    if (tarnex::TXResourceManager* cache = tarnex::TXResourceManager::getInstance())
        cache->resCacheClean(0xFFFFFFFFu);
    // Stays false until loading step 5 sets it; the empty name lets the guard at the top skip the
    // next unload.
    m_bBoardActive = false;
    m_BoardElementsSetName.clear();
}

// The old texture always goes first, so a null name leaves no mortgage texture at all. A loaded
// one gets the renderer's largest anisotropy.
void BoardManager::loadPropMortTex(const char* textureName)
{
    hold<tarnex::TXTexture>(m_pMortgageTexture, nullptr);
    if (textureName == nullptr)
        return;
    tarnex::TXTexture* texture
        = tarnex::TXG2DUtil::loadTexture(textureName, tarnex::TXG2DUtil::m_defaultTextureState);
    hold(m_pMortgageTexture, texture);
    if (texture != nullptr && tarnex::TXRenderer::s_pInstance != nullptr)
        texture->setMaxAnisotropy(tarnex::TXRenderer::s_pInstance->getMaxAnisotropy());
}

// Size classes 1 to 3 give half board by default, the same range init uses for the zoom type;
// IsHalfBoard accepts 1 to 5. With class 4 or 5, for example, half board is possible but the
// default is full.
bool BoardManager::IsHalfBoardByDefault()
{
    const int size = screenSizeClass();
    return size >= 1 && size <= 3;
}

bool BoardManager::IsHalfBoard()
{
    const int size = screenSizeClass();
    return size >= 1 && size <= 5;
}

// True only when the screen allows half board and the current zoom is set to it.
bool BoardManager::ShowHalfBoard() const
{
    return IsHalfBoard() && m_eCameraZoomType == kZoomHalfBoard;
}

void BoardManager::setBoardSpecVisible(bool visible)
{
    BoardScene::enable(m_pBoardSpecNode, visible);
}

// A drop with no stamp square (m_sStampSquare -1) returns at once, leaving state and timer as they
// were. A square past the classic range has no marker, so the stamp is shown wherever it last
// stood.
void BoardManager::setStampState(StampState state)
{
    if (state == kStampDropping && m_sStampSquare < 0)
        return;
    if (m_pStampNode != nullptr && state == kStampDropping) {
        TXGraphObject* marker
            = m_sStampSquare < kClassicSquareCount ? m_apMortgageNodes[m_sStampSquare] : nullptr;
        if (marker != nullptr) {
            tarnex::TXVector3 p = marker->getWorldPosition();
            // The stamp is placed at a fixed height of 10 above the marker's world position,
            // turned to match the marker.
            p.y = 10.0f;
            m_pStampNode->setLocalPosition(p);
            m_pStampNode->setLocalRotation(marker);
        }
        m_pStampNode->setEnabled(true);
    } else if (m_pStampNode != nullptr && state == kStampIdle) {
        m_pStampNode->setEnabled(false);
        // Going idle hides the stamp and puts its scale back to 1.2 on every axis.
        m_pStampNode->setLocalScale(1.2f, 1.2f, 1.2f);
    }
    // Every accepted change restarts the timer; states other than dropping and idle set only the
    // timer and the state.
    m_fStampTimer = 0.0f;
    m_eStampState = state;
}

tarnex::TXCameraController* BoardManager::getBoardCamera(int slot) const
{
    // Any slot outside 0 to kBoardCameraCount-1 gives null.
    return slot >= 0 && slot < kBoardCameraCount ? m_apBoardCameras[slot] : nullptr;
}

Token* BoardManager::getToken(short seat) const
{
    // Seats outside 0 to 3 give null.
    return seat >= 0 && seat < 4 ? m_apCurrentTokens[seat] : nullptr;
}

short BoardManager::getPlayerFromToken(const Token* token) const
{
    // Returns -1 for a null token or for one that no seat holds.
    for (short seat = 0; token != nullptr && seat < 4; ++seat) {
        if (m_apCurrentTokens[seat] == token)
            return seat;
    }
    return -1;
}

int BoardManager::gameType() const
{
    // With no game, the type comes from the rush flag: 3 for rush, else 0. loadingStep0 sets that
    // flag from this value, so without a game the flag keeps what it was.
    return m_pGame != nullptr ? m_pGame->getGameType() : (m_bRushBoard ? 3 : 0);
}

bool BoardManager::isTableTopMode() const
{
    return m_pGame != nullptr && m_pGame->m_bTableTopMode;
}

// Each missing name is logged and added to a space-separated list; loadBoard clears the list
// before each load.
void BoardManager::noteMissing(const char* name)
{
    QORV_TRACE_ERROR("Board", "the board's models lack \"%s\"", name);
    if (!m_MissingNodes.empty())
        m_MissingNodes += ' ';
    m_MissingNodes += name;
}
