/*
 * The session object and its frame step. Install makes the manager factory create sessions, and
 * Session recovers one from Get(). The constructor makes the packet transport; newTransport
 * replaces it, dropping the connector and every queued or waiting packet, and Init hands it to the
 * controller's game. UpdateNetGame runs its steps in a fixed order each frame. Client sync and a
 * lost host may end the frame early, and the lobby, boot, handshake and packet steps run only in a
 * network game. Role changes (StartServer, StopServer, StopClient, Reset) reset the fields those
 * steps read.
 */
#include "net/session/VantryMultiplayerSession.h"

#include "core/trace/TracePoint.h"
#include "flow/GameController.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "net/GameStatePacket.h"
#include "net/LobbyPacket.h"
#include "net/SystemPacket.h"
#include "net/VantryNetworkManager.h"
#include "net/session/HostConnector.h"
#include "net/session/SessionEvents.h"
#include "screens/Screen_WiFiAvailMenu.h"
#include "ui/ScreenManager.h"

#include <cstring>
#include <memory>

namespace Qorv::VantryDavivov {

void VantryMultiplayerSession::Install()
{
    SetFactory([]() -> VantryMultiplayerManager* { return new VantryMultiplayerSession(); });
}

VantryMultiplayerSession* VantryMultiplayerSession::Session()
{
    // Null when Get() returns a manager of another type.
    return dynamic_cast<VantryMultiplayerSession*>(Get());
}

VantryMultiplayerSession::VantryMultiplayerSession()
{
    newTransport();
}

VantryMultiplayerSession::~VantryMultiplayerSession()
{
    // The connector's destructor joins a thread that calls createClient on a transport, so it goes
    // before the transport is deleted.
    discardQueuedEvents();
    delete m_pConnector;
    delete m_pDeferred;
    // The game is unhooked only while this session's controller is still the global one.
    if (m_pController != nullptr && m_pController == GameController::sGameController)
        m_pController->game().setNetworkMgr(nullptr);
    delete m_pTransport;
}

void VantryMultiplayerSession::newTransport()
{
    // Held, waiting and unseated entries belong to the old transport's connections, so they go
    // with it.
    delete m_pConnector;
    m_pConnector = nullptr;
    m_HeldPackets.clear();
    m_WaitingPackets.clear();
    m_Unseated.clear();
    delete m_pTransport;
    m_pTransport
        = new VantryNetworkManager(&VantryMultiplayerSession::NetworkManagerCallback, this);
    if (m_pController != nullptr)
        m_pController->game().setNetworkMgr(m_pTransport);
}

void VantryMultiplayerSession::Init(GameController* controller)
{
    m_pController = controller;
    if (controller != nullptr)
        controller->game().setNetworkMgr(m_pTransport);
}

int VantryMultiplayerSession::UpdateNetGame(float dt)
{
    // 0 when the session has nothing to run. Otherwise 1 means the frame stopped early, and the
    // last step's result is returned.
    if (m_pTransport == nullptr || m_pController == nullptr)
        return 0;
    showDeferredDialog();
    processEvents();
    checkWifi(dt);
    connectStep();
    if (clientSyncStep())
        return 1;
    if (lostHostStep() != 0)
        return 1;
    if (!isNetworkGame())
        return 1;
    bootCountdownStep(dt);
    handshakeTimeoutStep(dt);
    unseatedStep(dt);
    waitingPacketsStep(dt);
    auctionSnapshotStep();
    CheckLobbyPackets();
    CheckHouseRulesPackets();
    // 1 when no transport remains after the steps above.
    return m_pTransport != nullptr ? CheckSystemPacket() : 1;
}

void VantryMultiplayerSession::showDeferredDialog()
{
    if (m_pDeferred == nullptr || !canShowDialogs())
        return;
    // Cleared before queueing; the unique_ptr frees the record once queueDialog has copied its
    // text.
    std::unique_ptr<DeferredDialog> d(m_pDeferred);
    m_pDeferred = nullptr;
    queueDialog(d->type, d->text, d->acceptEvent, d->target);
}

void VantryMultiplayerSession::checkWifi(float dt)
{
    // Counts down even outside a session. After 10 idle seconds the timer is -5, so the first
    // hosted or joined frame checks Wi-Fi at once.
    m_fWifiCheckTimer -= dt;
    if (!m_bHosting && !m_bJoined)
        return;
    if (m_fWifiCheckTimer < 0.0f) {
        // Re-armed, so connectivity is checked at most every kWifiCheckSeconds.
        m_fWifiCheckTimer = kWifiCheckSeconds;
        if (!m_pController->IsConnectedToWifiNetwork())
            enqueueEvent(kMpWifiLost, nullptr);
    }
}

// A client accepted into the lobby or back into a game applies the host's
// sync packet; true when the frame ends here.
bool VantryMultiplayerSession::clientSyncStep()
{
    // -1 means not accepted by a host. A host, or a game already running, has no sync to apply.
    if (m_iAcceptCode == -1 || IsServer() || gameRunning())
        return false;
    // Until the sync succeeds, only a returning client (code 2) can end the frame, and only once
    // rejoinTimedOut says it left.
    if (!game()->syncFromServer())
        return m_iAcceptCode == 2 && rejoinTimedOut();
    CheckLobbyPackets();
    m_pTransport->getLastHostData(m_uLastHostAddress, m_usLastHostPort);
    m_RuleSetName = GameController::getSelectedRuleSet();
    if (m_iAcceptCode == 2) {
        // Back in the running game.
        m_pTransport->setLostHostCountdown(-1.0f);
        m_bWaitingForHost = 0;
        postUI(kUiHideDialog);
        enqueueEvent(kMpContinueAsClient, nullptr);
    } else {
        postUI(kUiReadyAsClient);
    }
    return false;
}

int VantryMultiplayerSession::lostHostStep()
{
    // Re-arming to -1 first makes the dialog appear once per countdown.
    if (m_pTransport->getLostHostCountdown() != 0.0f)
        return 0;
    m_pTransport->setLostHostCountdown(-1.0f);
    ShowLostHostDialog();
    // A client waiting for its host gives up and ends the frame. Otherwise a client is stopped,
    // and a host carries on.
    if (m_bWaitingForHost) {
        exitToMainMenu();
        return 1;
    }
    if (!IsServer())
        StopClient();
    return 0;
}

void VantryMultiplayerSession::handshakeTimeoutStep(float dt)
{
    // 0 means no handshake is pending.
    if (m_fHandshakeTimer == 0.0f)
        return;
    // From 5.0 s at 0.016 s a frame, the timer goes negative after about 313 frames.
    m_fHandshakeTimer -= dt;
    if (m_fHandshakeTimer >= 0.0f)
        return;
    // A host that does not know the handshake: version 1.
    m_fHandshakeTimer = 0.0f;
    m_uServerNetVersion = 1;
    m_pTransport->setServerVersion(1);
    sendConnectRequest(m_iHandshakeMode == 1 ? kSysConnectRequest2 : kSysConnectRequest);
    // Clearing the timer and mode keeps the timeout from sending a second request.
    m_iHandshakeMode = -1;
}

void VantryMultiplayerSession::auctionSnapshotStep()
{
    if (!gameRunning() || !auctionSnapshotWanted())
        return;
    // popPacket hands over the packet, and the unique_ptr deletes it on every return.
    std::unique_ptr<vPacket> raw(m_pTransport->popPacket(vPacket::kTypeGameState));
    if (!raw)
        return;
    auto& state = static_cast<GameStatePacket&>(*raw);
    // Only the two auction states carry a snapshot, and only of its size.
    if ((state.getState() != 31 && state.getState() != 34) || state.getDataSize() != 32) {
        QORV_TRACE_ERROR(
            "Net", "game state %d of %d bytes dropped", state.getState(), state.getDataSize());
        return;
    }
    // Reached only for 32 bytes in one of the two states.
    m_pController->updateAuctionFromData(
        state.getState(), reinterpret_cast<const char*>(state.getData()));
}

int VantryMultiplayerSession::StartServer(const std::string& ruleSetName)
{
    if (m_pController == nullptr || m_pTransport == nullptr)
        return 0;
    // Browsing stops before hosting begins.
    m_pTransport->stopNetBrowser();
    GameSetupData& setup = UIManager::m_GameSetupData;
    char16_t name[16];
    ownName(name);
    // Only the first seat that is in the game and human becomes the host's own seat, with
    // connection 0.
    for (PlayerSelectData& seat : setup.slots) {
        if (seat.inGame && seat.human) {
            seat.clientId = int32_t(myNetId());
            std::memcpy(seat.name, name, sizeof name);
            seat.connectionId = 0;
            break;
        }
    }
    setup.ownSeat = 0;
    // Seventeen zeroed characters and sixteen copied, so the name handed on always ends with a
    // zero.
    char16_t hostName[17] = {};
    std::memcpy(hostName, name, sizeof name);
    int unused = 0;
    // The first output is ignored. On failure the roles stay unchanged and 0 is returned.
    if (m_pTransport->createServer(unused, hostName, ruleSetName) != vNetworkMgr::kResultOk)
        return 0;
    setRoles(true, true);
    m_bAllReady = 0;
    return 1;
}

int VantryMultiplayerSession::StopServer()
{
    if (m_pController == nullptr)
        return 0;
    // A returning device still waiting for admission is booted before the server goes.
    if (m_bPendingRejoin)
        BootClient(m_uReturningConnectionId);
    setRoles(false, false);
    m_pTransport->killServer();
    m_bAllReady = 0;
    return 1;
}

int VantryMultiplayerSession::StopClient()
{
    if (m_pController == nullptr)
        return 0;
    // Clearing the timer keeps a pending handshake timeout from sending a connect request after
    // the client has stopped.
    m_fHandshakeTimer = 0.0f;
    setRoles(false, false);
    m_pTransport->killClient();
    // Back to -1 so clientSyncStep no longer runs.
    m_iAcceptCode = -1;
    m_iHostConnectionId = -1;
    return 1;
}

bool VantryMultiplayerSession::IsServer() const
{
    return m_pController != nullptr && m_pController->isServer();
}

void VantryMultiplayerSession::BootClient(unsigned connectionId)
{
    // The target must be set before the event runs, since the event is handled at once, not
    // queued.
    m_uBootTarget = connectionId;
    handleEvent(kMpBootDuringGame, nullptr);
}

void VantryMultiplayerSession::AcceptPendingClient()
{
    if (!IsServer() || !m_bPendingRejoin)
        return;
    // Cleared first, so a repeated call does nothing.
    m_bPendingRejoin = false;
    handleEvent(kMpAdmitReturning, nullptr);
}

void VantryMultiplayerSession::StopWifi()
{
    m_pTransport->stopNetBrowser();
}

void VantryMultiplayerSession::ShowLostHostDialog()
{
    queueTextDialog(1, 1397851408u, kMpExitToMenu, gameRunning());
}

int VantryMultiplayerSession::LostHost()
{
    const int state = controllerState();
    // In two controller states the loss is ignored and 0 is returned; otherwise the client stops
    // and the dialog shows, and 1 is returned.
    if (state == 9 || state == 43)
        return 0;
    StopClient();
    ShowLostHostDialog();
    return 1;
}

void VantryMultiplayerSession::Boot(bool duringGame)
{
    StopClient();
    queueTextDialog(1, duringGame ? 1397851408u : 2011422715u, kMpExitToMenu);
}

void VantryMultiplayerSession::Reset()
{
    m_fHandshakeTimer = 0.0f;
    m_fBootCountdown = 0.0f;
    m_fWifiCheckTimer = kWifiCheckSeconds;
    m_uServerNetVersion = kNetVersion;
    clearReturning();
    m_iAcceptCode = -1;
    m_iHostConnectionId = -1;
    m_uBootTarget = 0;
    m_sDroppedSeat = -1;
    m_bWaitingForHost = 0;
    m_bHosting = m_bJoined = false;
    m_iHandshakeMode = -1;
    m_uLastHostAddress = 0;
    m_usLastHostPort = 0;
    m_bAllReady = 0;
    m_PreConnection.clear();
    delete m_pDeferred;
    m_pDeferred = nullptr;
    // Last, so the fresh transport is installed into the game after every field is reset.
    newTransport();
}

void VantryMultiplayerSession::NetworkManagerCallback(
    void*, uint32_t address, uint32_t port, bool found)
{
    // The user pointer is ignored. Without the list screen, the result is dropped.
    auto* list = static_cast<Screen_WiFiAvailMenu*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_WiFiAvailMenu::kId));
    if (list != nullptr)
        list->NetworkManagerCallback(nullptr, address, port, found);
}

unsigned VantryMultiplayerSession::PopPreConnectionVersion(unsigned connectionId)
{
    // Each record is used once and erased.
    auto it = m_PreConnection.find(connectionId);
    if (it == m_PreConnection.end())
        return IsServer() ? 1u : m_uServerNetVersion;
    const PreConnection record = it->second;
    m_PreConnection.erase(it);
    if (!record.valid)
        return 1;
    // Capped at kNetVersion: a highest of 7 gives 6, and a highest of 4 gives 4.
    return record.highest < kNetVersion ? record.highest : kNetVersion;
}

} // namespace Qorv::VantryDavivov
