// Owner markers in the seats' colours, the complete-group dressing, owner
// markers held back until their purchase is revealed, the purchase effect and
// the queueing of the mortgage stamp.
#include "board/BoardManager.h"
#include "board/IBoardSquaresHost.h"
#include "board/scene/BoardSceneUtil.h"
#include "board/scene/SceneEffects.h"
#include "core/trace/TracePoint.h"
#include "rules/Game.h"
#include "rules/Player.h"

#include <vector>

using tarnex::TXGraphObject;

namespace {

// Particle effect id that spawnMarkerParticle passes to startEffect for a purchase.
constexpr unsigned kPurchaseEffect = 0xc1666733u;
// tileCentre returns points on the board plane y = 0, so spawnMarkerParticle lifts the effect's
// start to this height.
constexpr float kEffectHeight = 0.317f;
// Colour groups 1 to 8, then the stations (9) and the utilities (10).
constexpr int kFirstGroup = 1;
// The loop in setPropertyOwnersOnBoard and the range check in setPropertyOwner both use 1 to 10,
// so a group id outside this span never gets the complete-group dressing.
constexpr int kLastGroup = 10;
// State values for setMortgagedPropertyOnBoard. The queued stamp is dropped when the mortgage node
// already shows the state asked for.
constexpr int kMortgaged = 2;
constexpr int kUnmortgaged = 3;

// Only 0 to 3 may index m_apOwnerMaterials and m_aTokenHiliColors. Any other owner value hides the
// marker or leaves the effect untinted.
bool isSeat(short owner)
{
    return owner >= 0 && owner < 4;
}

} // namespace

// One bit per square in m_uDeferredOwners. A square outside 0 to kClassicSquareCount - 1 counts as
// not deferred, and the check keeps the shift count from going negative. For example, after square
// 12 is deferred, (mask >> 12) & 1 is 1.
bool BoardManager::isOwnerMarkerDeferred(int square) const
{
    return square >= 0 && square < kClassicSquareCount && ((m_uDeferredOwners >> square) & 1) != 0;
}

// Clearing first stops a marker that changed owner, or left a complete group, from keeping the old
// owner's material or the overlay. The owner material goes on before the two complete-group
// materials. owner must be a seat, 0 to 3.
void BoardManager::dressOwnerMarker(TXGraphObject* marker, short owner, bool complete)
{
    marker->clearModifierMaterials();
    BoardScene::attach(marker, m_apOwnerMaterials[owner]);
    if (complete) {
        BoardScene::attach(marker, m_pCompleteGroupOverlayMaterial);
        BoardScene::attach(marker, m_pCompleteGroupMaterial);
    }
    BoardScene::enable(marker, true);
}

void BoardManager::setPropertyOwnersOnBoard()
{
    if (m_pGame == nullptr)
        return;
    // A deferred marker keeps its look until asyncSetProperty reveals it.
    for (short s = 0; s < m_iSquareCount; ++s) {
        TXGraphObject* marker = m_apOwnerMarkerNodes[s];
        if (marker == nullptr)
            continue;
        // An owner that is not a seat hides the marker. The continue also skips the mortgage node
        // for that square.
        const short owner = m_pGame->getPropertyOwner(s);
        if (!isSeat(owner)) {
            BoardScene::enable(marker, false);
            continue;
        }
        if (!isOwnerMarkerDeferred(s))
            dressOwnerMarker(marker, owner, false);
        // The square holding a queued stamp keeps its mortgage node as it is, so that the stamp
        // can be the one that changes it.
        if (s != m_sStampSquare)
            BoardScene::enable(m_apMortgageNodes[s], m_pGame->isPropertyMortgaged(s));
    }
    for (int group = kFirstGroup; group <= kLastGroup; ++group) {
        const std::vector<short>& members = m_pGame->getGroupMembers(short(group));
        if (members.empty())
            continue;
        // The group's owner is read from its first member, and doesPlayerOwnGroup then confirms
        // that the seat holds the whole group. The first loop has already dressed every member
        // plain, so a group that is no longer complete goes back to plain markers.
        const short owner = m_pGame->getPropertyOwner(members.front());
        if (!isSeat(owner) || !m_pGame->doesPlayerOwnGroup(owner, short(group)))
            continue;
        for (short s : members) {
            // Group lists can name squares at or past m_iSquareCount, and those squares are
            // skipped.
            if (s < m_iSquareCount && m_apOwnerMarkerNodes[s] != nullptr
                && !isOwnerMarkerDeferred(s))
                dressOwnerMarker(m_apOwnerMarkerNodes[s], owner, true);
        }
    }
}

