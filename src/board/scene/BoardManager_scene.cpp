// The board's play-time operations as the game flow sees them until the
// squares, tokens, buildings and dice of the scene are built: every call is
// recorded, animations are over at once and a throw settles at once with the
// rules model's own dice.
#include "board/BoardManager.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"
#include "rules/GameDimensions.h"

using Platform::Os::CallRecord;

// Nothing animates here, so a frame has no work.
void BoardManager::update(float) { }

void BoardManager::orientationChanged()
{
    CallRecord::Add("BoardManager::orientationChanged");
}

void BoardManager::setupMainMenu()
{
    CallRecord::Add("BoardManager::setupMainMenu");
}

void BoardManager::endGame()
{
    CallRecord::Add("BoardManager::endGame");
}

// The rules model rolls, and the board's dice take its three die values at once, so the throw has
// nothing left to animate.
void BoardManager::rollDice(bool byTouch)
{
    CallRecord::Add("BoardManager::rollDice", {byTouch});
    // Without a rules model, only the record is kept.
    if (m_pGame == nullptr)
        return;
    m_pGame->rollDice();
    m_Dice.setRollResults(m_pGame->getDie(0), m_pGame->getDie(1), m_pGame->getDie(2));
}

void BoardManager::cancelDice(bool resetToHand)
{
    CallRecord::Add("BoardManager::cancelDice", {resetToHand});
}

void BoardManager::diceReleased()
{
    CallRecord::Add("BoardManager::diceReleased");
}

void BoardManager::updateDiceTexture()
{
    CallRecord::Add("BoardManager::updateDiceTexture");
}

// Seconds are recorded as whole milliseconds, truncated, so 0.75 becomes 750. The return value is
// always 1.
int BoardManager::lookAtCurrentPlayer(float seconds)
{
    CallRecord::Add("BoardManager::lookAtCurrentPlayer", {(long long)(seconds * 1000)});
    return 1;
}

int BoardManager::lookAtCurrentToken(float seconds)
{
    CallRecord::Add("BoardManager::lookAtCurrentToken", {(long long)(seconds * 1000)});
    return 1;
}

// Records both the square and the duration in milliseconds.
int BoardManager::lookAtPropertyGroup(short square, float seconds)
{
    CallRecord::Add("BoardManager::lookAtPropertyGroup", {square, (long long)(seconds * 1000)});
    return 1;
}

void BoardManager::startCinematicCam(int kind)
{
    CallRecord::Add("BoardManager::startCinematicCam", {kind});
}

void BoardManager::startCinematicStartCam(int kind)
{
    CallRecord::Add("BoardManager::startCinematicStartCam", {kind});
}

void BoardManager::ChangeToBoardCamera(int camera)
{
    CallRecord::Add("BoardManager::ChangeToBoardCamera", {camera});
}

void BoardManager::resetPropertyViewTimer() { }

void BoardManager::backUpCamera()
{
    CallRecord::Add("BoardManager::backUpCamera");
}

void BoardManager::restoreCameraFromBackup(float seconds)
{
    CallRecord::Add("BoardManager::restoreCameraFromBackup", {(long long)(seconds * 1000)});
}

// Always 0 for every seat.
int BoardManager::getTokenHalfBoardOffset(short) const
{
    return 0;
}

void BoardManager::moveToken(short seat)
{
    CallRecord::Add("BoardManager::moveToken", {seat});
}

int BoardManager::rushSkipAnimCheckPassGo(short seat)
{
    CallRecord::Add("BoardManager::rushSkipAnimCheckPassGo", {seat});
    return 0;
}

void BoardManager::skipAnimCheckPassGo(short seat)
{
    CallRecord::Add("BoardManager::skipAnimCheckPassGo", {seat});
}

void BoardManager::TokenUpdateOnPassGoSkipAnim()
{
    CallRecord::Add("BoardManager::TokenUpdateOnPassGoSkipAnim");
}

void BoardManager::hidePlayers(int mode)
{
    CallRecord::Add("BoardManager::hidePlayers", {mode});
}

void BoardManager::hideToken(short seat)
{
    CallRecord::Add("BoardManager::hideToken", {seat});
}

void BoardManager::queueTokenStop()
{
    CallRecord::Add("BoardManager::queueTokenStop");
}

void BoardManager::clearMoveHolds() { }

void BoardManager::setTokenState(short seat, int state)
{
    CallRecord::Add("BoardManager::setTokenState", {seat, state});
}

// Every token reads as state 0.
int BoardManager::getTokenState(short) const
{
    return 0;
}

void BoardManager::buildHouses(short square)
{
    CallRecord::Add("BoardManager::buildHouses", {square});
}

void BoardManager::buildHouses()
{
    CallRecord::Add("BoardManager::buildHouses");
}

void BoardManager::processBuildingChanges(short square)
{
    CallRecord::Add("BoardManager::processBuildingChanges", {square});
}

void BoardManager::dealCards()
{
    CallRecord::Add("BoardManager::dealCards");
}

void BoardManager::spawnMarkerParticle(short square)
{
    CallRecord::Add("BoardManager::spawnMarkerParticle", {square});
}

void BoardManager::backUpBuildings(int group, bool flag)
{
    CallRecord::Add("BoardManager::backUpBuildings", {group, flag});
}

void BoardManager::restoreBuildingsFromBackUp(int group)
{
    CallRecord::Add("BoardManager::restoreBuildingsFromBackUp", {group});
}

// Reads the rules model alone. It returns 1 as soon as any square of the group has houses being
// built, and 0 otherwise, including when there is no rules model. Squares without data are
// skipped.
int BoardManager::housesBeingBuilt(int group)
{
    if (m_pGame == nullptr)
        return 0;
    for (short sq = 0; sq < kSquares; ++sq) {
        const PropertyData* data = m_pGame->square(sq);
        if (data != nullptr && data->groupId == group && m_pGame->getHousesBeingBuilt(sq) != 0)
            return 1;
    }
    return 0;
}

void BoardManager::showSlotLayer(int group, bool visible)
{
    CallRecord::Add("BoardManager::showSlotLayer", {group, visible});
}

void BoardManager::asyncSetProperty(short square)
{
    CallRecord::Add("BoardManager::asyncSetProperty", {square});
}

void BoardManager::setJailBarsState(int state, bool show)
{
    CallRecord::Add("BoardManager::setJailBarsState", {state, show});
}

void BoardManager::startWinAnimForPlayerID(short seat)
{
    CallRecord::Add("BoardManager::startWinAnimForPlayerID", {seat});
}

void BoardManager::startLoseAnimForPlayerID(short seat)
{
    CallRecord::Add("BoardManager::startLoseAnimForPlayerID", {seat});
}

void BoardManager::clearBuildingsFromScene()
{
    CallRecord::Add("BoardManager::clearBuildingsFromScene");
}

void BoardManager::buildDemoBuildings(short square)
{
    CallRecord::Add("BoardManager::buildDemoBuildings", {square});
}

// Writes the square and node numbers as x and y with z set to 0; for example, square 5 and node 2
// give (5, 2, 0).
void BoardManager::getSquareNodePosition(short square, int node, float out[3]) const
{
    out[0] = float(square);
    out[1] = float(node);
    out[2] = 0.0f;
}
