// Walking a token square by square along its lane to the seat's square in
// the rules model: hop by hop at the token's walking speed, turning at the
// corners, paying the salary (or, on the speed board, offering the level
// choice) when it passes the start square, and resting a second at the end.
// A move the board cannot show (no board, or no token for the seat) ends at
// once with the same payments, so nobody waits for it. The requests of the
// game flow are recorded (Platform::Os::CallRecord).
#include "board/BoardManager.h"
#include "board/ITokenHost.h"
#include "board/scene/Token.h"
#include "board/scene/TokenFollowCamera.h"
#include "board/scene/TokenLanes.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"
#include "rules/GameCallbacks.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"

#include <algorithm>

using Platform::Os::CallRecord;
using tarnex::TXVector3;

namespace {

constexpr float kFinishSeconds = 1.0f;
constexpr float kWalkTutorialSeconds = 1.25f;
constexpr int kWalkTutorial = 24;
constexpr int kWalkTutorialTurns = 2;

const tarnex::TXVector4& headingQuaternion(TokenHeading heading)
{
    switch (heading) {
    case TokenHeading::kNorth:
        return BoardManager::m_vFaceN;
    case TokenHeading::kEast:
        return BoardManager::m_vFaceE;
    case TokenHeading::kSouth:
        return BoardManager::m_vFaceS;
    default:
        return BoardManager::m_vFaceW;
    }
}

tarnex::TXMatrix44 rotationOf(const tarnex::TXVector4& q)
{
    tarnex::TXMatrix44 m;
    m.setRotateQuat(q);
    return m;
}

} // namespace

bool BoardManager::canAnimateMove(short seat) const
{
    return m_bBoardActive && getToken(seat) != nullptr;
}

void BoardManager::moveToken(short seat)
{
    CallRecord::Add("BoardManager::moveToken", {seat});
    Player* player = m_pGame != nullptr ? m_pGame->getPlayer(seat) : nullptr;
    if (m_bTokenMoving || player == nullptr)
        return;
    if (!canAnimateMove(seat)) {
        finishMoveAtOnce(seat);
        return;
    }
    m_bTokenMoving = true;
    m_bTokenStopRequested = m_bSalaryPaid = m_bMoveFinished = m_bPassedGo = false;
    m_sMovingSeat = seat;
    m_sMoveDestination = player->getSquare();
    if (m_bMovePending) {
        // On from the start square, where the token waited for its level change.
        m_sMoveNext = 1;
        m_sMovePrevious = 0;
        if (Player* current = m_pGame->getCurrentPlayer())
            current->setPreviousSquare(0);
    } else {
        m_sMovePrevious = player->getPreviousSquare();
        m_sMoveNext = short((m_sMovePrevious + 1) % m_iSquareCount);
    }
    m_fHopClock = m_fFinishTimer = m_fMoveTime = 0.0f;
    m_vHopStart = getToken(seat)->getPosition();
    FollowToken();
}

// The same payments as the walk, without the walk.
void BoardManager::finishMoveAtOnce(short seat)
{
    const Player* player = m_pGame->getPlayer(seat);
    if (isSpeedBoardGame() && !m_bMovePending && passesStart(*player)) {
        TokenUpdateOnPassGoSkipAnim();
        return;
    }
    if (!isSpeedBoardGame() && passesStart(*player))
        passStartSquare(seat);
    m_bMovePending = false;
    placeToken(seat, player->getSquare());
}

bool BoardManager::passesStart(const Player& player)
{
    return player.getSquare() <= player.getPreviousSquare() || player.getSquare() == 0;
}

void BoardManager::queueTokenStop()
{
    CallRecord::Add("BoardManager::queueTokenStop");
    m_bTokenStopRequested = true;
}

bool BoardManager::isTokenMoving() const
{
    return m_bTokenMoving;
}

void BoardManager::updateTokenPosition(float dt)
{
    // The walk waits while a level change is asked for or runs.
    if (!m_bTokenMoving || isChangingToken())
        return;
    Token* token = getToken(m_sMovingSeat);
    if (token == nullptr) {
        m_bTokenMoving = false;
        return;
    }
    if (m_bTokenStopRequested && token->getAnimation() == Token::kAnimWalk) {
        const bool goAhead
            = m_sMoveDestination < m_sMoveNext || m_sMoveDestination == 0 || m_sMoveNext == 0;
        if (goAhead && !m_bSalaryPaid && !isSpeedBoardGame())
            passStartSquare(m_sMovingSeat);
        finishMove(*token);
        return;
    }
    if (m_bMoveFinished) {
        m_fFinishTimer -= dt;
        if (m_fFinishTimer <= 0.0f)
            m_bTokenMoving = false;
        return;
    }
    if (isFollowCameraAnimating())
        return;
    walkHops(*token, dt);
}

