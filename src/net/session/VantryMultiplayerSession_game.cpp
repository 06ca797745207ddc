// The running game: a dropped device coming back into its seat, devices
// dropping out or being booted, and what clients do when the host tells them.
// Each seat is tied to the connection that plays it: a device may come back
// only into a seat whose connection is gone and that its own net id held
// since its first join.

#include "net/session/VantryMultiplayerSession.h"

#include "core/trace/TracePoint.h"
#include "flow/GameController.h"
#include "flow/TextFormat.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "net/GameStatePacket.h"
#include "net/SyncGamePacket.h"
#include "net/SystemPacket.h"
#include "net/VantryNetworkManager.h"
#include "net/session/HostConnector.h"
#include "net/session/SessionEvents.h"
#include "net/session/SessionWire.h"
#include "net/vNetFuns.h"
#include "platform/net/Address.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Qorv::VantryDavivov {

namespace {
constexpr int kStateAuction = 31;
constexpr int kStateAuctionReenter = 34;
constexpr unsigned kCtlTradeDialogClosed = 10251;
constexpr int kSnapshotSize = 32;

bool InAuction(int state)
{
    return state == kStateAuction || state == kStateAuctionReenter;
}
} // namespace

bool VantryMultiplayerSession::connectionPlaysSeat(unsigned connectionId, int seat)
{
    NetGame* g = game();
    return g != nullptr && seat >= 0 && seat < g->getNumPlayers()
        && g->seat(short(seat)).getConnectionId() == connectionId;
}

void VantryMultiplayerSession::clearReturning()
{
    m_bPendingRejoin = false;
    m_iReturningNetId = 0;
    m_sRejoinSeat = -1;
    m_uReturningConnectionId = 0;
    std::memset(m_ReturningName, 0, sizeof m_ReturningName);
}

void VantryMultiplayerSession::returnConnectRequest(
    const SystemPacket& packet, bool hasVersion, unsigned highest)
{
    const unsigned conn = packet.getConnectionId();
    int reason = 0;
    const bool oldDevicesMayPlay
        = m_bCheats == 0 && UIManager::m_GameSetupData.houseRules.jackpotRule != -2;
    if (gameRunning() && (oldDevicesMayPlay || (hasVersion && highest > 2))) {
        clearReturning();
        m_iReturningNetId = packet.getSenderId();
        m_uReturningConnectionId = conn;
        if (packet.getDataSize() >= kNameBytes)
            std::memcpy(m_ReturningName, packet.getData(), kNameBytes);
        NetGame* g = game();
        for (short s = 0; s < g->getNumPlayers(); ++s) {
            NetPlayer& p = g->seat(s);
            const unsigned id = unsigned(m_iReturningNetId);
            // Only the device that held the seat from its first join, and
            // only while the seat's own connection is gone.
            const unsigned held = p.getConnectionId();
            if (id == 0 || p.getClientId(false) != id || p.getClientId(true) != id || p.isBankrupt()
                || (held != 0 && m_pTransport->isConnectionAvailable(held)))
                continue;
            m_sRejoinSeat = s;
            m_bPendingRejoin = true;
            m_pTransport->serverWaitingClient(conn);
            return;
        }
        clearReturning();
    } else if (gameRunning()) {
        reason = 3;
    }
    if (!hasVersion) {
        m_pTransport->serverDenyClient(conn, reason);
        return;
    }
    if (reason == 0)
        m_pTransport->serverDenyClient(conn, 0);
    m_pTransport->serverBootClient(conn);
}

