// The frame of the controller's event handling: the salary events run first,
// the dock-update gate drops presses that may not match the icons shown, the
// auction and trade ranges have their own handlers, and every other number
// has a short action in one of the phase files (GameController_*events.cpp).
#include "flow/GameController.h"

#include "core/trace/TracePoint.h"
#include "flow/ControllerEvents.h"
#include "flow/events/Records.h"

#include <string>

namespace {

const char* const kTraceGroup = "Flow";
// Dock presses the controller has no action for.
constexpr unsigned kDockNoAction1 = 10287;
constexpr unsigned kDockNoAction2 = 10296;
constexpr unsigned kDockNoAction3 = 10314;
constexpr unsigned kDockNoAction4 = 10051;

} // namespace

int GameController::handleEvent(unsigned id, void* data)
{
    if (id == kCtlTokenUpgraded || id == kCtlTokenDowngraded)
        handleTokenLevelEvent(id, data);
    if (id == kCtlDockAck) {
        m_iPendingDockUpdates = m_iPendingDockUpdates > 0 ? m_iPendingDockUpdates - 1 : 0;
        return 1;
    }
    if (m_iPendingDockUpdates >= 1) {
        if (id == kCtlRoll || id == kCtlTrade)
            return 1;
        if (id == kCtlEndTurn && (reinterpret_cast<uintptr_t>(data) & 0xFF) != 0)
            return 1;
    }
    if (id >= kCtlAuctionFirst && id <= kCtlAuctionLast) {
        handleEventAuction(id, data);
        return 1;
    }
    if (id >= kCtlTradeFirst && id <= kCtlTradeLast) {
        handleEventTrade(id, data);
        return 1;
    }
    int result = 1;
    if (handleTurnEvent(id, data, result) || handleMoneyEvent(id, data, result)
        || handleBuildEvent(id, data, result) || handlePauseEvent(id, data, result)
        || handleMenuEvent(id, data, result) || handleOptionEvent(id, data, result))
        return result;
    // A number without an action is consumed; its data is left to its
    // sender (the controller cannot know what it points to). The dock's own
    // numbers without an action are expected and not logged.
    if (id != kDockNoAction1 && id != kDockNoAction2 && id != kDockNoAction3
        && id != kDockNoAction4)
        QORV_TRACE(kTraceGroup, Qorv::Trace::kLevelInfo, "event %u has no action", id);
    return 1;
}

void GameController::freeEventData(unsigned id, void* data)
{
    if (data == nullptr)
        return;
    switch (id) {
    case kCtlResetStats:
        delete static_cast<std::string*>(data);
        break;
    case kCtlLoadSavedGame:
        delete static_cast<LoadRequest*>(data);
        break;
    case kCtlNewSetup:
    case kCtlNewSetupDefaults:
        delete[] static_cast<uint8_t*>(data);
        break;
    case kCtlAgeEntered:
        delete static_cast<int32_t*>(data);
        break;
    case kCtlBuildRequest:
    case kCtlSpeedBuildRequest:
        delete static_cast<BuildRequest*>(data);
        break;
    case kCtlTradePartnerChosen:
        delete static_cast<std::string*>(data);
        break;
    default:
        break;
    }
}