// Unlike the board-wide pass, this method ignores the deferred bit, which lets asyncSetProperty
// show the new owner's marker, with its complete-group dressing if it earns it.
void BoardManager::setPropertyOwner(short square)
{
    if (m_pGame == nullptr || square < 0 || square >= m_iSquareCount)
        return;
    TXGraphObject* marker = m_apOwnerMarkerNodes[square];
    if (marker == nullptr)
        return;
    const short owner = m_pGame->getPropertyOwner(square);
    if (!isSeat(owner)) {
        BoardScene::enable(marker, false);
        return;
    }
    const int group = m_pGame->getPropertyGroupID(square);
    const bool complete = group >= kFirstGroup && group <= kLastGroup
        && m_pGame->doesPlayerOwnGroup(owner, short(group));
    dressOwnerMarker(marker, owner, complete);
}

void BoardManager::propChangedOwnersOnBoard(short square)
{
    if (m_pGame == nullptr || square < 0 || square >= m_iSquareCount)
        return;
    // Only a change to a seat sets the bit. A sale back to a non-seat is not held back, and the
    // next setPropertyOwnersOnBoard hides the marker.
    if (isSeat(m_pGame->getPropertyOwner(square)))
        m_uDeferredOwners |= uint64_t(1) << square;
}

// The bit is still set while setPropertyOwnersOnBoard runs, so its group pass leaves alone the
// dressing that setPropertyOwner has just applied. The bit is cleared only at the end.
void BoardManager::asyncSetProperty(short square)
{
    dealCards();
    spawnMarkerParticle(square);
    setPropertyOwner(square);
    setPropertyOwnersOnBoard();
    if (square >= 0 && square < kClassicSquareCount)
        m_uDeferredOwners &= ~(uint64_t(1) << square);
}

void BoardManager::spawnMarkerParticle(short square)
{
    if (square < 0 || square >= m_iSquareCount) {
        QORV_TRACE_ERROR("Board", "no square %d for the purchase effect", square);
        return;
    }
    tarnex::TXVector3 position = tileCentre(square);
    position.y = kEffectHeight;
    tarnex::TXParticleSystem* system = SceneEffects::particleSystem();
    tarnex::TXRunningParticleEffect* effect = system != nullptr
        ? system->startEffect(position, tarnex::TXMatrix44 {}, kPurchaseEffect, nullptr)
        : nullptr;
    const short owner = m_pGame != nullptr ? m_pGame->getPropertyOwner(square) : -1;
    if (effect != nullptr && isSeat(owner)) {
        effect->effectFlags |= tarnex::TXRunningParticleEffect::kTint;
        for (int c = 0; c < 3; ++c)
            effect->tint[c] = uint8_t(m_aTokenHiliColors[owner][c] * 255.0f);
    }
    // The sound plays even when there is no particle system or the square has no seat owner.
    if (m_pSquaresHost != nullptr)
        m_pSquaresHost->playPropertyBoughtSound();
}

void BoardManager::setMortgagedPropertyOnBoard(short square, short seat, int state)
{
    // A negative square only cancels any queued stamp.
    if (square < 0) {
        m_sStampSquare = -1;
        return;
    }
    const Player* player = m_pGame != nullptr ? m_pGame->getPlayer(seat) : nullptr;
    // Only human seats queue a stamp. For other seats, any earlier stamp square is left unchanged.
    if (player == nullptr || !player->isHuman() || square >= m_iSquareCount)
        return;
    // The stamp is queued only where the marker still has to change.
    m_sStampSquare = square;
    const TXGraphObject* marker = m_apMortgageNodes[square];
    if (marker == nullptr)
        return;
    // For example, with state 3 and a hidden mortgage node, nothing would change, so the stamp is
    // cancelled.
    if ((state == kUnmortgaged && !marker->isEnabled())
        || (state == kMortgaged && marker->isEnabled()))
        m_sStampSquare = -1;
}
