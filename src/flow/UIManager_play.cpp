// The presenter's events of a running game: the pass-the-device and
// tutorial requests (which wait while their screen is up), the heat map, the
// amount pad, and the HUD with its dock and event log.
#include "flow/UIManager.h"

#include "flow/ControllerEvents.h"
#include "flow/PresenterScreens.h"
#include "flow/UIEvents.h"
#include "flow/events/MenuRecords.h"
#include "flow/events/Records.h"
#include "screens/Screen_EventLog.h"
#include "screens/Screen_HeatMap.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_PinPad.h"
#include "screens/Screen_Trade.h"
#include "screens/Screen_Tutorial.h"

#include <memory>

using namespace Qorv::VantryDavivov;
using namespace Qorv::VantryDavivov::Presenter;

namespace {

// Small integers such as seat numbers travel in the pointer itself.
int IntOf(void* data)
{
    return int(reinterpret_cast<intptr_t>(data));
}

} // namespace

// Claims in-game ids. It reports 0 only when a pass-device or tutorial request must wait; the
// event is then kept with its data still owned.
bool UIManager::handlePlayEvent(unsigned id, void* data, int& result)
{
    result = 1;
    // The HUD pointer is read once. It is null after backToMenu, which turns every HUD case below
    // into a no-op.
    Screen_InGame* hud = m_pHud;
    switch (id) {
    case kUiPassDevice: {
        auto* request = static_cast<PassDeviceInit*>(data);
        // A return of 0 from initPassDevice keeps the request for a later drain. In every other
        // case it is freed here.
        if (request != nullptr && initPassDevice(*request, 1) == 0) {
            result = 0; // shown on a later drain, once the screen has gone
            return true;
        }
        delete request;
        return true;
    }
    case kUiTutorial: {
        auto* request = static_cast<TutorialInit*>(data);
        // While the tutorial is visible, a request waits. A null request goes straight to init.
        if (request != nullptr && isTutorialVisible()) {
            result = 0;
            return true;
        }
        ScreenOf<Screen_Tutorial>()->init(request);
        delete request;
        return true;
    }
    case kUiHeatMap: {
        auto* map = static_cast<HeatMapData*>(data);
        // callingScreen -1 or 3, or an id with no screen, leaves the caller up. The map record
        // itself is handed to the heat-map screen without being freed here.
        if (map != nullptr && map->callingScreen != -1 && map->callingScreen != 3
            && ScreenById(short(map->callingScreen)) != nullptr)
            Hide(short(map->callingScreen));
        Show(Screen_HeatMap::kId);
        ScreenOf<Screen_HeatMap>()->SetHeatMapData(map);
        return true;
    }
    case kUiPadRequest:
    case kUiBidPad:
        // The same handler serves both ids; only kUiBidPad selects bid mode.
        padRequest(data, id == kUiBidPad);
        return true;
    case kUiTradeCash:
        // The trade-cash flag is set first, then the pad request runs at once and takes the
        // record.
        m_flags |= kFlagPadTradeCash;
        handleEvent(kUiPadRequest, data);
        return true;
    case kUiPadCancel:
        Hide(Screen_PinPad::kId);
        // Cancelling clears both purpose flags, so the next confirm forwards nothing.
        m_flags &= ~(kFlagPadBid | kFlagPadTradeCash);
        return true;
    case kUiPadConfirm:
        padConfirmed();
        return true;
    case kUiSetPlayers: {
        std::unique_ptr<EventSetPlayers> players(static_cast<EventSetPlayers*>(data));
        if (hud != nullptr)
            hud->processEventSetPlayers(players.get());
        return true;
    }
    case kUiCurrentPlayer: {
        std::unique_ptr<EventCurrentPlayer> seats(static_cast<EventCurrentPlayer*>(data));
        if (hud != nullptr && seats)
            hud->setCurrentPlayer(seats->current, seats->next);
        return true;
    }
    case kUiPlayerMoney: {
        std::unique_ptr<EventSetPlayerMoney> money(static_cast<EventSetPlayerMoney*>(data));
        if (hud != nullptr)
            hud->processEventSetPlayerMoney(money.get());
        return true;
    }
    case kUiDockIcons:
        // The icons are stored so a later kUiHudType can reapply them.
        m_dockIcons = uint32_t(reinterpret_cast<uintptr_t>(data));
        if (hud != nullptr)
            hud->processEventSetDockIcons(m_dockIcons);
        // The controller is acknowledged even when there is no HUD.
        postController(kCtlDockAck);
        return true;
    case kUiPlaceRollButton:
        if (hud != nullptr)
            hud->processEventSetRollButtonPosition();
        return true;
    case kUiShowRollButton:
    case kUiHideRollButton:
        // This HUD draws no roll button (only its position is kept): there
        // is nothing to show or hide.
        return true;
    case kUiHudType:
        // Only kHudNone and kHudGame change the HUD type. Any other value reapplies the stored
        // dock icons.
        if (IntOf(data) == kHudNone || IntOf(data) == kHudGame)
            setHudType(IntOf(data));
        else if (hud != nullptr)
            hud->processEventSetDockIcons(m_dockIcons);
        return true;
    case kUiTradeIconOn:
    case kUiTradeIconOff:
        if (hud != nullptr)
            hud->setPlayerTradeIcon(IntOf(data), id == kUiTradeIconOn);
        return true;
    case kUiJailIconOn:
    case kUiJailIconOff:
        if (hud != nullptr)
            hud->setPlayerJailIcon(IntOf(data), id == kUiJailIconOn);
        return true;
    case kUiPulseOn:
    case kUiPulseOff:
        if (hud != nullptr)
            hud->setPulsePlayer(IntOf(data), id == kUiPulseOn);
        return true;
    case kUiShowDock:
        if (hud != nullptr)
            hud->processEventShowDock(uint8_t(IntOf(data)));
        return true;
    case kUiShowHud:
        if (hud != nullptr && !hud->isHudVisible())
            hud->MakeVisible();
        return true;
    case kUiHideHud:
        if (hud != nullptr && hud->isHudVisible())
            hud->MakeInvisible();
        return true;
    case kUiTogglePanel: {
        auto* screen = ScreenOf<Screen_InGame>();
        // The panel toggles between 0 and 1; any nonzero state becomes 0.
        screen->setInfoPanelState(screen->infoPanelState() == 0 ? 1 : 0);
        return true;
    }
    case kUiLogLine: {
        std::unique_ptr<EventLogLine> line(static_cast<EventLogLine*>(data));
        // A null record adds nothing to the log.
        if (line)
            ScreenOf<Screen_InGame>()->addEvent(line->text.c_str(), line->kind);
        return true;
    }
    case kUiShowEventLog:
        Show(Screen_EventLog::kId);
        return true;
    case kUiHideEventLog:
        Hide(Screen_EventLog::kId);
        return true;
    case kUiTurnTimerWarning:
    case kUiTurnTimerHide:
        if (hud != nullptr)
            hud->showEndTurnTimerNotification(id == kUiTurnTimerWarning);
        return true;
    default:
        return false;
    }
}

