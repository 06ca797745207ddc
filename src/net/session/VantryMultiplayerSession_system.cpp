// Session-control packets: the version handshake, connect requests and their
// answers, and what a client does with the host's verdict.

#include "net/session/VantryMultiplayerSession.h"

#include "core/trace/TracePoint.h"
#include "flow/GameController.h"
#include "flow/UIManager.h"
#include "net/LobbyPacket.h"
#include "net/SystemPacket.h"
#include "net/VantryNetworkManager.h"
#include "net/session/SessionEvents.h"
#include "net/session/SessionWire.h"
#include "screens/Screen_Dialog.h"
#include "ui/ScreenManager.h"

#include <cstring>
#include <memory>

namespace Qorv::VantryDavivov {

// Copies the payload into a system packet; a size of 0 or less sends it empty.
void VantryMultiplayerSession::sendSystem(
    uint8_t command, const void* payload, int size, unsigned connectionId, int mode)
{
    SystemPacket packet(command);
    packet.initPayload(short(size));
    if (size > 0)
        std::memcpy(packet.getData(), payload, size_t(size));
    // The host answers a device before admitting it, on its pending connection.
    if (mode == vNetworkMgr::kTxOnly && IsServer())
        m_pTransport->serverSendClient(connectionId, &packet);
    else
        m_pTransport->txPacket(&packet, connectionId, mode);
}

// Each value is written as 4 bytes; the 16-byte buffer holds up to four values, and the three that
// callers pass give the 12 bytes onHandshake requires.
void VantryMultiplayerSession::sendSystemInts(
    uint8_t command, std::initializer_list<int32_t> values, unsigned connectionId, int mode)
{
    uint8_t bytes[16] = {};
    int n = 0;
    for (int32_t v : values) {
        SessionWire::put32(bytes + n, v);
        n += 4;
    }
    sendSystem(command, bytes, n, connectionId, mode);
}

int VantryMultiplayerSession::CheckSystemPacket()
{
    // During the hold nothing is handled: connect requests are refused and the rest are queued,
    // and the call returns 0.
    if (holdingAdmission()) {
        refuseRequestsDuringHold();
        return 0;
    }
    int result = 1;
    bool stop = false;
    // Drains held packets first, in order, then the transport's queue, until both are empty, a
    // handler sets stop, or a hold begins.
    while (!stop && !holdingAdmission()) {
        std::unique_ptr<vPacket> raw;
        if (!m_HeldPackets.empty()) {
            raw = std::move(m_HeldPackets.front());
            m_HeldPackets.pop_front();
        } else {
            raw.reset(m_pTransport->popPacket(vPacket::kTypeSystem));
        }
        if (!raw)
            break;
        m_pTransport->setLostHostCountdown(-1.0f);
        // Packets taken by waitForGame are not handled here.
        if (waitForGame(raw))
            continue;
        handleSystemPacket(static_cast<SystemPacket&>(*raw), result, stop);
    }
    return result;
}

bool VantryMultiplayerSession::holdingAdmission() const
{
    // The hold lasts while the countdown is positive; setting it to -1 ends it.
    return m_pTransport->getAdmissionHoldCountdown() > 0.0f;
}

// While a device is being seated under the admission hold, further connect
// requests are denied at once; every other session packet waits for the end
// of the hold, in order.
void VantryMultiplayerSession::refuseRequestsDuringHold()
{
    while (vPacket* raw = m_pTransport->popPacket(vPacket::kTypeSystem)) {
        std::unique_ptr<vPacket> packet(raw);
        const int command = static_cast<SystemPacket&>(*packet).getCommand();
        // A refused request also loses its connection only if a handshake record exists for it.
        if (IsServer() && (command == kSysConnectRequest || command == kSysConnectRequest2)) {
            const unsigned conn = packet->getConnectionId();
            denyAndDrop(conn, 2, m_PreConnection.count(conn) != 0);
        } else {
            m_HeldPackets.push_back(std::move(packet));
        }
    }
}

// Commands a host takes (from its clients, or queued by its own transport)
// and those a client takes from its host; any other is dropped.
static bool TakenBy(bool host, int command)
{
    // Host takes connect requests and drop notices, both sides take the handshake, and every other
    // command is taken only by a client.
    switch (command) {
    case kSysConnectRequest:
    case kSysConnectRequest2:
    case kSysClientDropped:
        return host;
    case kSysVersionHandshake:
        return true;
    default:
        return !host;
    }
}

void VantryMultiplayerSession::handleSystemPacket(SystemPacket& packet, int& result, bool& stop)
{
    const int command = packet.getCommand();
    // Commands meant for the other side are traced and dropped.
    if (!TakenBy(IsServer(), command)) {
        QORV_TRACE_ERROR("Net", "session command %d from connection %u dropped", command,
            packet.getConnectionId());
        return;
    }
    switch (command) {
    case kSysConnectRequest:
    case kSysConnectRequest2:
        CheckConnectRequest(packet);
        return;
    case kSysAccepted:
        ClientAccepted(packet);
        return;
    case kSysDenied:
        // Denial, a drop reported as nonzero, lost host and boot all end the loop for this call.
        result = ClientDenied(packet);
        stop = true;
        return;
    case kSysWaiting:
        ClientWaiting();
        return;
    case kSysPlayerJoined:
        PlayerJoined(packet);
        return;
    case kSysPlayerLeft:
        PlayerLeft(packet);
        return;
    case kSysClientDropped:
        m_pController->ForceTokenUpgrade();
        if (ClientDrop(packet) != 0)
            stop = true;
        return;
    case kSysLostHost:
        LostHost();
        result = 1;
        stop = true;
        return;
    case kSysBoot:
        // The boot flag is the first 32-bit value, and false when the payload is shorter than 4
        // bytes.
        Boot(packet.getDataSize() >= 4 && SessionWire::get32(packet.getData()) != 0);
        stop = true;
        return;
    case kSysVersionHandshake:
        onHandshake(packet);
        return;
    default:
        return;
    }
}

void VantryMultiplayerSession::sendHandshake()
{
    // Only a client sends it, to all connections, as mode, 1 and kNetVersion; the timer is cleared
    // when the answer arrives.
    if (!isNetworkGame() || IsServer())
        return;
    sendSystemInts(
        kSysVersionHandshake, {m_iHandshakeMode, 1, int32_t(kNetVersion)}, 0, vNetworkMgr::kTxAll);
    m_fHandshakeTimer = kHandshakeSeconds;
}

void VantryMultiplayerSession::onHandshake(const SystemPacket& packet)
{
    // A payload of fewer than 12 bytes lacks the three values and is dropped.
    if (packet.getDataSize() < 12) {
        QORV_TRACE_ERROR(
            "Net", "short handshake from connection %u dropped", packet.getConnectionId());
        return;
    }
    const int32_t mode = SessionWire::get32(packet.getData());
    const int32_t low = SessionWire::get32(packet.getData() + 4);
    const int32_t high = SessionWire::get32(packet.getData() + 8);
    const unsigned conn = packet.getConnectionId();
    // Clamps high to 0..kNetVersion: a negative high gives 0, one above kNetVersion gives
    // kNetVersion.
    const unsigned version = high < 0 ? 0u
        : high > int32_t(kNetVersion) ? kNetVersion
                                      : unsigned(high);
    if (!IsServer()) {
        m_fHandshakeTimer = 0.0f;
        m_pTransport->setServerVersion(version);
        // try_emplace keeps the first record per connection.
        m_PreConnection.try_emplace(conn, PreConnection {unsigned(low), unsigned(high), true});
        const int handshakeMode = m_iHandshakeMode;
        // The mode is consumed, so a second answer sends no further request.
        m_iHandshakeMode = -1;
        // An answer nobody asked for sends nothing.
        if (handshakeMode == 1)
            sendConnectRequest(kSysConnectRequest2);
        else if (handshakeMode == 0)
            sendConnectRequest(kSysConnectRequest);
        return;
    }
    // Reason 4 when the peer's lowest version is above this host's, reason 3 when its highest is 0
    // or less; ClientDenied shows a distinct text for each.
    if (low > int32_t(kNetVersion)) {
        m_pTransport->serverDenyClient(conn, 4);
        return;
    }
    if (high <= 0) {
        m_pTransport->serverDenyClient(conn, 3);
        return;
    }
    // The peer is answered but not admitted: a place of the transport is
    // taken only by a device that asks for a seat (its connect request).
    (void)mode;
    m_PreConnection.try_emplace(conn, PreConnection {unsigned(low), unsigned(high), true});
    m_pTransport->setClientVersion(version, conn);
    sendSystemInts(kSysVersionHandshake, {-1, 1, int32_t(kNetVersion)}, conn, vNetworkMgr::kTxOnly);
}

void VantryMultiplayerSession::admit(unsigned connectionId, int code, unsigned version)
{
    m_pTransport->serverAcceptClient(connectionId, code, 1);
    m_pTransport->setClientVersion(version, connectionId);
}

// The old request goes through the event queue; the new one sends the 16-unit name and starts the
// lost-host countdown.
void VantryMultiplayerSession::sendConnectRequest(int command)
{
    if (command == kSysConnectRequest) {
        handleEvent(kMpConnectRequest, nullptr);
        return;
    }
    char16_t name[16];
    ownName(name);
    sendSystem(kSysConnectRequest2, name, kNameBytes, 0, vNetworkMgr::kTxAll);
    m_pTransport->setLostHostCountdown(kConnectingSeconds);
}

void VantryMultiplayerSession::denyAndDrop(unsigned connectionId, int reason, bool drop)
{
    m_pTransport->serverDenyClient(connectionId, reason);
    // Only connections with a handshake record are booted as well.
    if (drop)
        m_pTransport->serverBootClient(connectionId);
}

void VantryMultiplayerSession::CheckConnectRequest(const SystemPacket& packet)
{
    const unsigned conn = packet.getConnectionId();
    const auto record = m_PreConnection.find(conn);
    const bool hasVersion = record != m_PreConnection.end();
    // Reason 2 while another device is under the hold or a rejoin seat is pending.
    if (m_pTransport->getAdmissionHoldCountdown() > 0.0f || m_sRejoinSeat != -1) {
        denyAndDrop(conn, 2, hasVersion);
        return;
    }
    const unsigned highest = hasVersion ? record->second.highest : 0;
    const int state = controllerState();
    // Only controller states 10 and 11 run the seat decision; in any other state
    // returnConnectRequest answers at once.
    if (state != 10 && state != 11) {
        returnConnectRequest(packet, hasVersion, highest);
        return;
    }
    auto* request = new JoinRequest();
    request->connectionId = conn;
    request->command = packet.getCommand();
    request->hasVersion = hasVersion;
    request->highest = highest;
    // decideFreeSeat checks the seats and queues kMpAnswerConnect with the same record.
    enqueueEvent(kMpDecideSeat, request);
}

bool VantryMultiplayerSession::seatIsFree(const PlayerSelectData& seat, unsigned version) const
{
    // Matches the open-seat test of ClientJoinAttempt, except that the host's own seat is not
    // excluded.
    if (!seat.inGame || !seat.human || seat.clientId != 0 || seat.extraFlag2 != 0)
        return false;
    // Old devices cannot play a resumed game with cheats or rule 4 at -2.
    if (version <= 2 && m_bResumedSession)
        return UIManager::m_GameSetupData.houseRules.jackpotRule != -2 && m_bCheats == 0;
    return true;
}

void VantryMultiplayerSession::decideFreeSeat(JoinRequest* request)
{
    // A device without a handshake is treated as version 1.
    const unsigned version = request->hasVersion ? request->highest : 1;
    request->seatFree = false;
    for (const PlayerSelectData& seat : UIManager::m_GameSetupData.slots)
        request->seatFree = request->seatFree || seatIsFree(seat, version);
    enqueueEvent(kMpAnswerConnect, request);
}

void VantryMultiplayerSession::answerConnectRequest(JoinRequest* request)
{
    const unsigned conn = request->connectionId;
    // Code 1 answers the newer request form, 0 the older.
    const int code = request->command == kSysConnectRequest2 ? 1 : 0;
    // The hold is checked again because it may have begun since the request was queued.
    if (m_pTransport->getAdmissionHoldCountdown() > 0.0f) {
        // Another device is being seated under the hold.
        denyAndDrop(conn, 2, request->hasVersion);
    } else if (!request->seatFree) {
        denyAndDrop(conn, 0, request->hasVersion);
    } else if (request->hasVersion) {
        // The agreed version is the peer's highest, capped at kNetVersion.
        admit(conn, code, request->highest < kNetVersion ? request->highest : kNetVersion);
        admittedUnseated(conn);
    } else {
        // A device without the handshake: the transport's own accepted message,
        // and nothing else is taken until it has joined its seat.
        m_pTransport->serverAcceptClient(conn, code, 1);
        // A device without a handshake gets the hold, so no other request is handled until it is
        // seated or let go.
        m_pTransport->setAdmissionHoldCountdown(kAdmissionHoldSeconds);
        admittedUnseated(conn);
    }
}

void VantryMultiplayerSession::admittedUnseated(unsigned connectionId)
{
    // Each admission restarts the wait on both clocks.
    m_Unseated[connectionId] = Unseated {0.0f, m_pTransport->getClock()};
}

// A device admitted into the lobby joins its seat at once; one that has not
// within kJoinSeconds is told that no game could be joined and let go. The
// wait is measured on both the frame clock and the transport's: frames
// drawn off-screen follow a virtual clock that may run far ahead of the
// devices on the other end.
void VantryMultiplayerSession::unseatedStep(float dt)
{
    const float now = m_pTransport->getClock();
    for (auto it = m_Unseated.begin(); it != m_Unseated.end();) {
        it->second.waited += dt;
        // A connection is kept while either clock is within kJoinSeconds: 40 frame-seconds but 3
        // transport seconds still keeps it.
        if (it->second.waited <= kJoinSeconds || now - it->second.admittedAt <= kJoinSeconds) {
            ++it;
            continue;
        }
        const unsigned conn = it->first;
        it = m_Unseated.erase(it);
        // A connection the transport has already lost is only forgotten.
        if (!m_pTransport->isConnectionAvailable(conn))
            continue;
        QORV_TRACE_ERROR("Net", "connection %u joined no seat within %.0f s: let go", conn,
            double(kJoinSeconds));
        // A device admitted without the handshake holds the admission hold.
        if (m_PreConnection.erase(conn) == 0)
            m_pTransport->setAdmissionHoldCountdown(-1.0f);
        denyAndDrop(conn, 0, true);
    }
}

void VantryMultiplayerSession::ClientAccepted(const SystemPacket& packet)
{
    if (!isNetworkGame() || IsServer())
        return;
    const int32_t code = packet.getDataSize() >= 4 ? SessionWire::get32(packet.getData()) : -1;
    // Only codes 0 to 2 are taken; a missing code reads as -1 and is dropped.
    if (code < 0 || code > 2) {
        QORV_TRACE_ERROR("Net", "accepted message with code %d dropped", code);
        return;
    }
    m_iAcceptCode = code;
    m_iHostConnectionId = int32_t(packet.getConnectionId());
    // Code 2 only records the host and waits; codes 0 and 1 also send the join request stamped
    // with the accepted packet's version.
    if (code == 2) {
        m_pTransport->setLostHostCountdown(kAcceptedSeconds);
        return;
    }
    std::unique_ptr<vPacket> join(CreatePlayerJoinPacket(packet.getVersion()));
    m_pTransport->txPacket(join.get(), 0, vNetworkMgr::kTxAll);
    m_pTransport->setLostHostCountdown(kAcceptedSeconds);
}

int VantryMultiplayerSession::ClientDenied(const SystemPacket& packet)
{
    // A missing reason reads as 0; reasons 3 and 4 choose their own dialog text and any other
    // reason shares one.
    const int32_t reason = packet.getDataSize() >= 4 ? SessionWire::get32(packet.getData()) : 0;
    const uint32_t text = reason == 3 ? 3345309459u : reason == 4 ? 1028854935u : 2930605925u;
    queueTextDialog(1, text, kMpDeniedClosed);
    // A client waiting for its host leaves for the main menu and returns 1; otherwise it rebuilds
    // the transport, restarts browsing and returns 0, which CheckSystemPacket passes on.
    if (m_bWaitingForHost) {
        exitToMainMenu();
        return 1;
    }
    m_pTransport->stopNetBrowser();
    StopClient();
    newTransport();
    m_pTransport->startNetBrowser(GameController::getSelectedRuleSet());
    return 0;
}

void VantryMultiplayerSession::ClientWaiting()
{
    if (IsServer())
        return;
    auto* dialog = static_cast<Screen_Dialog*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_Dialog::kId));
    // The text is replaced only if a dialog is showing.
    if (dialog != nullptr && dialog->isEnteringOrActive())
        dialog->ReplaceText(4074385140u);
}

} // namespace Qorv::VantryDavivov
