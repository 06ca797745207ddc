// The presenter's events of game setup, house rules, the Wi-Fi lobby and the
// start of play. The shared setup record m_GameSetupData keeps its address
// for the whole run: setups that arrive as heap records are copied into it.
#include "flow/UIManager.h"

#include "flow/BaseViewController.h"
#include "flow/ControllerEvents.h"
#include "flow/PresenterScreens.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/HouseRulesRecords.h"
#include "net/VantryMultiplayerManager.h"
#include "objects/views/MPP_UIView.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_DiceRollOff.h"
#include "screens/Screen_EnvironmentSelect.h"
#include "screens/Screen_HouseRules.h"
#include "screens/Screen_MyQuickGames.h"
#include "screens/Screen_WiFiAvailMenu.h"

#include <memory>

using namespace Qorv::VantryDavivov;
using namespace Qorv::VantryDavivov::Presenter;

namespace {

// Events of the multiplayer manager that the presenter posts.
enum MultiplayerEvent : unsigned {
    // These ids go into the multiplayer manager's queue, so they must be ids that manager handles.
    kMpJoinCancelled = 10034,
    kMpJoinDialogShown = 10040,
    kMpSendHouseRules = 10081,
};

void PostMultiplayer(unsigned id, void* data)
{
    // The data pointer is queued as is, with no copy made here.
    VantryMultiplayerManager::Get()->enqueueEvent(id, data);
}

} // namespace

