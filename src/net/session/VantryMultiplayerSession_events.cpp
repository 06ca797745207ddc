// The session's event table: menu actions, lobby records and the host's
// answers arrive as numbered events; "at once" rows are handled directly.

#include "net/session/VantryMultiplayerSession.h"

#include "files/localization/LocalizationManager.h"
#include "flow/GameController.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "flow/events/HouseRulesRecords.h"
#include "net/LobbyPacket.h"
#include "net/SystemPacket.h"
#include "net/VantryNetworkManager.h"
#include "net/session/HostConnector.h"
#include "net/session/SessionEvents.h"
#include "net/vNetFuns.h"
#include "screens/Screen_GameSettings2.h"
#include "screens/Screen_WiFiAvailMenu.h"
#include "ui/ScreenManager.h"

#include <cstring>
#include <memory>

namespace Qorv::VantryDavivov {

namespace {
// The result is not checked for null by any caller in this file.
ScreenController* Screen(short id)
{
    return ScreenManager::GetInstance()->GetScreenById(id);
}
} // namespace

// The three tables are tried in order and the first that claims the id stops the search; 1 is
// returned even for ids that no table claims.
int VantryMultiplayerSession::handleEvent(unsigned id, void* data)
{
    if (!handleSessionEvent(id, data) && !handleLobbyEvent(id, data))
        handleMenuEvent(id, data);
    return 1;
}

bool VantryMultiplayerSession::handleSessionEvent(unsigned id, void* data)
{
    switch (id) {
    // A zero countdown is what bootCountdownStep treats as idle, so clearing both fields here
    // stops a pending boot.
    case kMpBootCancelled:
        m_uBootTarget = 0;
        m_fBootCountdown = 0.0f;
        return true;
    case kMpBootDuringGame:
        bootDuringGame();
        return true;
    // The controller is sent to the main menu first and only then set to state 3.
    case kMpExitToMenu:
        exitToMainMenu();
        setControllerState(3);
        return true;
    // Unlike kMpAnswerConnect, this case does not take ownership of the request and leaves it
    // allocated.
    case kMpDecideSeat:
        decideFreeSeat(static_cast<JoinRequest*>(data));
        return true;
    // The request is deleted when this case ends, after it has been answered.
    case kMpAnswerConnect: {
        std::unique_ptr<JoinRequest> request(static_cast<JoinRequest*>(data));
        answerConnectRequest(request.get());
        return true;
    }
    // A null request is still consumed; a nonzero lobby field picks the lobby boot event over the
    // in-game one.
    case kMpBootConfirm: {
        std::unique_ptr<BootRequest> request(static_cast<BootRequest*>(data));
        if (request)
            bootConfirmation(request->connectionId, request->name, request->lobby != 0);
        return true;
    }
    case kMpLeave:
        leaveSession();
        return true;
    case kMpOfferBoot:
        offerBootOfCurrentSeat();
        return true;
    case kMpConnect: {
        std::unique_ptr<HostAddress> address(static_cast<HostAddress*>(data));
        connectToHost(address.get());
        return true;
    }
    case kMpAdmitReturning:
        admitReturningDevice();
        return true;
    case kMpRefuseReturning:
        refuseReturningDevice();
        return true;
    // Marks the returning device as pending so that leaveSession and wifiLost boot its connection.
    case kMpReturningPending:
        m_bPendingRejoin = true;
        return true;
    case kMpWifiLost:
        wifiLost();
        return true;
    case kMpHandshake:
        sendHandshake();
        return true;
    // Only a client of a network game sends its own name, kNameBytes long, to every connection.
    case kMpConnectRequest:
        if (isNetworkGame() && !IsServer()) {
            char16_t name[16];
            ownName(name);
            sendSystem(kSysConnectRequest, name, kNameBytes, 0, vNetworkMgr::kTxAll);
        }
        return true;
    default:
        return false;
    }
}

bool VantryMultiplayerSession::handleLobbyEvent(unsigned id, void* data)
{
    switch (id) {
    // The boot packet goes to the target alone. The target id is packed into the queued event's
    // pointer before the boot state is cleared, since clearing would lose it.
    case kMpBootInLobby: {
        LobbyPacket boot(LobbyPacket::kBoot);
        boot.setSenderNetId(int32_t(myNetId()));
        m_pTransport->txPacket(&boot, m_uBootTarget, vNetworkMgr::kTxOnly);
        enqueueEvent(kMpClientBooted, reinterpret_cast<void*>(uintptr_t(m_uBootTarget)));
        m_uBootTarget = 0;
        m_fBootCountdown = 0.0f;
        return true;
    }
    // The connection id travels as the pointer's value, not as a pointed-to object.
    case kMpClientBooted:
        ClientBooted(unsigned(reinterpret_cast<uintptr_t>(data)));
        return true;
    case kMpSendReadiness: {
        LobbyPacket ready(LobbyPacket::kReadiness);
        ready.setSenderNetId(int32_t(myNetId()));
        // Only the low byte of the pointer value is used as the readiness flag.
        ready.m_cReady = uint8_t(reinterpret_cast<uintptr_t>(data) & 0xFF);
        m_pTransport->txPacket(&ready, 0, vNetworkMgr::kTxAll);
        return true;
    }
    case kMpSendToken: {
        // The string is owned and deleted here; a null pointer sends an empty token.
        std::unique_ptr<std::string> token(static_cast<std::string*>(data));
        LobbyPacket choice(LobbyPacket::kTokenChoice);
        choice.setSenderNetId(int32_t(myNetId()));
        choice.setChosenToken(token ? *token : std::string());
        m_pTransport->txPacket(&choice, 0, vNetworkMgr::kTxAll);
        return true;
    }
    // The net id travels as the pointer's value.
    case kMpClientDropped:
        ClientDropped(int32_t(reinterpret_cast<intptr_t>(data)));
        return true;
    case kMpClientJoin: {
        std::unique_ptr<GameSetupClientJoin> join(static_cast<GameSetupClientJoin*>(data));
        ClientJoinAttempt(join.get());
        return true;
    }
    case kMpClientReadiness: {
        std::unique_ptr<GameSetupClientReadiness> r(static_cast<GameSetupClientReadiness*>(data));
        ClientReadiness(r.get());
        return true;
    }
    case kMpClientToken: {
        std::unique_ptr<GameSetupClientTokenChange> r(
            static_cast<GameSetupClientTokenChange*>(data));
        ClientTokenChange(r.get());
        return true;
    }
    case kMpAskHouseRules:
        // The new house-rules object is handed to the presenter together with the event.
        postUI(kUiHouseRulesForPeer, new HouseRulesTransmitData());
        return true;
    case kMpSyncLobby:
        SyncData(UIManager::m_GameSetupData);
        return true;
    // The grant goes only to the connection carried in the pointer's value, and the admission hold
    // ends at the same time.
    case kMpSeatGranted: {
        LobbyPacket granted(LobbyPacket::kSeatGranted);
        granted.setSenderNetId(int32_t(myNetId()));
        granted.m_cSeatGranted = 1;
        m_pTransport->txPacket(
            &granted, unsigned(reinterpret_cast<uintptr_t>(data)), vNetworkMgr::kTxOnly);
        m_pTransport->setAdmissionHoldCountdown(-1.0f);
        return true;
    }
    case kMpEndAdmissionHold:
        m_pTransport->setAdmissionHoldCountdown(-1.0f);
        return true;
    case kMpAdoptSetup: {
        std::unique_ptr<GameSetupData> setup(static_cast<GameSetupData*>(data));
        adoptSetup(setup.get());
        return true;
    }
    case kMpSendHouseRules: {
        std::unique_ptr<HouseRulesTransmitData> rules(static_cast<HouseRulesTransmitData*>(data));
        sendHouseRules(rules.get());
        return true;
    }
    default:
        return false;
    }
}

bool VantryMultiplayerSession::handleMenuEvent(unsigned id, void* data)
{
    switch (id) {
    case kMpOpenGameSettings:
        // The browser stop is queued rather than done here, while the screen swap happens at once.
        enqueueEvent(kMpStopBrowser, nullptr);
        Screen(Screen_WiFiAvailMenu::kId)->hide(0);
        Screen(Screen_GameSettings2::kId)->show();
        return true;
    case kMpJoinDialogShown:
        // The same HostAddress pointer is forwarded, so kMpConnect becomes its owner and deletes
        // it.
        enqueueEvent(kMpConnect, data);
        return true;
    case kMpContinueAsClient: {
        enqueueEvent(kMpStopBrowser, nullptr);
        if (UIManager* ui = UIManager::getInstance())
            ui->setHudType(UIManager::kHudGame);
        // Records that this device resumed a session as a client before the server list performs
        // the continue.
        m_bResumedSession = true;
        auto* list = static_cast<Screen_WiFiAvailMenu*>(Screen(Screen_WiFiAvailMenu::kId));
        list->ContinueAsClient();
        list->hide(0);
        return true;
    }
    case kMpStopJoining:
        // Called directly rather than queued so that the browser is stopped before StopClient
        // runs.
        handleEvent(kMpStopBrowser, nullptr);
        StopClient();
        return true;
    case kMpRestartBrowsing:
        // Both follow-ups are queued, browsing the last host first.
        enqueueEvent(kMpBrowseLastHost, nullptr);
        enqueueEvent(kMpSaveFlag, nullptr);
        return true;
    case kMpStopBrowser:
    case kMpBrowserOff:
        // Both ids stop the browser the same way.
        m_pTransport->stopNetBrowser();
        return true;
    case kMpStartBrowser:
        m_pTransport->startNetBrowser(GameController::getSelectedRuleSet());
        // A fresh browse resets the handshake mode to 0, as connectToHost also does.
        m_iHandshakeMode = 0;
        return true;
    case kMpBrowseAgain:
        // An off event and then an on event are queued, in that order.
        enqueueEvent(kMpBrowserOff, nullptr);
        enqueueEvent(kMpStartBrowser, nullptr);
        return true;
    case kMpSeatedAsClient:
        // Client roles are set before the settings screen is queued, and the controller enters
        // state 10, the state ClientDrop tests for lobby drops.
        setRoles(true, false);
        enqueueEvent(kMpOpenGameSettings, nullptr);
        setControllerState(10);
        return true;
    case kMpWaitForHost:
        waitForHost();
        return true;
    case kMpHost:
        // Server roles are set before the server starts with the selected rule set, followed by
        // the same state 10.
        setRoles(true, true);
        StartServer(GameController::getSelectedRuleSet());
        setControllerState(10);
        return true;
    case kMpStopBrowsing:
        enqueueEvent(kMpBrowserOff, nullptr);
        return true;
    case kMpBrowseLastHost:
        // Nothing happens unless both a last host address and a port were recorded; browsing uses
        // the stored rule set name rather than the selected one.
        if (m_uLastHostAddress != 0 && m_usLastHostPort != 0)
            m_pTransport->startNetBrowser(m_RuleSetName);
        return true;
    case kMpHostAgain:
        enqueueEvent(kMpHost, nullptr);
        return true;
    default:
        return false; // 10036, 10066, 10070 and unknown ids: no effect
    }
}

// Frees the heap payload of each id whose data is an object. Ids whose data is a packed integer or
// nothing fall through untouched.
void VantryMultiplayerSession::releaseEventData(unsigned id, void* data)
{
    switch (id) {
    case kMpDecideSeat:
    case kMpAnswerConnect:
        delete static_cast<JoinRequest*>(data);
        return;
    case kMpBootConfirm:
        delete static_cast<BootRequest*>(data);
        return;
    case kMpConnect:
    // kMpJoinDialogShown carries the same HostAddress type that it forwards to kMpConnect.
    case kMpJoinDialogShown:
        delete static_cast<HostAddress*>(data);
        return;
    case kMpSendToken:
        delete static_cast<std::string*>(data);
        return;
    case kMpClientJoin:
        delete static_cast<GameSetupClientJoin*>(data);
        return;
    case kMpClientReadiness:
        delete static_cast<GameSetupClientReadiness*>(data);
        return;
    case kMpClientToken:
        delete static_cast<GameSetupClientTokenChange*>(data);
        return;
    case kMpAdoptSetup:
        delete static_cast<GameSetupData*>(data);
        return;
    case kMpSendHouseRules:
        delete static_cast<HouseRulesTransmitData*>(data);
        return;
    default:
        return;
    }
}

void VantryMultiplayerSession::leaveSession()
{
    // Teardown happens only when a controller exists, but the transport is replaced in every case.
    if (m_pController != nullptr) {
        // A device still waiting to return is booted before the server is killed.
        if (m_bPendingRejoin)
            BootClient(m_uReturningConnectionId);
        setRoles(false, false);
        m_pTransport->killServer();
        m_bAllReady = 0;
        StopClient();
    }
    newTransport();
}

void VantryMultiplayerSession::wifiLost()
{
    m_pTransport->stopNetBrowser();
    // Larger type for the languages whose text is short.
    const auto* strings = m_pController->GetLocalizationManager();
    const int language = strings != nullptr ? strings->GetLanguage() : -1;
    // For example, language 4 gives size 32 and languages 5, 6 and 11 give 34. Any other language,
    // or no localization manager, gives -1.
    const short size = language == 4                         ? 32
        : (language == 5 || language == 6 || language == 11) ? 34
                                                             : -1;
    char16_t text[256];
    Utils::getString(4228102177u, text, 256);
    // The dialog cannot be deferred, and accepting it leads to kMpExitToMenu.
    queueDialog(1, text, kMpExitToMenu, this, false, size);
    // The role is read before both flags are cleared so the branch below still knows whether this
    // device was hosting.
    const bool hosting = m_bHosting;
    m_bHosting = m_bJoined = false;
    if (hosting) {
        if (m_bPendingRejoin)
            BootClient(m_uReturningConnectionId);
        setRoles(false, false);
        m_pTransport->killServer();
        m_bAllReady = 0;
    } else {
        StopClient();
    }
    setControllerState(3);
}

void VantryMultiplayerSession::waitForHost()
{
    char16_t text[256];
    Utils::getString(209492222u, text, 256);
    if (UIManager* ui = UIManager::getInstance()) {
        // The dialog only offers decline, which leads to the main menu; the roles and rule set
        // below are applied without waiting for it.
        DialogInit request;
        request.type = DialogInit::kDeclineOnly;
        request.text = text;
        request.eventHandler = this;
        request.declineExitEvent = kMpExitToMenu;
        ui->queueDialog(request, 0, 19);
    }
    setRoles(true, false);
    m_bWaitingForHost = 1;
    GameController::setSelectedRuleSet(m_RuleSetName);
    // The controller is dereferenced without a check, so a controller must be attached.
    m_pController->setUIFromRules();
}

void VantryMultiplayerSession::bootConfirmation(
    int32_t connectionId, const char16_t* name, bool lobby)
{
    // The target is stored before the dialog so that both accept events can read it. It stays set
    // when there is no presenter, which makes offerBootOfCurrentSeat refuse further offers.
    m_uBootTarget = unsigned(connectionId);
    char16_t text[256];
    formatText(text, 256, 1651804247u, name);
    UIManager* ui = UIManager::getInstance();
    if (ui == nullptr)
        return;
    DialogInit request;
    request.type = DialogInit::kQuestion;
    request.text = text;
    request.eventHandler = this;
    // A lobby boot and an in-game boot lead to different accept events, and declining leads to
    // kMpBootCancelled in both cases.
    request.acceptExitEvent = lobby ? kMpBootInLobby : kMpBootDuringGame;
    request.declineExitEvent = kMpBootCancelled;
    ui->queueDialog(request, 0, 19);
}

} // namespace Qorv::VantryDavivov