void VantryMultiplayerSession::admitReturningDevice()
{
    const unsigned conn = m_uReturningConnectionId;
    const short seat = m_sRejoinSeat;
    NetGame* g = game();
    if (seat < 0 || seat >= g->getNumPlayers() || conn == 0
        || !m_pTransport->isConnectionKnown(conn)) {
        queueTextDialog(1, 2119777473u, -1);
        clearReturning();
        return;
    }
    const int state = controllerState();
    if (InAuction(state)) {
        if (m_pController->m_iAuctionState == 8)
            m_pController->updateAuction(1.5f);
        if (m_pController->m_iAuctionState == 1)
            m_pController->updateAuction(0.0f);
        if (m_pController->m_iAuctionState == 9)
            m_pController->updateAuction(0.0f);
    }
    NetPlayer& p = g->seat(seat);
    char16_t name[17] = {};
    std::memcpy(name, m_ReturningName, sizeof m_ReturningName);
    p.setClientId(unsigned(m_iReturningNetId), false);
    p.setConnectionId(conn);
    p.setHuman(true);
    p.setName(name);
    const unsigned version = PopPreConnectionVersion(conn);
    p.setNetVersion(version);
    admit(conn, 2, version);
    std::unique_ptr<SyncGamePacket> sync(g->createSyncGamePacket(version));
    if (sync)
        m_pTransport->txPacket(sync.get(), conn, vNetworkMgr::kTxOnly);
    if (InAuction(controllerState())) {
        GameStatePacket snapshot(controllerState());
        snapshot.initPayload(kSnapshotSize);
        uint8_t* d = snapshot.getData();
        SessionWire::put16(d, m_pController->m_iAuctionState);
        SessionWire::put16(d + 2, g->getAuctionPropertyID());
        SessionWire::put16(d + 4, m_pController->m_iAuctionSeat);
        SessionWire::put16(d + 6, m_pController->m_iAuctionHumanSeat);
        SessionWire::put16(d + 8, m_pController->m_iAuctionBidder);
        SessionWire::put16(d + 10, m_pController->m_iAuctionAux);
        SessionWire::put32(d + 12, g->getCurrentMaxAuctionBid());
        for (short s = 0; s < 4; ++s)
            SessionWire::put32(
                d + 16 + 4 * s, s < g->getNumPlayers() ? g->getPlayerAuctionBid(s) : 0);
        m_pTransport->txPacket(&snapshot, conn, vNetworkMgr::kTxOnly);
    }
    leaveTradeOf(seat);
    queueJoinedDialog(p.getName());
    uint8_t payload[26] = {};
    SessionWire::put16(payload, seat);
    SessionWire::put32(payload + 2, m_iReturningNetId);
    std::memcpy(payload + 6, m_ReturningName, kNameBytes);
    sendSystem(kSysPlayerJoined, payload, sizeof payload, 0, vNetworkMgr::kTxAll);
    clearReturning();
}

void VantryMultiplayerSession::refuseReturningDevice()
{
    const unsigned conn = m_uReturningConnectionId;
    if (PopPreConnectionVersion(conn) < 2)
        m_pTransport->serverDenyClient(conn, 0);
    else
        m_pTransport->serverBootClient(conn);
    m_sRejoinSeat = -1;
    m_bPendingRejoin = false;
}

void VantryMultiplayerSession::leaveTradeOf(int seat)
{
    if (tradeInvolves(seat))
        m_pController->exitTrade();
}

// "<seat's name> has joined" as an information dialog.
void VantryMultiplayerSession::queueJoinedDialog(const char16_t* name)
{
    char16_t joined[256], format[256], text[256];
    Utils::getString(1308546102u, joined, 256);
    Utils::getString(2646960309u, format, 256);
    FormatText(text, 256, format, {TextArg(joined), TextArg(name)});
    queueDialog(1, text, -1, nullptr);
}

void VantryMultiplayerSession::PlayerJoined(const SystemPacket& packet)
{
    if (!gameRunning() || packet.getDataSize() < 6 + kNameBytes)
        return;
    const uint8_t* d = packet.getData();
    const short seat = SessionWire::get16(d);
    if (seat < 0 || seat >= game()->getNumPlayers())
        return;
    NetPlayer& p = game()->seat(seat);
    const unsigned netId = unsigned(SessionWire::get32(d + 2));
    char16_t name[17] = {};
    std::memcpy(name, d + 6, kNameBytes);
    p.setClientId(netId, false);
    p.setConnectionId(packet.getConnectionId());
    p.setHuman(true);
    p.setName(name);
    if (tradeInvolves(seat)) {
        m_pController->generateAndSendShowTradeIndicatorIcons(0);
        m_pController->exitTrade();
    }
    if (netId != myNetId()) {
        queueJoinedDialog(p.getName());
    }
}

void VantryMultiplayerSession::PlayerLeft(const SystemPacket& packet)
{
    if (packet.getDataSize() < 2 || game() == nullptr)
        return;
    const short seat = SessionWire::get16(packet.getData());
    if (seat < 0 || seat >= game()->getNumPlayers())
        return;
    leaveTradeOf(seat);
    NetPlayer& p = game()->seat(seat);
    p.setHuman(false);
    char16_t text[256];
    formatText(text, 256, 220074954u, p.getName());
    queueDialog(1, text, -1, nullptr, true);
}

