// The controller as the board scene layer's host: the screens that cover
// the board, the build screen, the UI orientation and the network override
// that holds board calls back.
#include "flow/GameController.h"

#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "screens/Screen_Build.h"
#include "ui/ScreenManager.h"

using Qorv::VantryDavivov::Screen_Build;
using Qorv::VantryDavivov::ScreenManager;

namespace {

const Screen_Build* BuildScreenIfAny()
{
    return static_cast<const Screen_Build*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_Build::kId));
}

} // namespace

bool GameController::isDialogVisible(bool purchase, bool dialogs, bool passDevice, bool build,
    bool trade, bool pause, bool manage, bool auction, bool pinPad) const
{
    const UIManager* ui = UIManager::getInstance();
    return ui != nullptr
        && ui->isDialogVisible(
            purchase, dialogs, passDevice, build, trade, pause, manage, auction, pinPad);
}

int GameController::getBuildScreenSubstate() const
{
    const Screen_Build* screen = BuildScreenIfAny();
    return screen != nullptr ? screen->getSubstate() : -1;
}

bool GameController::isBuildScreenDraggingBuilding() const
{
    const Screen_Build* screen = BuildScreenIfAny();
    return screen != nullptr && screen->IsDraggingBuilding();
}

unsigned GameController::getUIOrientation() const
{
    const UIManager* ui = UIManager::getInstance();
    return ui != nullptr ? ui->m_uiOrientation : 0;
}

bool GameController::refusesBoardCalls() const
{
    return Utils::s_networkOverriding != 0 && Utils::s_overrideCallIsValid == 0;
}
