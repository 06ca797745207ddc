// The controller as the host of the board's token moves: the flags they set
// live here, and the board's tutorials, state changes and presenter notices
// go through the controller's own operations.
#include "flow/GameController.h"

#include "flow/UIManager.h"

void GameController::setStartSquareChoiceShown(bool shown)
{
    m_bLevelChangePending = shown ? 1 : 0;
}

void GameController::setContinueWhileAnimating(bool on)
{
    m_bIgnoreBoardAnimation = on ? 1 : 0;
}

void GameController::setMoveAfterLevelChange(bool on)
{
    m_bTokenMoveFollowed = on ? 1 : 0;
}

void GameController::setControllerState(int state)
{
    setState(state);
}

int GameController::getTutorialTurnCount() const
{
    return m_iFirstHumanTurnCount;
}

short GameController::getTutorialTrackedSeat() const
{
    return m_iFirstHumanSeat;
}

bool GameController::isTutorialShown(int step) const
{
    return getTutorialDisplayed(step);
}

bool GameController::showDockedTutorial(int step)
{
    if (!showTutorial(step, nullptr, -1, -1, 0, 0))
        return false;
    if (UIManager* ui = UIManager::getInstance())
        ui->setGamePausedWithoutMenu(true);
    return true;
}

void GameController::postUIEvent(unsigned id)
{
    postUI(id);
}

void GameController::onPlayerLevelChange()
{
    OnPlayerLevelChangeEvent();
}