bool BoardManager::isFollowCameraAnimating() const
{
    const tarnex::TXCameraController* camera = isTableTopMode()
        ? static_cast<const tarnex::TXCameraController*>(m_pTokenFollowCameraTT)
        : m_pTokenFollowCamera;
    return camera != nullptr && camera->isAnimating();
}

TXVector3 BoardManager::hopTarget(const Token& token) const
{
    TXVector3 target {0, token.getPosition().y, 0};
    getLaneCoords(m_sMovingSeat, m_sMoveNext, target.x, target.z);
    return target;
}

void BoardManager::walkHops(Token& token, float dt)
{
    TXVector3 target = hopTarget(token);
    float duration = (target - m_vHopStart).length() / token.getWalkSpeed();
    if (m_sMoveNext == m_sMoveDestination && m_fHopClock >= duration) {
        finishMove(token); // it arrived while the camera still moved
        return;
    }
    token.setState(Token::kStateMoving);
    m_fMoveTime += dt;
    const int animation = token.getAnimation();
    if (animation != Token::kAnimWalk && animation != Token::kAnimStop)
        return;
    float progress = 0.0f;
    if (token.isAnimMovementDriven(progress))
        m_fHopClock = duration * progress;
    else
        m_fHopClock += dt;
    if (m_fMoveTime > kWalkTutorialSeconds)
        showWalkTutorial();
    for (int hops = 0; hops <= m_iSquareCount && hop(token, target, duration); ++hops) {
        target = hopTarget(token);
        duration = (target - m_vHopStart).length() / token.getWalkSpeed();
    }
}

// One hop's frame; true when the clock reaches into the next hop.
bool BoardManager::hop(Token& token, const TXVector3& target, float duration)
{
    const bool arrived = m_fHopClock >= duration;
    const float f = duration > 0.0f ? std::min(m_fHopClock / duration, 1.0f) : 1.0f;
    if (m_fHopClock <= 2.0f * duration)
        token.setPosition(m_vHopStart + (target - m_vHopStart) * f);
    turnAtCorner(token, arrived ? 1.0f : f);
    if (!arrived)
        return false;
    const Player* player = m_pGame->getPlayer(m_sMovingSeat);
    if (m_sMoveNext == 0 && player->getPreviousSquare() != 0 && !m_bSalaryPaid && !m_bPassedGo)
        passStartSquare(m_sMovingSeat);
    if (m_sMoveNext == m_sMoveDestination) {
        token.setState(Token::kStateIdle);
        if (!isFollowCameraAnimating())
            finishMove(token);
        return false;
    }
    m_fHopClock -= duration;
    m_vHopStart = target;
    m_sMovePrevious = m_sMoveNext;
    m_sMoveNext = short((m_sMoveNext + 1) % m_iSquareCount);
    if (!isChangingToken())
        return true;
    token.setState(Token::kStateIdle); // the level choice holds the walk at the start square
    return false;
}

void BoardManager::turnAtCorner(Token& token, float f)
{
    TokenHeading from, to;
    if (!CornerTurn(m_sMoveNext, m_bRushBoard, from, to))
        return;
    tarnex::TXVector4 q;
    q.quaternionSlerp(headingQuaternion(from), headingQuaternion(to), f);
    token.setRotation(rotationOf(q));
}

void BoardManager::finishMove(Token& token)
{
    m_bTokenStopRequested = false;
    m_bMoveFinished = true;
    m_fFinishTimer = kFinishSeconds;
    placeToken(m_sMovingSeat, m_sMoveDestination);
    token.setState(Token::kStateIdle);
}

void BoardManager::showWalkTutorial()
{
    if (m_pTokenHost == nullptr || m_pGame == nullptr
        || m_pTokenHost->isTutorialShown(kWalkTutorial)
        || m_pTokenHost->getTutorialTurnCount() < kWalkTutorialTurns
        || m_pGame->getCurrentPlayerID() == m_pTokenHost->getTutorialTrackedSeat())
        return;
    m_pTokenHost->showDockedTutorial(kWalkTutorial);
}

