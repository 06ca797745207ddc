// The presenter's dispatch and the ownership of event data: which events
// carry a heap block that becomes the presenter's, and how it is freed when
// the event is dropped unhandled.
#include "flow/UIManager.h"

#include "core/trace/TracePoint.h"
#include "flow/UIEvents.h"
#include "flow/events/HouseRulesRecords.h"
#include "flow/events/MenuRecords.h"
#include "flow/events/Records.h"
#include "rules/HouseRulesData.h"
#include "rules/TradeData.h"

// Ids inside the table are offered to each family of handlers in turn. A result of 0 from a
// handler is passed back to the caller, which the play handlers use to keep an event for a later
// drain. An event no family claims is traced and its data freed here, so dropping it leaks
// nothing.
int UIManager::handleEvent(unsigned id, void* data)
{
    // Ids outside the presenter's table (the loader's 10000 among them) are
    // consumed without effect.
    if (id < kFirstEvent || id > kLastEvent)
        return 1;
    // Every handler also sets result to 1 on entry, so this value matters only if none of them
    // runs.
    int result = 1;
    // The || chain stops at the first handler that returns true. An id claimed by two families
    // therefore always goes to the one listed earlier.
    if (handleMenuEvent(id, data, result) || handleServiceEvent(id, data, result)
        || handleSetupEvent(id, data, result) || handlePlayEvent(id, data, result)
        || handleOverlayEvent(id, data, result) || handleTradeEvent(id, data, result)
        || handlePauseEvent(id, data, result))
        return result;
    QORV_TRACE("UI", 50, "UI event %u has no action; dropped", id);
    // Only data whose id is in DeleterOf's table is deleted. Plain values packed into the pointer,
    // and blocks their sender keeps, pass through untouched.
    freeEventData(id, data);
    return 1;
}

namespace {

// Deletes one record of the type the sender allocated, so its destructor runs. The type must match
// the allocation exactly, or the delete is undefined.
template <typename T> void Delete(void* data)
{
    delete static_cast<T*>(data);
}

// For blocks the sender made with new[], which must be released with delete[] rather than delete.
template <typename T> void DeleteArray(void* data)
{
    delete[] static_cast<T*>(data);
}

// A dialog request travelling as an event owns its three text arrays. They are freed before the
// record, since deleting the record first would lose the pointers.
void DeleteDialogRequest(void* data)
{
    auto* request = static_cast<DialogInit*>(data);
    delete[] request->text;
    delete[] request->text2;
    delete[] request->text3;
    delete request;
}

// As with the dialog, the single text array is freed before the record that holds it.
void DeletePassDeviceRequest(void* data)
{
    auto* request = static_cast<PassDeviceInit*>(data);
    delete[] request->text;
    delete request;
}

using Deleter = void (*)(void*);

// The heap blocks the presenter receives, by event. Events not listed carry
// a value, a shared record or a block its sender keeps.
Deleter DeleterOf(unsigned id)
{
    // A null return means the presenter does not own the data for that id.
    switch (id) {
    case kUiDirectDialog:
        return &DeleteDialogRequest;
    case kUiPassDevice:
        return &DeletePassDeviceRequest;
    case kUiTutorial:
        return &Delete<TutorialInit>;
    case kUiStartStoredSetup:
    case kUiSetupRecord:
    case kUiSetupConfirmed:
        return &Delete<GameSetupData>;
    case kUiHouseRules:
        return &Delete<HouseRulesData>;
    case kUiHouseRulesForPeer:
        return &Delete<HouseRulesTransmitData>;
    case kUiPeerHouseRules:
        return &Delete<HouseRulesPacketData>;
    case kUiHouseRulesControls:
        return &Delete<uint8_t>;
    case kUiHelpStrings:
    case kUiHouseRulesStrings:
        return &DeleteArray<uint32_t>;
    case kUiShowQuickGames:
    case kUiRefreshQuickGames:
        return &Delete<QuickGameDataCollection>;
    case kUiShowSavedGames:
    case kUiRefreshSavedGames:
        return &Delete<SaveGameSlotData>;
    case kUiHeatMap:
        return &Delete<HeatMapData>;
    case kUiAutosaveNormal:
    case kUiAutosaveRush:
    // The ids two and three after kUiAutosaveNormal carry byte arrays like the named autosave ids.
    case kUiAutosaveNormal + 2:
    case kUiAutosaveNormal + 3:
    case kUiAutosaveTabletop:
        return &DeleteArray<uint8_t>;
    case kUiPromoStripDone:
        return &Delete<PromoStripDone>;
    case kUiCardImages:
        return &Delete<CardImageInit>;
    case kUiSetPlayers:
        return &Delete<EventSetPlayers>;
    case kUiCurrentPlayer:
        return &Delete<EventCurrentPlayer>;
    case kUiPlayerMoney:
        return &Delete<EventSetPlayerMoney>;
    case kUiLogLine:
        return &Delete<EventLogLine>;
    case kUiPopUpText:
    case kUiMoneyGainText:
    case kUiAnnounceText:
    case kUiMoneyLossText:
    case kUiFireText:
        return &DeleteArray<char16_t>;
    case kUiPurchase:
        return &Delete<PurchaseInit>;
    case kUiShowCard:
        return &Delete<ShowCardData>;
    case kUiMoneyParticles:
        return &Delete<EventParticlesMoneyBetweenPlayers>;
    case kUiAuctionStart:
        return &Delete<AuctionInit>;
    case kUiAuctionRefresh:
        return &Delete<AuctionUIStateData>;
    case kUiBidPad:
    case kUiPadRequest:
    case kUiTradeCash:
        return &Delete<PinPadRequest>;
    case kUiTradePartnerPicker:
        return &Delete<TradePartnerPicker>;
    case kUiTradeOpen:
    case kUiTradeRefresh:
        return &Delete<TradeData>;
    case kUiManageOpen:
        return &Delete<ManageInit>;
    case kUiBuildInit:
        return &Delete<BuildInit>;
    case kUiHouseInfo:
        return &Delete<HouseInfo>;
    case kUiSpeedBus:
    case kUiSpeedMascot:
    case kUiSpeedAnySquare:
        return &Delete<SpeedDieChoice>;
    default:
        return nullptr;
    }
}

} // namespace

void UIManager::freeEventData(unsigned id, void* data)
{
    // A setup event may point at the presenter's own m_GameSetupData instead of a heap block. That
    // object is a member, so it is never deleted here.
    if (data == nullptr || data == &m_GameSetupData)
        return;
    // Ids with no deleter leave the data alone.
    if (Deleter deleter = DeleterOf(id))
        deleter(data);
}