// fromMenu is read once before the switch. The cases that set or clear the flag (open setup, setup
// reset) therefore still see its earlier value during this call.
bool UIManager::handleSetupEvent(unsigned id, void* data, int& result)
{
    result = 1;
    auto* houseRules = ScreenOf<Screen_HouseRules>();
    const bool fromMenu = (m_flags & kFlagSetupFromMenu) != 0;
    switch (id) {
    case kUiStartStoredSetup:
        startStoredSetup(static_cast<GameSetupData*>(data));
        return true;
    case kUiStartFromSetup:
        // The setup pointer goes to the controller unchanged. startStoredSetup's busy notice posts
        // this event with the shared record as data.
        postController(kCtlStartNewGame, data);
        return true;
    case kUiOpenSetup:
    case kUiOpenPlayNow:
        Hide(2);
        // Open setup shows screen 32 and play now shows 34. Either way, the flag marks the setup
        // as entered from the menu.
        Show(id == kUiOpenSetup ? 32 : 34);
        m_flags |= kFlagSetupFromMenu;
        return true;
    case kUiJoinWifiGame: {
        // A decline-only dialog whose events go to the multiplayer manager. Showing it sends
        // kMpJoinDialogShown with this event's data, and declining sends kMpJoinCancelled.
        DialogInit request;
        request.type = DialogInit::kDeclineOnly;
        request.text = LocalisedText(0x0c7c98fe);
        request.eventHandler = VantryMultiplayerManager::Get();
        request.shownEvent = kMpJoinDialogShown;
        request.shownData = data;
        request.declineExitEvent = kMpJoinCancelled;
        showDirectDialog(request);
        return true;
    }
    case kUiHouseRulesForPeer: {
        auto* rules = static_cast<HouseRulesTransmitData*>(data);
        // The rules screen fills the record first. The loop then points its four seats at the
        // shared setup's slots, which stay put for the whole run; the loop is skipped for a null
        // record.
        houseRules->getHouseRules(rules);
        for (int i = 0; rules != nullptr && i < 4; ++i)
            rules->seats[i] = &m_GameSetupData.slots[i];
        PostMultiplayer(kMpSendHouseRules, rules);
        return true;
    }
    case kUiPeerHouseRules: {
        // The peer's rules are freed when the case returns, so the screen must copy anything it
        // keeps.
        std::unique_ptr<HouseRulesPacketData> rules(static_cast<HouseRulesPacketData*>(data));
        houseRules->updateClientHouseRules(rules.get());
        return true;
    }
    case kUiReadyAsClient:
        ScreenOf<Screen_WiFiAvailMenu>()->ReadyAsClient();
        return true;
    case kUiAdoptSetup:
        postController(kCtlAdoptNetworkSetup, data);
        return true;
    case kUiHouseRulesStrings: {
        // An array of string ids, freed with delete[] on return.
        std::unique_ptr<uint32_t[]> ids(static_cast<uint32_t*>(data));
        houseRules->setStrings(ids.get());
        return true;
    }
    case kUiHouseRulesControls: {
        // A single byte freed with delete; a null pointer is passed on as 0. The initial rules are
        // dropped first, and screen 32 is hidden only for a menu setup.
        std::unique_ptr<uint8_t> enabled(static_cast<uint8_t*>(data));
        houseRules->setInitialRules(nullptr);
        houseRules->enableControls(enabled ? *enabled : 0);
        if (fromMenu)
            Hide(32);
        return true;
    }
    case kUiHouseRules: {
        // The controller's copy of the game's rules: shown only for a setup
        // entered from the menu, and the presenter's to free either way.
        std::unique_ptr<HouseRulesData> rules(static_cast<HouseRulesData*>(data));
        houseRules->setInitialRules(fromMenu ? rules.get() : nullptr);
        Show(Screen_HouseRules::kId);
        return true;
    }
    case kUiHideHouseRules:
        Hide(Screen_HouseRules::kId);
        return true;
    case kUiUnloadHouseRules:
        // Screen 32 comes back only for a menu setup, matching the hide in the controls case.
        houseRules->Unload();
        if (fromMenu)
            Show(32);
        return true;
    case kUiResetHouseRules:
        houseRules->resetRules();
        return true;
    case kUiShowEnvironments:
        Show(Screen_EnvironmentSelect::kId);
        return true;
    case kUiHideEnvironments:
        Hide(Screen_EnvironmentSelect::kId);
        return true;
    case kUiTabletopSeating:
        tabletopSeating(static_cast<GameSetupData*>(data));
        return true;
    case kUiSetupConfirmed:
        setupConfirmed(static_cast<GameSetupData*>(data));
        return true;
    case kUiRollOffDone:
        // The HUD is bound before the two setup screens are unloaded and the roll-off is hidden.
        bindHud();
        houseRules->Unload();
        ScreenById(Screen_EnvironmentSelect::kId)->Unload();
        Hide(Screen_DiceRollOff::kId);
        return true;
    case kUiSetupExit:
        // Unloads the same two screens as the roll-off, without binding the HUD or hiding
        // anything.
        houseRules->Unload();
        ScreenById(Screen_EnvironmentSelect::kId)->Unload();
        return true;
    case kUiSetupRecord: {
        std::unique_ptr<GameSetupData> setup(static_cast<GameSetupData*>(data));
        // A heap copy is copied into the shared record and then freed. When the data is the shared
        // record itself, release() stops the unique_ptr from deleting a member; for null it does
        // nothing.
        if (setup && setup.get() != &m_GameSetupData)
            m_GameSetupData = *setup;
        else
            setup.release();
        // Only a setup not entered from the menu refreshes the rules screen from the shared record
        // here.
        if (!fromMenu)
            houseRules->setupScreenFromGameSetupData();
        return true;
    }
    case kUiSetupReset:
        // For a menu setup, the flag is cleared and the initial rules dropped. Both screens are
        // then refreshed from the shared record in either case.
        if (fromMenu) {
            m_flags &= ~kFlagSetupFromMenu;
            houseRules->setInitialRules(nullptr);
        }
        houseRules->setupScreenFromGameSetupData();
        ScreenOf<Screen_EnvironmentSelect>()->setupScreenFromGameSetupData();
        return true;
    case kUiRollOff:
        // The floats go to the roll-off screen as is; this case does not free them.
        ScreenOf<Screen_DiceRollOff>()->setupScreenFromGameSetupData(static_cast<float*>(data));
        Show(Screen_DiceRollOff::kId);
        return true;
    case kUiStartOfPlay:
        startOfPlay();
        return true;
    default:
        return false;
    }
}

