// The board's frame step and what it tells the game flow: whether anything on
// the board still moves, the end of the building animations, the mortgage
// stamp, the speed die's switch; the end of a game and the main menu's board.
#include "board/BoardManager.h"
#include "board/IBoardPlayHost.h"
#include "board/scene/BoardSceneUtil.h"
#include "board/scene/Building.h"
#include "board/scene/BuildingStates.h"
#include "board/scene/CinematicCamera.h"
#include "board/scene/JailBars.h"
#include "board/scene/ManageCamera.h"
#include "board/scene/SceneEffects.h"
#include "board/scene/SceneManager.h"
#include "board/scene/Token.h"
#include "board/scene/TokenFollowCamera.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txutility/TXUtil.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"
#include "rules/Player.h"

#include <algorithm>

using tarnex::TXGraphObject;
using tarnex::TXUtil;

namespace {

constexpr int kStateNewGame = 12;
constexpr int kStateTrade = 26;
constexpr int kStateFairTrade = 57;
constexpr int kStateStealTrade = 58;
constexpr int kStateForcedTradeRefused = 59;

constexpr int kTokenLose = 3;
constexpr int kLoseAnimation = 5;

constexpr unsigned kStampEffect = 0xff5900d3u;
constexpr float kStampHigh = 10.0f;
constexpr float kStampLow = 0.35f;
constexpr float kStampDropTime = 0.33f;
constexpr float kStampLandTime = 0.83f;
constexpr float kStampLiftTime = 0.66f;
constexpr float kTableHeight = 0.317f;

bool inStates(int state, std::initializer_list<int> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// A controller drives the scene and is still in a transition or playing.
bool moving(const tarnex::TXCameraController* camera)
{
    return camera != nullptr && camera->isAnimating();
}

} // namespace

void BoardManager::update(float dt)
{
    if (!m_bBoardActive)
        return;
    if (gameType() == 3 && isLevelChangeInProgress())
        updateTokenChange(dt);
    else if (isTokenMoving())
        updateTokenPosition(dt);
    if (areCardsMoving())
        updateCard(dt);
    updateDice(dt);
    updateTokens(dt);
    if (m_pJailBars != nullptr)
        m_pJailBars->update(dt);
    const bool buildingsWereAnimating = m_bBuildingsAnimating;
    updateBuildings(dt);
    updateMortgageMarkers();
    if (buildingsWereAnimating && !m_bBuildingsAnimating && m_pPlayHost != nullptr)
        m_pPlayHost->postUIEvent(kBuildingsSettledEvent);
    processStamp(dt);
    processPropertyView(dt);
    processVantryView(dt);
    updateSpeedDie();
}

void BoardManager::updateTokens(float dt)
{
    if (m_pGame == nullptr)
        return;
    const short current = m_pGame->getCurrentPlayerID();
    for (short seat = 0; seat < m_pGame->getNumPlayers() && seat < 4; ++seat) {
        Token* token = m_apCurrentTokens[seat];
        if (token == nullptr)
            continue;
        if (m_iGameStateCopy != kStateNewGame)
            token->setHighlighted(seat == current);
        token->update(dt);
    }
}

// Every slot of every square steps; the flag tells whether any of them was
// building, destroying or waiting for its turn when its step began.
void BoardManager::updateBuildings(float dt)
{
    m_bBuildingsAnimating = false;
    if (m_pGame == nullptr)
        return;
    BuildingRules rules;
    rules.rushBoard = m_bRushBoard;
    rules.houseLimit = m_pGame->getHotelLevel();
    const int slots = std::min(BuildingSlotCount(rules), kBuildingsPerRow);
    for (int s = 0; s < m_iSquareCount && slots > 0; ++s) {
        Building* row = m_apBuildingRows[s];
        for (int k = 0; row != nullptr && k < slots; ++k) {
            const uint8_t state = row[k].getState();
            if (state >= kBuildingBuilding && state <= kBuildingWaitDestroy)
                m_bBuildingsAnimating = true;
            processBuilding(row[k], dt);
        }
    }
}

void BoardManager::updateMortgageMarkers()
{
    for (short s = 0; m_pGame != nullptr && s < m_iSquareCount; ++s) {
        if (s != m_sStampSquare)
            BoardScene::enable(m_apMortgageNodes[s], m_pGame->isPropertyMortgaged(s));
    }
}

// The speed die is thrown by a seat that may throw it, is not in jail and
// plays a game with the speed die.
void BoardManager::updateSpeedDie()
{
    Player* p = m_pGame != nullptr ? m_pGame->getCurrentPlayer() : nullptr;
    const int type = gameType();
    m_Dice.setRushDieEnabled(
        p != nullptr && p->enableRushDie() && p->getJailTurns() <= -1 && (type == 3 || type == 4));
}

// The stamp drops onto a square the rules model now reports as mortgaged,
// shows its marker, and lifts; an unmortgaged square just loses its marker.
void BoardManager::processStamp(float dt)
{
    m_fStampTimer += dt;
    const short square = m_sStampSquare;
    const auto placeStamp = [this](float height) {
        if (m_pStampNode == nullptr)
            return;
        tarnex::TXVector3 p = m_pStampNode->getLocalPosition();
        p.y = height;
        m_pStampNode->setLocalPosition(p);
    };
    switch (m_eStampState) {
    case kStampIdle:
        if (square < 0 || square >= m_iSquareCount
            || (m_pPlayHost != nullptr && m_pPlayHost->isStampDialogShown()))
            return;
        if (m_pGame != nullptr && m_pGame->isPropertyMortgaged(square)) {
            setStampState(kStampDropping);
        } else {
            BoardScene::enable(m_apMortgageNodes[square], false);
            m_sStampSquare = -1;
        }
        return;
    case kStampDropping:
        if (square < 0) {
            // The square was taken back while the stamp fell: it goes idle
            // rather than falling for ever.
            setStampState(kStampIdle);
            return;
        }
        placeStamp(
            TXUtil::interpolateF(kStampHigh, kStampLow, std::min(m_fStampTimer, kStampDropTime),
                kStampDropTime, tarnex::kInterpolationEaseOut));
        if (m_fStampTimer >= kStampLandTime) {
            BoardScene::enable(m_apMortgageNodes[square], true);
            const tarnex::TXRectF& tile = m_aTileRects[square];
            SceneEffects::startAt(
                kStampEffect, {tile.x + tile.width / 2, kTableHeight, tile.y + tile.height / 2});
            m_sStampSquare = -1;
            setStampState(kStampLifting);
        }
        return;
    case kStampLifting:
        placeStamp(TXUtil::interpolateF(kStampLow, kStampHigh,
            std::min(m_fStampTimer, kStampLiftTime), kStampLiftTime, tarnex::kInterpolationLinear));
        if (m_fStampTimer >= kStampLiftTime)
            setStampState(kStampIdle);
        return;
    }
}

bool BoardManager::isAnimating() const
{
    if (m_bBoardActive && m_pGame != nullptr) {
        for (short seat = 0; seat < m_pGame->getNumPlayers() && seat < 4; ++seat) {
            const Token* t = m_apCurrentTokens[seat];
            if (t != nullptr && t->getState() == kTokenLose && t->getAnimation() == kLoseAnimation
                && !t->isAnimationCompleted())
                return true;
        }
    }
    if (m_eStampState != kStampIdle || isLevelChangeInProgress() || isTokenMoving()
        || areCardsMoving() || m_bDiceRolling)
        return true;
    // Only the scene's camera is updated: another camera's transition would
    // never end, so only the controller that drives the scene counts.
    const tarnex::TXCameraController* scene = sceneCamera();
    if (moving(scene))
        return true;
    if (scene != nullptr && scene == m_pCinematicCamera && m_pCinematicCamera->isRunning())
        return true;
    for (const ManageCamera* manage : {m_pManageCameraVert, m_pManageCameraHoriz}) {
        if (manage != nullptr && manage == scene && manage->isPlaying())
            return true;
    }
    if (m_pJailBars != nullptr && m_pJailBars->getState() == JailBars::kBuild)
        return true;
    // The views step only in the controller's states that show them; outside
    // those a view caught half-way waits without holding the game up.
    return viewsRunInState()
        && (m_iGroupViewState != 0 || (m_iPropertyViewState != 0 && m_iPropertyViewState != 4));
}

bool BoardManager::isPropertyCamAnimating() const
{
    const ManageCamera* manage = static_cast<const ManageCamera*>(m_pPropertyViewCamera);
    if (manage == nullptr || (manage != m_pManageCameraVert && manage != m_pManageCameraHoriz))
        return false;
    return manage->isAnimating() || manage->isUpdating();
}

void BoardManager::endGame()
{
    if (!m_bBoardActive)
        return;
    m_bTokenChanging = m_bTokenChangePending = false;
    if (m_pJailBars != nullptr)
        m_pJailBars->setState(JailBars::kDestroy);
    setStampState(kStampIdle);
    m_fPropertyViewTimer = m_fGroupViewTimer = 0.0f;
    m_iPropertyViewState = m_iGroupViewState = 0;
    m_sPropertyViewSquare = m_sGroupViewGroup = m_sGroupViewSquare = -1;
    m_bDiceRolling = false;
    m_uDiceState = 0;
    m_bBoardActive = false;
    tarnex::TXCameraController* const cameras[]
        = {m_pTokenFollowCamera, m_pTokenFollowCameraTT, m_apBoardCameras[0], m_apBoardCameras[1],
            m_apBoardCameras[3], m_apBoardCameras[2], m_apBoardCameras[5], m_apBoardCameras[4],
            m_apBoardCameras[6], m_pCinematicCamera, m_pDiceCamera, m_pIntroCamera, m_pResumeCamera,
            m_pGoToJailCamera, m_pManageCameraVert, m_pManageCameraHoriz};
    for (tarnex::TXCameraController* camera : cameras) {
        if (camera != nullptr)
            camera->stop();
    }
    if (m_pSceneGraph != nullptr && m_pSceneGraph->getRoot() != nullptr) {
        TXGraphObject* root = m_pSceneGraph->getRoot();
        root->setLightingEnabled(false, 1);
        root->setDirtyFlags(TXGraphObject::kDirtyLighting, TXGraphObject::kDownward);
    }
    if (m_pPlayHost != nullptr
        && inStates(m_iGameStateCopy,
            {kStateTrade, kStateFairTrade, kStateStealTrade, kStateForcedTradeRefused}))
        m_pPlayHost->prepareTradeForQuit();
}

void BoardManager::setupMainMenu()
{
    Platform::Os::CallRecord::Add("BoardManager::setupMainMenu");
    TXGraphObject* root = m_pSceneGraph != nullptr ? m_pSceneGraph->getRoot() : nullptr;
    if (TXGraphObject* tokens = BoardScene::find(root, "lightgrouptokens")) {
        while (TXGraphObject* child = tokens->getFirstChild()) {
            tokens->removeChild(child);
            child->destroy();
        }
    }
    if (m_pBoardElementsRoot != nullptr)
        m_pBoardElementsRoot->detachFromParent();
    if (m_pSceneGraph != nullptr)
        m_pSceneGraph->reset();
    destroyBuildingNodes();
    deleteTokens();
}
