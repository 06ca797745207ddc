// The title-deed and jail cards: dealt onto the owners' piles beside the
// board or into the bank, one card at a time moved in front of the camera and
// back.
#include "board/BoardManager.h"
#include "board/IBoardSquaresHost.h"
#include "board/scene/BoardSceneUtil.h"
#include "core/trace/TracePoint.h"
#include "engine/txcamera/TXCamera.h"
#include "rules/Game.h"

#include <algorithm>
#include <cmath>

using tarnex::TXGraphObject;
using tarnex::TXVector3;
using tarnex::TXVector4;

namespace {

constexpr short kBankPile = -1;
constexpr short kInFrontOfCamera = -2;
// A shown card lies this far ahead of the camera, a little above its axis.
constexpr float kShownDistance = 16.0f * 1.12f;
constexpr float kShownLift = 0.14f;

} // namespace

void BoardManager::dealCards()
{
    if (m_bCardsMoving) {
        m_bDealAgain = true;
        return;
    }
    // After the squares come the two jail cards, whose owners the rules model
    // reports for squares -1 and -2.
    for (short card = 0; card < m_iSquareCount + 2; ++card) {
        const short asked = card < m_iSquareCount ? card : short(m_iSquareCount - 1 - card);
        const short owner = m_pGame != nullptr ? m_pGame->getPropertyOwner(asked) : kBankPile;
        moveCard(card, owner < 0 ? kBankPile : owner, false, 0.5f, 0.0f);
    }
}

void BoardManager::moveCard(short card, short owner, bool animate, float duration, float offset)
{
    if ((m_pSquaresHost != nullptr && m_pSquaresHost->isBoardCallOverridden()) || m_bCardsMoving)
        return;
    if (card < 0 || card >= m_iSquareCount + 2) {
        QORV_TRACE_ERROR("Board", "no card %d to move", card);
        return;
    }
    TXGraphObject* node = m_apCardNodes[card];
    if (node == nullptr || (owner == kInFrontOfCamera && m_sShownCard != -1))
        return;
    TXVector3 position;
    TXVector4 rotation;
    if (!getCardLocation(card, owner, position, rotation, offset))
        return;
    m_sShownCard = owner == kInFrontOfCamera ? card : -1;
    if (!isTableTopMode())
        BoardScene::enable(node, true);
    if (!animate || !(duration > 0.0f)) {
        node->setLocalPosition(position);
        node->setLocalRotation(rotation);
        return;
    }
    m_CardMove.card = card;
    m_CardMove.elapsed = 0.0f;
    m_CardMove.duration = duration;
    m_CardMove.start = node->getLocalPosition();
    node->getLocalRotation(m_CardMove.startRotation);
    m_CardMove.end = position;
    m_CardMove.endRotation = rotation;
    m_bCardsMoving = true;
}

bool BoardManager::getCardLocation(
    short card, short owner, TXVector3& position, TXVector4& rotation, float offset) const
{
    position = m_vCardLocationBank;
    rotation = m_vFaceS;
    // Square cards of the speed board lie where their classic squares' do;
    // the jail cards take the last two places whatever the board.
    int place = -1;
    if (card >= 0 && card < m_iSquareCount)
        place = m_bRushBoard ? GetDavivovTileEquivalent(card) : card;
    else if (card >= m_iSquareCount && card < m_iSquareCount + 2)
        place = kClassicSquareCount + (card - m_iSquareCount);
    if (place < 0 || place >= kCardNodeCount)
        return false;
    const TXVector3& p = m_avCardLocations[place];
    switch (owner) {
    case 0:
        position = {-std::trunc(p.z), p.y, p.x};
        rotation = m_vFaceW;
        return true;
    case 1:
        position = {std::trunc(p.z), p.y, -p.x};
        rotation = m_vFaceE;
        return true;
    case 2:
        position = {-p.x, p.y, -p.z};
        rotation = m_vFaceN;
        return true;
    case 3:
        position = p;
        return true;
    case kInFrontOfCamera:
        break;
    default:
        return true; // the bank
    }
    const tarnex::TXCamera* camera = sceneCamera();
    if (camera == nullptr)
        return false;
    const TXVector3 forward = camera->getWorldDirection().normalized();
    const TXVector3 up = camera->getWorldUp().normalized();
    position = camera->getWorldPosition() + forward * kShownDistance + up * kShownLift
        + forward.cross(up) * offset;
    // The card's face (its +y) towards the camera, its top (-z) up the screen.
    tarnex::TXMatrix44::fromFrame(-up, -forward).toQuaternion(rotation);
    return true;
}

void BoardManager::updateCard(float dt)
{
    if (!m_bCardsMoving)
        return;
    CardMove& move = m_CardMove;
    move.elapsed = std::clamp(move.elapsed + dt, 0.0f, move.duration);
    const bool arrived = move.elapsed >= move.duration;
    TXGraphObject* node
        = move.card >= 0 && move.card < kCardNodeCount ? m_apCardNodes[move.card] : nullptr;
    if (node != nullptr && arrived) {
        node->setLocalPosition(move.end);
        node->setLocalRotation(move.endRotation);
        if (move.end == m_vCardLocationBank)
            BoardScene::enable(node, false);
    } else if (node != nullptr) {
        const float f = move.elapsed / move.duration;
        TXVector4 rotation;
        rotation.quaternionSlerp(move.startRotation, move.endRotation, f);
        node->setLocalPosition(move.start + (move.end - move.start) * f);
        node->setLocalRotation(rotation);
    }
    if (!arrived)
        return;
    m_bCardsMoving = false;
    if (m_bDealAgain) {
        m_bDealAgain = false;
        dealCards();
    }
}