// The amount pad for a trade's cash (mode 0) or an auction bid (mode 1); a
// request while the pad is up is dropped.
void UIManager::padRequest(void* data, bool bid)
{
    // The record is freed on every return, including the dropped and null cases.
    std::unique_ptr<PinPadRequest> request(static_cast<PinPadRequest*>(data));
    if (IsUp(Screen_PinPad::kId) || !request)
        return;
    auto* pad = ScreenOf<Screen_PinPad>();
    // The bid flag is set here. The trade-cash flag comes from kUiTradeCash before this call.
    if (bid)
        m_flags |= kFlagPadBid;
    Show(Screen_PinPad::kId);
    pad->setValue(0);
    pad->setCash(request->cash);
    // Only a bid passes the third and second amounts to the pad.
    if (bid)
        pad->setBidAmounts(request->third, request->second);
    pad->setLimitToCash(request->limitToCash != 0);
    // Mode 1 is the bid pad and mode 0 the trade-cash pad.
    pad->setMode(bid ? 1 : 0);
}

// The bid purpose is honoured before the trade-cash one; only the honoured
// flag is cleared.
void UIManager::padConfirmed()
{
    Hide(Screen_PinPad::kId);
    // The value is read after the pad is hidden.
    const int value = ScreenOf<Screen_PinPad>()->getValue();
    if ((m_flags & kFlagPadBid) != 0) {
        postController(kCtlAuctionBidEntered, reinterpret_cast<void*>(intptr_t(value)));
        m_flags &= ~kFlagPadBid;
    } else if ((m_flags & kFlagPadTradeCash) != 0) {
        // A zero amount is not passed to the trade screen, but its flag is still cleared.
        if (value != 0)
            ScreenOf<Screen_Trade>()->cashEntered(value, false);
        m_flags &= ~kFlagPadTradeCash;
    }
}