// The seat passes the start square: the classic board pays the salary; the
// speed board holds the walk there and offers the seat its level choice.
void BoardManager::passStartSquare(short seat)
{
    if (isSpeedBoardGame()) {
        m_bPassedGo = true;
        m_bTokenChangePending = true;
        offerStartSquareChoice();
        return;
    }
    int salary = m_pGame->getSalary();
    const Player* current = m_pGame->getCurrentPlayer();
    if (current != nullptr && current->getSquare() == 0 && m_pGame->isDoubleSalaryOnStart())
        salary *= 2;
    m_pGame->changeMoney(kBank, seat, salary, kMoneySalary);
    m_bSalaryPaid = true;
    if (m_pfnPassGo != nullptr)
        m_pfnPassGo(m_pPassGoUser);
}

// A remote seat's choice comes from its device while the board goes on
// animating; a seat of this device is asked.
void BoardManager::offerStartSquareChoice()
{
    Player* current = m_pGame->getCurrentPlayer();
    if (current != nullptr && current->isRemote()) {
        if (m_pTokenHost != nullptr) {
            m_pTokenHost->setContinueWhileAnimating(true);
            m_pTokenHost->setControllerState(ITokenHost::kStateSeatDecides);
        }
        return;
    }
    // Saved with the game, so that a game resumed before the choice asks again.
    m_pGame->m_bSavedFlagB = true;
    if (m_pTokenHost != nullptr) {
        m_pTokenHost->setStartSquareChoiceShown(true);
        m_pTokenHost->postUIEvent(ITokenHost::kUiStartSquareChoice);
    }
}

void BoardManager::skipAnimCheckPassGo(short seat)
{
    CallRecord::Add("BoardManager::skipAnimCheckPassGo", {seat});
    const Player* player = m_pGame != nullptr ? m_pGame->getPlayer(seat) : nullptr;
    if (player != nullptr && !isSpeedBoardGame() && passesStart(*player))
        passStartSquare(seat);
}

int BoardManager::rushSkipAnimCheckPassGo(short seat)
{
    CallRecord::Add("BoardManager::rushSkipAnimCheckPassGo", {seat});
    const Player* player = m_pGame != nullptr ? m_pGame->getPlayer(seat) : nullptr;
    // Also without a running move: a game without animations offers the
    // level choice too. Once the walk passed the start square it has.
    if (player == nullptr || !isSpeedBoardGame() || m_bPassedGo || !passesStart(*player))
        return 0;
    m_bMovePending = true;
    return 1;
}

void BoardManager::TokenUpdateOnPassGoSkipAnim()
{
    CallRecord::Add("BoardManager::TokenUpdateOnPassGoSkipAnim");
    Player* current = m_pGame != nullptr ? m_pGame->getCurrentPlayer() : nullptr;
    if (current == nullptr)
        return;
    m_bPassedGo = m_bMovePending = m_bTokenChangePending = true;
    // The token now waits at the start square; the move on follows the level change.
    m_bTokenMoving = m_bTokenStopRequested = false;
    m_sMovingSeat = m_pGame->getCurrentPlayerID();
    m_uPendingSquare = uint16_t(current->getSquare());
    current->setPreviousSquare(0);
    placeToken(m_pGame->getCurrentPlayerID(), 0);
    lookAtCurrentPlayer(0.0f);
    m_sMoveNext = 1;
    m_sMovePrevious = 0;
    offerStartSquareChoice();
}

void BoardManager::teleportTokenOnBoard(short seat, short square)
{
    CallRecord::Add("BoardManager::teleportToken", {seat, square});
    placeToken(seat, square);
}

void BoardManager::placeToken(short seat, short square)
{
    Token* token = getToken(seat);
    if (token == nullptr || square < 0 || square >= m_iSquareCount)
        return;
    TXVector3 p = token->getPosition();
    getLaneCoords(seat, square, p.x, p.z);
    token->setPosition(p);
    token->setRotation(
        rotationOf(headingQuaternion(SideHeading(BoardSideOfSquare(square, m_bRushBoard)))));
    token->updateTokenNodeImmediately();
}
