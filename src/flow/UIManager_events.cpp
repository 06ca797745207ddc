// The presenter's dispatch and the ownership of event data: which events
// carry a heap block the presenter frees, and how.
#include "flow/UIManager.h"

#include "flow/UIEvents.h"
#include "flow/events/MenuRecords.h"
#include "flow/events/Records.h"
#include "rules/HouseRulesData.h"
#include "rules/TradeData.h"

int UIManager::handleEvent(unsigned id, void* data)
{
    int result = 0;
    if (handleMenuEvent(id, data, result) || handleSetupEvent(id, data, result)
        || handlePlayEvent(id, data, result))
        return result;
    // Ids without a row are consumed without effect; a block built for them
    // is freed so that nothing leaks.
    freeEventData(id, data);
    return 1;
}

void UIManager::freeEventData(unsigned id, void* data)
{
    if (data == nullptr)
        return;
    switch (id) {
    case kUiDirectDialog: {
        auto* d = static_cast<DialogInit*>(data);
        delete[] d->text;
        delete[] d->text2;
        delete[] d->text3;
        delete d;
        break;
    }
    case kUiPassDevice: {
        auto* p = static_cast<PassDeviceInit*>(data);
        delete[] p->text;
        delete p;
        break;
    }
    case kUiTutorial:
        delete static_cast<TutorialInit*>(data);
        break;
    case kUiStartStoredSetup:
    case kUiSetupRecord:
        delete static_cast<GameSetupData*>(data);
        break;
    case kUiSetupConfirmed:
        // A setup built for this event (quick game, play now); the shared
        // record is never freed.
        if (data != &m_GameSetupData)
            delete static_cast<GameSetupData*>(data);
        break;
    case kUiHouseRules:
        delete static_cast<HouseRulesData*>(data);
        break;
    case kUiHelpStrings:
    case kUiHouseRulesStrings:
        delete[] static_cast<uint32_t*>(data);
        break;
    case kUiShowQuickGames:
    case kUiRefreshQuickGames:
        delete static_cast<QuickGameDataCollection*>(data);
        break;
    case kUiShowSavedGames:
    case kUiRefreshSavedGames:
        delete static_cast<SaveGameSlotData*>(data);
        break;
    case kUiHeatMap:
        delete static_cast<HeatMapData*>(data);
        break;
    case kUiAutosaveNormal:
    case kUiAutosaveRush:
    case kUiAutosaveNormal + 2:
    case kUiAutosaveNormal + 3:
    case kUiAutosaveTabletop:
        delete[] static_cast<uint8_t*>(data);
        break;
    case kUiPromoStripDone:
        delete static_cast<PromoStripDone*>(data);
        break;
    case kUiCardImages:
        delete static_cast<CardImageInit*>(data);
        break;
    case kUiSetPlayers:
        delete static_cast<EventSetPlayers*>(data);
        break;
    case kUiCurrentPlayer:
        delete static_cast<EventCurrentPlayer*>(data);
        break;
    case kUiPlayerMoney:
        delete static_cast<EventSetPlayerMoney*>(data);
        break;
    case kUiLogLine:
        delete static_cast<EventLogLine*>(data);
        break;
    case kUiPopUpText:
    case kUiMoneyGainText:
    case kUiAnnounceText:
    case kUiMoneyLossText:
    case kUiFireText:
        delete[] static_cast<char16_t*>(data);
        break;
    case kUiPurchase:
        delete static_cast<PurchaseInit*>(data);
        break;
    case kUiShowCard:
        delete static_cast<ShowCardData*>(data);
        break;
    case kUiMoneyParticles:
        delete static_cast<EventParticlesMoneyBetweenPlayers*>(data);
        break;
    case kUiAuctionStart:
        delete static_cast<AuctionInit*>(data);
        break;
    case kUiAuctionRefresh:
        delete static_cast<AuctionUIStateData*>(data);
        break;
    case kUiBidPad:
    case kUiPadRequest:
    case kUiTradeCash:
        delete static_cast<PinPadRequest*>(data);
        break;
    case kUiTradePartnerPicker:
        delete static_cast<TradePartnerPicker*>(data);
        break;
    case kUiTradeOpen:
    case kUiTradeRefresh:
        delete static_cast<TradeData*>(data);
        break;
    case kUiManageOpen:
        delete static_cast<ManageInit*>(data);
        break;
    case kUiBuildInit:
        delete static_cast<BuildInit*>(data);
        break;
    case kUiHouseInfo:
        delete static_cast<HouseInfo*>(data);
        break;
    case kUiSpeedBus:
    case kUiSpeedMascot:
    case kUiSpeedAnySquare:
        delete static_cast<SpeedDieChoice*>(data);
        break;
    default:
        // Small integers, shared records and blocks a screen keeps.
        break;
    }
}