// Session packets arrive ahead of the game packets sent before them, which
// the game takes only as it plays on; a packet that changes who plays a seat
// waits until the game has caught up with it, so that every device changes
// the seat at the same point of the game:
// - on the host, a device's departure (reported by the transport as soon as
//   the connection ends) waits for the actions the device sent before it
//   left, and for the end of its turn under way (its last actions taken,
//   their outcome not yet played out), at most kDropWaitSeconds of the
//   game's time: they are neither refused nor played on for a computer seat;
// - on a client, a player's leaving or joining waits for the game packets
//   the host sent before it.
bool VantryMultiplayerSession::departureWaits(unsigned connection) const
{
    if (m_pTransport->holdsReceived(vPacket::kTypeGame, connection))
        return true;
    const NetGame* g = game();
    const short current = g->getCurrentPlayerID();
    return gameRunning() && current >= 0 && current < g->getNumPlayers()
        && m_pController->game().seat(current).getConnectionId() == connection;
}

bool VantryMultiplayerSession::mustWaitForGame(const SystemPacket& packet, float waited) const
{
    switch (packet.getCommand()) {
    case kSysClientDropped:
        return IsServer() && waited < kDropWaitSeconds && departureWaits(packet.getConnectionId());
    case kSysPlayerLeft:
    case kSysPlayerJoined:
        return !IsServer()
            && m_pTransport->holdsReceivedBefore(vPacket::kTypeGame, packet.m_uReceivedSerial);
    default:
        return false;
    }
}

bool VantryMultiplayerSession::waitForGame(std::unique_ptr<vPacket>& packet)
{
    const auto& system = static_cast<const SystemPacket&>(*packet);
    // Behind a waiting one, a packet of the same kinds waits too: their order stays.
    const int command = system.getCommand();
    const bool seatChange
        = command == kSysClientDropped || command == kSysPlayerLeft || command == kSysPlayerJoined;
    if (!seatChange || (m_WaitingPackets.empty() && !mustWaitForGame(system, 0.0f)))
        return false;
    m_WaitingPackets.push_back({std::move(packet), 0.0f});
    return true;
}

void VantryMultiplayerSession::waitingPacketsStep(float dt)
{
    for (WaitingPacket& waiting : m_WaitingPackets)
        waiting.waited += dt;
    std::vector<std::unique_ptr<vPacket>> due;
    while (!m_WaitingPackets.empty()) {
        WaitingPacket& front = m_WaitingPackets.front();
        if (mustWaitForGame(static_cast<const SystemPacket&>(*front.packet), front.waited))
            break;
        due.push_back(std::move(front.packet));
        m_WaitingPackets.pop_front();
    }
    // Handling one may end the session (and with it the list above).
    for (const std::unique_ptr<vPacket>& packet : due) {
        int result = 1;
        bool stop = false;
        handleSystemPacket(static_cast<SystemPacket&>(*packet), result, stop);
    }
}

// A connection that goes frees only the lobby seat it plays: a device that
// claimed another's net id and never joined leaves that seat alone.
bool VantryMultiplayerSession::lobbySeatPlayedBy(int32_t netId, const SystemPacket& packet) const
{
    for (const PlayerSelectData& seat : UIManager::m_GameSetupData.slots) {
        if (netId != 0 && seat.clientId == netId)
            return unsigned(seat.connectionId) == packet.getConnectionId();
    }
    return false;
}

int VantryMultiplayerSession::ClientDrop(const SystemPacket& packet)
{
    if (packet.getDataSize() < 4)
        return 0;
    const int32_t lost = SessionWire::get32(packet.getData());
    // Once the game is decided no seat is left to play on.
    if (!gameRunning() || game()->isGameOver()) {
        m_Unseated.erase(packet.getConnectionId());
        if (IsServer() && controllerState() == 10 && lobbySeatPlayedBy(lost, packet))
            enqueueEvent(kMpClientDropped, reinterpret_cast<void*>(intptr_t(lost)));
        return 0;
    }
    const bool returning = m_bPendingRejoin && lost == m_iReturningNetId;
    NetGame* g = game();
    for (short s = 0; s < g->getNumPlayers(); ++s) {
        NetPlayer& p = g->seat(s);
        const bool booted = m_uBootTarget != 0 && p.getConnectionId() == m_uBootTarget;
        if (p.getClientId(false) != unsigned(lost) && !booted)
            continue;
        // A pending return of the same device does not own the seat yet.
        if (returning) {
            clearReturning();
            if (tradeInvolves(s)) {
                m_pController->exitTrade();
                m_pController->exitTradeComplete();
            }
            return 0;
        }
        if (booted) {
            m_fBootCountdown = 0.0f;
            m_uBootTarget = 0;
            p.setClientId(0, true);
        }
        p.setHuman(false);
        p.setConnectionId(0);
        if (controllerState() == kStateAuction && m_pController->m_iAuctionSeat == s)
            m_pController->auctionHaveAIBid();
        m_sDroppedSeat = s;
        char16_t text[256];
        formatText(text, 256, 220074954u, p.getName());
        const bool trade = tradeInvolves(s);
        queueDialog(1, text, trade ? int(kCtlTradeDialogClosed) : -1,
            trade ? static_cast<EventHandler*>(m_pController) : nullptr, true);
        uint8_t payload[2 + kNameBytes] = {};
        SessionWire::put16(payload, s);
        std::memcpy(payload + 2, p.getName(), kNameBytes);
        sendSystem(kSysPlayerLeft, payload, sizeof payload, 0, vNetworkMgr::kTxAll);
        return 0;
    }
    // A device that played no seat (a return that never got one) leaves
    // the game as it is.
    if (returning)
        clearReturning();
    return 0;
}

