// The controller as the host of the board's frame step, dice throw and camera
// direction: the network override, the presenter's dialogs and orientation,
// the dice option, the screens that follow the board's camera and the UI
// events the board posts. The screens do not take the dock alignment, the
// zoom refresh or the trade's quit preparation yet; those calls are recorded.
#include "flow/GameController.h"

#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "platform/os/CallRecord.h"

using Platform::Os::CallRecord;

bool GameController::isOverridingCameraCalls() const
{
    return refusesBoardCalls();
}

bool GameController::isStampDialogShown() const
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr
        && ui->isDialogVisible(true, true, true, false, true, true, true, false, true);
}

int GameController::getDiceOption() const
{
    return s_options.dice;
}

void GameController::alignCentralDock(int horizontal, int vertical)
{
    CallRecord::Add("ScreenManager::UpdateScreensCentralDockAligment", {horizontal, vertical});
}

void GameController::refreshScreen(int screenId)
{
    CallRecord::Add("ScreenManager::RefreshScreen", {screenId});
}

void GameController::prepareTradeForQuit()
{
    CallRecord::Add("Screen_Trade::PrepareQuittingToMainMenu");
}