// A game from a stored setup: the setup becomes the shared one and a busy
// notice appears, whose shown event starts the game (10183).
void UIManager::startStoredSetup(GameSetupData* setup)
{
    // A heap setup is copied into the shared record and deleted, so the caller's pointer is dead
    // afterwards. Null or the shared record itself is left alone.
    if (setup != nullptr && setup != &m_GameSetupData) {
        m_GameSetupData = *setup;
        delete setup;
    }
    bindHud();
    char16_t text[512];
    // The text is clipped to 511 characters plus the terminator.
    Utils::getString(0xdd05b656, text, 512);
    DialogInit request;
    request.type = DialogInit::kBusy;
    request.text = text;
    request.eventHandler = this;
    // Once the notice is on screen, its shown event sends the shared record back through
    // handleSetupEvent as kUiStartFromSetup, which posts kCtlStartNewGame.
    request.shownEvent = kUiStartFromSetup;
    request.shownData = &m_GameSetupData;
    request.showSecondary = 1;
    queueDialog(request, 0, Screen_Dialog::kId);
}

void UIManager::setupConfirmed(GameSetupData* setup)
{
    bindHud();
    Hide(33);
    Hide(30);
    // When the quick-games screen is up, it takes the setup and is hidden.
    if (IsUp(Screen_MyQuickGames::kId)) {
        // The quick-games screen keeps the setup; the shared record stays
        // where it is.
        auto* screen = ScreenOf<Screen_MyQuickGames>();
        // The shared record is wrapped with a no-op deleter so the shared_ptr never deletes a
        // member. Any other pointer becomes owned by the screen.
        if (setup == &m_GameSetupData)
            screen->m_pSetup = std::shared_ptr<GameSetupData>(setup, [](GameSetupData*) {});
        else
            screen->m_pSetup.reset(setup);
        // Clearing the local pointer keeps freeEventData from freeing what the screen now holds.
        setup = nullptr;
        Hide(Screen_MyQuickGames::kId);
    }
    ScreenOf<Screen_HouseRules>()->hideOnly();
    ScreenOf<Screen_EnvironmentSelect>()->hideOnly();
    // A setup handed over on the heap that no screen took is the
    // presenter's to free.
    freeEventData(kUiSetupConfirmed, setup);
}

// Seats the players around the device: two humans of a three- or four-seat
// table face each other from opposite edges (orientations 1 and 4).
void UIManager::tabletopSeating(GameSetupData* setup)
{
    if (setup == nullptr)
        return;
    PlayerSelectData* slots = setup->slots;
    // active lists the indices of the seats in the game, in seat order, and n is their count.
    int active[GameSetupData::kSlots];
    int n = 0;
    for (int i = 0; i < GameSetupData::kSlots; ++i) {
        if (slots[i].inGame)
            active[n++] = i;
    }
    // Seat 0 gets orientation 4 once two or more seats play, and seat 1 once three or more; every
    // other playing seat gets 1. With seats 0, 1 and 2 playing, this gives 4, 4, 1.
    if (slots[0].inGame)
        slots[0].orientation = n < 2 ? 1 : 4;
    if (slots[1].inGame)
        slots[1].orientation = n > 2 ? 4 : 1;
    for (int i = 2; i < GameSetupData::kSlots; ++i) {
        if (slots[i].inGame)
            slots[i].orientation = 1;
    }
    // human() is called only after n has been checked, so it never reads an unfilled entry of
    // active.
    auto human = [&](int k) { return slots[active[k]].human != 0; };
    // With three seats where only the first two are human (seats 0 to 2 as H, H, AI), the second
    // gets 1, giving 4, 1, 1. With four seats and two leading humans, the result is 4, 1, 1, 4.
    if (n == 3 && human(0) && human(1) && !human(2))
        slots[active[1]].orientation = 1;
    if (n == 4 && human(0) && human(1) && !human(2) && !human(3)) {
        slots[active[1]].orientation = 1;
        slots[active[3]].orientation = 4;
    }
    setup->houseRules.tableTopMode = 1;
    // The seated setup comes back as a confirmed setup, so setupConfirmed decides who owns it.
    enqueueEvent(kUiSetupConfirmed, setup);
}

void UIManager::startOfPlay()
{
    Hide(Screen_Dialog::kId);
    Hide(30);
    Hide(1);
    Show(16);
    Show(27);
    // The view controllers are optional. Their view is unhidden only once it has been loaded.
    if (m_viewControllers != nullptr) {
        m_viewControllers->loadViews();
        m_viewControllers->_set_visible(1);
        if (m_viewControllers->isViewLoaded())
            m_viewControllers->_get_view()->_set_hidden(0);
    }
    Show(25);
    Hide(21);
    Show(26);
}
