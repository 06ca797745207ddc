// The frame step, dice throw and camera direction as the game flow sees them until the board's
// scene does them: every call is recorded and animations are over at once.
#include "board/BoardManager.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"
#include "rules/GameDimensions.h"

using Platform::Os::CallRecord;

// Does nothing each frame. Together with isAnimating returning false, this means every animation
// counts as already finished.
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

// The call is recorded even without a game. This is the one method here that changes game state:
// it rolls in the game, then copies the game's three die values into m_Dice.
void BoardManager::rollDice(bool byTouch)
{
    CallRecord::Add("BoardManager::rollDice", {byTouch});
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

// Seconds are recorded as whole milliseconds, truncated, so 0.75 becomes 750. The method always
// returns 1.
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

int BoardManager::getTokenHalfBoardOffset(short) const
{
    return 0;
}

// Always false, so callers waiting for an animation go on at once.
bool BoardManager::isAnimating() const
{
    return false;
}

bool BoardManager::isPropertyCamAnimating() const
{
    return false;
}

void BoardManager::updateDice(float) { }

void BoardManager::FollowToken()
{
    CallRecord::Add("BoardManager::FollowToken");
}

// There is no intro camera to cancel, so this always reports false.
bool BoardManager::cancelIntroResumeCam()
{
    return false;
}
