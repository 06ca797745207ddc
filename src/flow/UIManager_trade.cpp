// The presenter's events of the auction, the trade, and the build and manage
// screens.
#include "flow/UIManager.h"

#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/PresenterScreens.h"
#include "flow/UIEvents.h"
#include "flow/events/Records.h"
#include "rules/TradeData.h"
#include "screens/Screen_Auction.h"
#include "screens/Screen_Build.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_Manage.h"
#include "screens/Screen_Trade.h"

#include <memory>

using namespace Qorv::VantryDavivov;
using namespace Qorv::VantryDavivov::Presenter;

namespace {

GameController* Controller()
{
    return GameController::GetInstance();
}

// The colour group of the board's selected property.
int SelectedGroup()
{
    GameController* controller = Controller();
    return controller->game().getPropertyGroupID(controller->board().getSelectedProperty());
}

void Notice(uint32_t textId)
{
    // The dialog screen is hidden and then re-initialised in place with the notice, not queued
    // behind other dialogs.
    DialogInit request;
    request.type = DialogInit::kNotice;
    request.text = LocalisedText(textId);
    auto* screen = ScreenOf<Screen_Dialog>();
    screen->hide(0);
    screen->init(&request);
}

} // namespace

bool UIManager::handleTradeEvent(unsigned id, void* data, int& result)
{
    result = 1;
    // The HUD may be null, so each use of it is checked. The trade and build screens are looked up
    // for every event of this group.
    Screen_InGame* hud = m_pHud;
    auto* trade = ScreenOf<Screen_Trade>();
    auto* build = ScreenOf<Screen_Build>();
    switch (id) {
    case kUiAuctionStart: {
        // The auction record is freed on return. The dialog, screen 13 and the build screen go
        // away before the auction shows, and the player shelf is hidden.
        std::unique_ptr<AuctionInit> auction(static_cast<AuctionInit*>(data));
        Hide(Screen_Dialog::kId);
        Hide(13);
        Hide(Screen_Build::kId);
        ScreenOf<Screen_Auction>()->setAuctionData(auction.get());
        Show(Screen_Auction::kId);
        if (hud != nullptr)
            hud->showPlayerShelf(false);
        return true;
    }
    case kUiAuctionRefresh: {
        std::unique_ptr<AuctionUIStateData> state(static_cast<AuctionUIStateData*>(data));
        ScreenOf<Screen_Auction>()->refresh(state.get());
        return true;
    }
    case kUiBankruptAuction:
        // A bankrupt auction marks the screen, then ends like a normal auction: screen 13 and the
        // auction are hidden and the shelf comes back.
        ScreenOf<Screen_Auction>()->inBankruptAuction();
        [[fallthrough]];
    case kUiAuctionEnd:
        Hide(13);
        Hide(Screen_Auction::kId);
        if (hud != nullptr)
            hud->showPlayerShelf(true);
        return true;
    case kUiTradePartnerPicker:
        // The picker record is freed without being read.
        delete static_cast<TradePartnerPicker*>(data);
        Show(Screen_Trade::kId);
        return true;
    case kUiTradeBack:
        postController(kCtlTradeClose);
        // The controller is told to close the trade, and the HUD is shown again; the trade screen
        // is not hidden here.
        if (hud != nullptr)
            hud->MakeVisible();
        return true;
    case kUiTradeOpen:
        if (hud != nullptr)
            hud->MakeInvisible();
        Show(Screen_Trade::kId);
        // Unlike the refresh below, this case does not free the trade data; the screen gets the
        // pointer.
        trade->setTradeData(static_cast<TradeData*>(data));
        return true;
    case kUiTradeRefresh: {
        std::unique_ptr<TradeData> refreshed(static_cast<TradeData*>(data));
        trade->refresh(refreshed.get());
        return true;
    }
    case kUiTradeAskClear:
        directQuestion(0xf597a80b, m_pEventTarget, kCtlTradeClear);
        return true;
    case kUiTradeAskAccept:
        // The screen's current trade data goes with the acceptance event.
        directQuestion(0xaa64e8b1, m_pEventTarget, kCtlTradeAccepted, trade->getTradeData());
        return true;
    case kUiTradeAskReject: {
        // The answers come back to this presenter. Accept-exit posts kUiTradeRejectRemote to the
        // controller below, and accept runs tradeClosed.
        DialogInit request;
        request.type = DialogInit::kQuestion;
        request.text = LocalisedText(0x4f52c0f7);
        request.eventHandler = this;
        request.acceptExitEvent = kUiTradeRejectRemote;
        request.acceptEvent = kUiTradeClosed;
        showDirectDialog(request);
        return true;
    }
    case kUiTradeAskRejectHere:
        directQuestion(0xe0c9b3f9, m_pEventTarget, kCtlTradeRejected);
        return true;
    case kUiTradeAskForced:
        directQuestion(0x91085870, m_pEventTarget, kCtlTradeAccepted, trade->getTradeData());
        return true;
    case kUiTradeNotice1:
    case kUiTradeNotice2:
        Notice(id == kUiTradeNotice1 ? 0xbd61cb2d : 0x4784ecfb);
        return true;
    case kUiTradeOfferConfirmed:
        postController(kCtlTradeOfferMade, trade->getTradeData());
        return true;
    case kUiTradeRejectRemote:
    case kUiForcedTradeRefused:
        // These two ids are posted to the controller unchanged, as its own event ids.
        postController(id);
        return true;
    case kUiTradeClosed:
        tradeClosed();
        return true;
    case kUiTradeScreenLeft:
        postController(kCtlTradeExit);
        return true;
    case kUiBuildOpen:
        Show(Screen_Build::kId);
        if (hud != nullptr)
            hud->ShowTurnControls(false);
        // The slot layer of the selected property's group is shown only when the player may manage
        // buildings.
        if (Controller()->canManagePlayerBuild())
            Controller()->board().showSlotLayer(SelectedGroup(), true);
        return true;
    case kUiBuildClose:
        Hide(Screen_Build::kId);
        if (hud != nullptr)
            hud->ShowTurnControls(true);
        // Closing checks whether the selected property can have buildings, which is a different
        // test from the one used when opening.
        if (Controller()->canPropertyHaveBuildings(Controller()->board().getSelectedProperty()))
            Controller()->board().showSlotLayer(SelectedGroup(), false);
        return true;
    case kUiManageOpen: {
        std::unique_ptr<ManageInit> manage(static_cast<ManageInit*>(data));
        // The build controls are hidden only when the trade screen is down. The manage back event
        // restores them under the same test.
        if (!IsUp(Screen_Trade::kId))
            build->ShowControlsUI(false);
        ScreenOf<Screen_Manage>()->init(manage.get());
        Show(Screen_Manage::kId);
        return true;
    }
    case kUiBuildInit: {
        std::unique_ptr<BuildInit> init(static_cast<BuildInit*>(data));
        build->setInitData(init.get());
        if (hud != nullptr)
            hud->hideManageTip();
        return true;
    }
    case kUiBuildControlsOn:
        build->ShowBuildUI(true, false);
        if (hud != nullptr)
            hud->hideManageTip();
        return true;
    case kUiBuildControlsOff:
        build->ShowBuildUI(false, false);
        return true;
    case kUiInsightOn:
    case kUiInsightOff:
        build->ShowInsightUI(id == kUiInsightOn, true);
        return true;
    case kUiHideBuild:
        Hide(Screen_Build::kId);
        return true;
    case kUiHouseInfo: {
        std::unique_ptr<HouseInfo> info(static_cast<HouseInfo*>(data));
        build->updateBuildInfo(info.get());
        return true;
    }
    case kUiManageLeft:
        postController(kCtlManageLeft);
        return true;
    case kUiManageBack:
        Hide(Screen_Manage::kId);
        if (!IsUp(Screen_Trade::kId))
            build->ShowControlsUI(true);
        return true;
    case kUiImprovementsOff:
    case kUiImprovementsOn:
        build->enableImprovementsButtons(id == kUiImprovementsOn);
        return true;
    case kUiShowManageTip:
        // The tip is shown only while the HUD itself is visible.
        if (hud != nullptr && hud->isHudVisible())
            hud->showManageTip();
        return true;
    case kUiHideManageTip:
        if (hud != nullptr)
            hud->hideManageTip();
        return true;
    default:
        return false;
    }
}

// The trade screen closes (or the controller is told it has), and two human
// traders on one device hand it over for the next step of the trade.
void UIManager::tradeClosed()
{
    // A trade screen that is up is hidden. Otherwise the controller gets kCtlTradeExit directly,
    // the same event that leaving the screen posts.
    if (IsUp(Screen_Trade::kId))
        Hide(Screen_Trade::kId);
    else
        postController(kCtlTradeExit);
    GameController* controller = Controller();
    NetGame& game = controller->game();
    Player* first = game.getTradePlayer(0);
    Player* second = game.getTradePlayer(1);
    // Both trade players must exist and be human, and it must not be the trade's first turn. The
    // seats come from the controller's m_iTradeSeat pair.
    if (first != nullptr && second != nullptr && first->isHuman() && second->isHuman()
        && !controller->getTradeFirstTurn())
        controller->preparePassPhoneDialog(
            controller->m_iTradeSeat[0], controller->m_iTradeSeat[1]);
}