void VantryMultiplayerSession::bootDuringGame()
{
    const unsigned target = m_uBootTarget;
    sendSystemInts(kSysBoot, {1}, target, vNetworkMgr::kTxOnly);
    m_fBootCountdown = kBootSeconds;
    for (PlayerSelectData& seat : UIManager::m_GameSetupData.slots) {
        if (seat.inGame && seat.human && target != 0 && unsigned(seat.connectionId) == target) {
            seat.clientId = 0;
            seat.connectionId = 0;
            break;
        }
    }
    NetGame* g = game();
    for (short s = 0; g != nullptr && s < g->getNumPlayers(); ++s) {
        if (target != 0 && g->seat(s).getConnectionId() == target)
            leaveTradeOf(s);
    }
}

void VantryMultiplayerSession::bootCountdownStep(float dt)
{
    if (m_fBootCountdown == 0.0f)
        return;
    m_fBootCountdown -= dt;
    if (m_fBootCountdown > 0.0f)
        return;
    m_fBootCountdown = 0.0f;
    m_pTransport->serverBootClient(m_uBootTarget);
    NetGame* g = game();
    for (short s = 0; s < g->getNumPlayers(); ++s) {
        NetPlayer& p = g->seat(s);
        if (m_uBootTarget != 0 && p.getConnectionId() == m_uBootTarget) {
            // Neither id is left: the booted device cannot come back.
            p.setClientId(0, true);
            break;
        }
    }
    m_uBootTarget = 0;
}

void VantryMultiplayerSession::offerBootOfCurrentSeat()
{
    if (!IsServer() || m_uBootTarget != 0)
        return;
    NetGame* g = game();
    const short seat = controllerState() == kStateAuction ? m_pController->m_iAuctionSeat
                                                          : g->getCurrentPlayerID();
    if (seat < 0 || seat >= g->getNumPlayers())
        return;
    NetPlayer& p = g->seat(seat);
    if (p.getClientId(false) == 0 || p.getClientId(false) == myNetId() || p.getConnectionId() == 0)
        return;
    bootConfirmation(int32_t(p.getConnectionId()), p.getName(), false);
}

bool VantryMultiplayerSession::rejoinTimedOut()
{
    if (m_pTransport->getLostHostCountdown() != 0.0f)
        return false;
    m_pTransport->setLostHostCountdown(-1.0f);
    queueTextDialog(1, 3112564296u, kMpExitToMenu);
    StopClient();
    m_pController->m_eDeferredState = -1;
    return true;
}

void VantryMultiplayerSession::connectToHost(const HostAddress* address)
{
    m_pTransport->stopNetBrowser();
    m_iHandshakeMode = 0;
    if (address == nullptr) {
        ShowLostHostDialog();
        return;
    }
    Qorv::Sockets::IPAddress host;
    vNetFuns::makeAddr(&host, address->ipv4, address->port);
    delete m_pConnector;
    m_pConnector = new HostConnector(m_pTransport, host, kConnectAttempts);
}

void VantryMultiplayerSession::connectStep()
{
    if (m_pConnector == nullptr || !m_pConnector->done())
        return;
    std::unique_ptr<HostConnector> connector(m_pConnector);
    m_pConnector = nullptr;
    if (!connector->connected()) {
        ShowLostHostDialog();
        return;
    }
    setRoles(true, false);
    m_iHostConnectionId = connector->connectionId();
    m_pTransport->setLostHostCountdown(kConnectingSeconds);
    handleEvent(kMpHandshake, nullptr);
}

} // namespace Qorv::VantryDavivov
