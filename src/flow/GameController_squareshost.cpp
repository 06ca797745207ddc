// The controller as the host of the board's markers and cards: its network
// override holds back the board calls that are not the override's own.
#include "flow/GameController.h"
#include "flow/Utils.h"

bool GameController::isBoardCallOverridden() const
{
    return Utils::s_networkOverriding != 0 && Utils::s_overrideCallIsValid == 0;
}
