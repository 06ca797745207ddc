// The lobby: the host's setup record is mirrored to every client after each
// change; clients join seats, choose tokens and signal readiness; the host
// sends the house rules and frees the seats of clients that leave.

#include "net/session/VantryMultiplayerSession.h"

#include "core/trace/TracePoint.h"
#include "flow/GameController.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/events/HouseRulesRecords.h"
#include "net/HouseRulesPacket.h"
#include "net/LobbyPacket.h"
#include "net/VantryNetworkManager.h"
#include "net/session/SessionEvents.h"
#include "screens/Screen_GameSettings2.h"
#include "screens/Screen_WiFiAvailMenu.h"
#include "ui/ScreenManager.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Qorv::VantryDavivov {

namespace {

// The game type that SyncData reports to clients as rush mode, and that lobbyOnClient sets when
// the host's state carries the rush flag.
constexpr int kRushGameType = 3;

// Every lobby function reads and writes this one setup record held by UIManager: the host mirrors
// it to clients through SyncData, and a client overwrites it in adoptSetup.
GameSetupData& Setup()
{
    return UIManager::m_GameSetupData;
}

// The seat of the setup a device plays, or null.
PlayerSelectData* SeatOfNetId(int32_t netId)
{
    // Freed and computer seats carry client id 0, so a zero id must never match; without this
    // check it would return the first unclaimed seat.
    if (netId == 0)
        return nullptr;
    for (PlayerSelectData& seat : Setup().slots) {
        if (seat.clientId == netId)
            return &seat;
    }
    return nullptr;
}

// Looks the screen up by the type's kId and casts it without a check, so the screen registered
// under that id must really be a T.
template <typename T> T* ScreenOf()
{
    return static_cast<T*>(ScreenManager::GetInstance()->GetScreenById(T::kId));
}

} // namespace

// Handles at most one lobby packet per call and returns 1 if one was taken, 0 if the queue was
// empty; any lobby packet counts as a sign of life and clears the lost-host countdown.
int VantryMultiplayerSession::CheckLobbyPackets()
{
    // The unique_ptr owns the popped packet, so it is deleted when the call ends, after the
    // handler has read it.
    std::unique_ptr<vPacket> raw(m_pTransport->popPacket(vPacket::kTypeLobby));
    if (!raw)
        return 0;
    m_pTransport->setLostHostCountdown(-1.0f);
    const auto& packet = static_cast<const LobbyPacket&>(*raw);
    if (isNetworkGame() && !IsServer())
        lobbyOnClient(packet);
    else
        lobbyOnHost(packet);
    return 1;
}

void VantryMultiplayerSession::lobbyOnClient(const LobbyPacket& packet)
{
    switch (packet.getCommand()) {
    case LobbyPacket::kLobbyState: {
        // The state is built into a fresh record and handed over through the event queue
        // (release() passes ownership); the live setup changes only later, in adoptSetup.
        auto setup = std::make_unique<GameSetupData>();
        setup->environmentName = packet.getBoardName();
        setup->networkGame = 1;
        setup->startingSeat = packet.m_cStartingSeat;
        // 255 means no seat of its own until the loop finds a seat whose net id is this device's.
        setup->ownSeat = 255;
        m_bResumedSession = packet.m_cResumed != 0;
        m_bCheats = packet.m_cCheats != 0;
        for (int i = 0; i < LobbyPacket::kSeats; ++i) {
            const LobbyPacket::Seat& from = *packet.getSeat(i);
            PlayerSelectData& seat = setup->slots[i];
            seat.inGame = from.m_cInUse != 0;
            // Inverts the low bit of the computer flag: 0 becomes human 1, 1 becomes human 0;
            // SyncData writes the reverse mapping.
            seat.human = (from.m_cComputer ^ 1) & 1;
            // Levels above 3 fall back to 2, e.g. a received 7 becomes 2.
            seat.aiLevel = from.m_cLevel <= 3 ? from.m_cLevel : 2;
            seat.tokenName = seat.chosenTokenName = from.m_Token;
            seat.clientId = from.m_iNetId;
            seat.extraFlag1 = from.m_cReady != 0;
            seat.extraFlag2 = from.m_cHeld != 0;
            std::memcpy(seat.name, from.m_Name, sizeof seat.name);
            // Requiring a non-zero id keeps an empty seat from being taken as this device's seat.
            if (from.m_iNetId != 0 && unsigned(from.m_iNetId) == myNetId())
                setup->ownSeat = uint8_t(i);
        }
        NetGame* g = game();
        // Rush mode is cleared first so that a state without the flag turns off a mode left on by
        // an earlier state.
        g->getCardDeckManager().SetRushMode(false);
        if (packet.m_cRushMode != 0) {
            g->setGameType(kRushGameType);
            g->getCardDeckManager().SetRushMode(true);
        }
        enqueueEvent(kMpAdoptSetup, setup.release());
        return;
    }
    case LobbyPacket::kBoot:
        Boot(false);
        return;
    case LobbyPacket::kSeatGranted:
        // On a grant the client stops waiting for the host, keeps the host's version from the
        // handshake record of that connection and then clears all such records; a refusal only
        // clears them.
        if (packet.m_cSeatGranted == 1) {
            m_bWaitingForHost = 0;
            m_uServerNetVersion = PopPreConnectionVersion(packet.getConnectionId());
            ClearPreConnectionMap();
            postUI(kUiHideDialog);
            handleEvent(kMpSeatedAsClient, nullptr);
        } else {
            ClearPreConnectionMap();
        }
        return;
    default:
        return;
    }
}

// Messages about a seat are taken only from the connection that plays it,
// whatever net id they claim.
static bool SentBySeat(const LobbyPacket& packet)
{
    // The seat is found by the claimed net id and accepted only if it was seated from the very
    // connection the packet came in on.
    const PlayerSelectData* seat = SeatOfNetId(packet.getSenderNetId());
    if (seat != nullptr && unsigned(seat->connectionId) == packet.getConnectionId())
        return true;
    QORV_TRACE_ERROR("Net", "lobby message for net id %d from connection %u dropped",
        packet.getSenderNetId(), packet.getConnectionId());
    return false;
}

void VantryMultiplayerSession::lobbyOnHost(const LobbyPacket& packet)
{
    switch (packet.getCommand()) {
    case LobbyPacket::kJoin: {
        // A seat goes only to a device admitted on its connect request.
        if (!m_pTransport->isConnectionAvailable(packet.getConnectionId())) {
            QORV_TRACE_ERROR(
                "Net", "join from connection %u, not admitted, dropped", packet.getConnectionId());
            return;
        }
        auto join = std::make_unique<GameSetupClientJoin>();
        join->netId = packet.getSenderNetId();
        join->connectionId = packet.getConnectionId();
        // The version recorded at handshake for this connection decides whether the packet carries
        // a token list.
        join->netVersion = PopPreConnectionVersion(packet.getConnectionId());
        std::memcpy(join->name, packet.getPlayerName(), sizeof join->name);
        // Devices older than kTokenListVersion send no token list; ClientJoinAttempt gives them
        // the original tokens instead.
        if (join->netVersion >= LobbyPacket::kTokenListVersion) {
            int count = 0;
            packet.getTokens(count, join->tokenNames);
            // The count stored is the size of the list actually read.
            join->tokenCount = int32_t(join->tokenNames.size());
        }
        enqueueEvent(kMpClientJoin, join.release());
        return;
    }
    case LobbyPacket::kTokenChoice:
        if (SentBySeat(packet)) {
            // The record is heap-allocated and passes to the event queue, which the handler reads
            // later.
            auto* change = new GameSetupClientTokenChange();
            change->netId = packet.getSenderNetId();
            change->tokenName = packet.getChosenToken();
            enqueueEvent(kMpClientToken, change);
        }
        return;
    case LobbyPacket::kReadiness:
        if (SentBySeat(packet)) {
            auto* ready = new GameSetupClientReadiness();
            ready->netId = packet.getSenderNetId();
            ready->ready = packet.m_cReady != 0;
            enqueueEvent(kMpClientReadiness, ready);
        }
        return;
    default:
        return;
    }
}

// The caller owns the returned packet; ClientAccepted holds it in a unique_ptr while sending it.
vPacket* VantryMultiplayerSession::CreatePlayerJoinPacket(unsigned version)
{
    auto* join = new LobbyPacket(LobbyPacket::kJoin);
    join->setVersion(version);
    join->setSenderNetId(int32_t(myNetId()));
    // The buffer is zero-filled before ownName writes into it.
    char16_t name[LobbyPacket::kNameUnits + 1] = {};
    ownName(name);
    join->setPlayerName(name);
    return join;
}

// Takes the first seat that is in game, human, unclaimed, not held and not the host's own; in a
// resumed session only the seat whose extraValue equals the joining net id qualifies.
void VantryMultiplayerSession::ClientJoinAttempt(GameSetupClientJoin* join)
{
    GameSetupData& setup = Setup();
    PlayerSelectData* found = nullptr;
    // A device already seated (the same net id on another connection) gets
    // no second seat.
    const bool seated = SeatOfNetId(join->netId) != nullptr;
    for (int i = 0; i < GameSetupData::kSlots && found == nullptr && !seated; ++i) {
        PlayerSelectData& seat = setup.slots[i];
        const bool open = seat.inGame && seat.human && seat.clientId == 0 && !seat.extraFlag2
            && i != setup.ownSeat;
        if (open && (!m_bResumedSession || seat.extraValue == join->netId))
            found = &seat;
    }
    // With no seat, only the admission hold is ended: the connection stays in m_Unseated, so
    // unseatedStep lets it go once its wait runs out.
    if (found == nullptr) {
        enqueueEvent(kMpEndAdmissionHold, nullptr);
        return;
    }
    // Leaving m_Unseated keeps unseatedStep from dropping a device that has now joined.
    m_Unseated.erase(join->connectionId);
    found->clientId = join->netId;
    found->connectionId = int32_t(join->connectionId);
    found->extraFlag1 = 0;
    std::memcpy(found->name, join->name, sizeof found->name);
    found->netVersion = int32_t(join->netVersion);
    if (join->netVersion < LobbyPacket::kTokenListVersion)
        m_pController->setPlayersTokenListToOriginalTokens(found);
    else
        found->tokenList = join->tokenNames;
    // The pointer difference gives the seat index, e.g. &slots[2] minus slots is 2.
    AdjustTokensFromPlayerJoining(int(found - setup.slots));
    // The session version falls to the lowest seated client's; at version 2 or below, cheats are
    // switched off and a jackpot rule of -2 becomes -1.
    CheckForMaxNetVersion();
    if (m_uSessionVersion <= 2) {
        m_bCheats = 0;
        if (setup.houseRules.jackpotRule == -2)
            setup.houseRules.jackpotRule = -1;
    }
    SetupScreenFromGameSetupData();
    // The connection id travels in the event's pointer argument itself; nothing is allocated for
    // it.
    enqueueEvent(kMpSeatGranted, reinterpret_cast<void*>(uintptr_t(join->connectionId)));
    // The order is grant, then full lobby state, then a request for the house rules.
    enqueueEvent(kMpSyncLobby, nullptr);
    enqueueEvent(kMpAskHouseRules, nullptr);
}

void VantryMultiplayerSession::ClientReadiness(const GameSetupClientReadiness* record)
{
    // Sets the flag on the sender's seat and also on the seat this device plays.
    const uint8_t ready = record->ready != 0;
    for (PlayerSelectData& seat : Setup().slots) {
        if (seat.clientId != 0
            && (seat.clientId == record->netId || unsigned(seat.clientId) == myNetId()))
            seat.extraFlag1 = ready;
    }
    SetupScreenFromGameSetupData();
    handleEvent(kMpSyncLobby, nullptr);
    // Seats not in game or not human count as ready; e.g. two human seats with only one ready
    // gives false.
    bool everyone = true;
    for (const PlayerSelectData& seat : Setup().slots)
        everyone = everyone && (!seat.inGame || !seat.human || seat.extraFlag1);
    // Only transitions act: a ready message that completes the table raises m_bAllReady, and an
    // unready message after that lowers it, leaves for the main menu and sets controller state 3.
    if (ready && everyone) {
        m_bAllReady = 1;
        ScreenOf<Screen_WiFiAvailMenu>()->Ready();
    } else if (!ready && m_bAllReady) {
        m_bAllReady = 0;
        exitToMainMenu();
        setControllerState(3);
    }
}

void VantryMultiplayerSession::ClientTokenChange(const GameSetupClientTokenChange* record)
{
    if (PlayerSelectData* seat = SeatOfNetId(record->netId)) {
        // A seat already marked ready keeps its token.
        if (seat->extraFlag1)
            return;
        seat->tokenName = seat->chosenTokenName = record->tokenName;
    }
    // The host resyncs even when no seat matched the net id.
    if (IsServer())
        handleEvent(kMpSyncLobby, nullptr);
}

// Builds one state packet, then sends it to each remote seat, stamping it with that seat's net
// version before each send.
void VantryMultiplayerSession::SyncData(const GameSetupData& setup)
{
    LobbyPacket state(LobbyPacket::kLobbyState);
    state.setSenderNetId(int32_t(myNetId()));
    state.setBoardName(setup.environmentName);
    state.m_cResumed = m_bResumedSession;
    state.m_cCheats = m_bCheats;
    state.m_cRushMode = game()->getGameType() == kRushGameType;
    state.m_cStartingSeat = setup.startingSeat;
    for (int i = 0; i < LobbyPacket::kSeats; ++i) {
        const PlayerSelectData& from = setup.slots[i];
        LobbyPacket::Seat& seat = *state.getSeat(i);
        seat.m_cIndex = uint8_t(i);
        seat.m_cLevel = uint8_t(from.aiLevel);
        seat.m_cInUse = from.inGame;
        seat.m_cComputer = from.human ? 0 : 1;
        seat.m_Token = from.tokenName;
        seat.m_iNetId = from.clientId;
        seat.m_cReady = from.extraFlag1;
        seat.m_cHeld = from.extraFlag2;
        std::memcpy(seat.m_Name, from.name, sizeof from.name);
    }
    for (const PlayerSelectData& seat : setup.slots) {
        // Skips seats with no connection (computer, local or freed) and the host's own seat.
        if (seat.connectionId == 0 || unsigned(seat.clientId) == myNetId())
            continue;
        state.setVersion(unsigned(seat.netVersion));
        m_pTransport->txPacket(&state, unsigned(seat.connectionId), vNetworkMgr::kTxOnly);
    }
}

// Frees only the first seat on the connection; id 0 never matches. Unlike ClientDropped, it also
// makes the seat non-human, so ClientJoinAttempt will not offer it again.
void VantryMultiplayerSession::ClientBooted(unsigned connectionId)
{
    for (PlayerSelectData& seat : Setup().slots) {
        if (connectionId != 0 && unsigned(seat.connectionId) == connectionId) {
            seat.human = 0;
            seat.clientId = seat.connectionId = 0;
            seat.extraFlag1 = 0;
            seatLeft(seat);
            return;
        }
    }
}

void VantryMultiplayerSession::ClientDropped(int32_t netId)
{
    if (PlayerSelectData* seat = SeatOfNetId(netId)) {
        // The seat stays human, so another device may join it.
        seat->clientId = seat->connectionId = 0;
        seat->extraFlag1 = 0;
        seatLeft(*seat);
    }
}

void VantryMultiplayerSession::seatLeft(PlayerSelectData& seat)
{
    // Resets the seat to this device's version and token list, then adjusts its token before
    // recomputing the session version and refreshing the screen; only the host resyncs clients.
    seat.netVersion = int32_t(kNetVersion);
    m_pController->setPlayersTokenListToMyTokens(&seat);
    AdjustTokensFromPlayerLeaving(int(&seat - Setup().slots));
    CheckForMaxNetVersion();
    SetupScreenFromGameSetupData();
    if (IsServer())
        handleEvent(kMpSyncLobby, nullptr);
}

// The leaving seat keeps its current token if any other in-game seat at net version 5 or above has
// that token in its list; otherwise it reverts to its chosen token.
void VantryMultiplayerSession::AdjustTokensFromPlayerLeaving(int seatIndex)
{
    GameSetupData& setup = Setup();
    // The index is masked to 0-3.
    PlayerSelectData& seat = setup.slots[seatIndex & 3];
    for (int i = 0; i < GameSetupData::kSlots; ++i) {
        const PlayerSelectData& other = setup.slots[i];
        if (i == seatIndex || !other.inGame || other.netVersion < 5)
            continue;
        if (std::find(other.tokenList.begin(), other.tokenList.end(), seat.tokenName)
            != other.tokenList.end())
            return;
    }
    seat.tokenName = seat.chosenTokenName;
}

void VantryMultiplayerSession::CheckForMaxNetVersion()
{
    // Takes the minimum of kNetVersion and the versions of the seated human remote seats,
    // negatives counted as 0: seats at 5 and 3 give 3 when kNetVersion is higher; outside a
    // network game it stays kNetVersion.
    unsigned version = kNetVersion;
    if (isNetworkGame()) {
        for (const PlayerSelectData& seat : Setup().slots) {
            if (seat.inGame && seat.human && seat.clientId != 0)
                version = std::min(version, unsigned(std::max(seat.netVersion, 0)));
        }
    }
    m_uSessionVersion = version;
}

void VantryMultiplayerSession::SetupScreenFromGameSetupData()
{
    auto* settings = ScreenOf<Screen_GameSettings2>();
    auto* list = ScreenOf<Screen_WiFiAvailMenu>();
    // The settings screen takes priority; the list screen is touched only when the settings screen
    // is not showing.
    if (settings->isEnteringOrActive()) {
        settings->UpdateFromGameData();
        return;
    }
    if (!list->isEnteringOrActive())
        return;
    // The back button is hidden only when every seat's ready flag equals its in-game flag, i.e.
    // every seat in game is ready and no empty seat is flagged.
    for (const PlayerSelectData& seat : Setup().slots) {
        if (seat.extraFlag1 != seat.inGame)
            return;
    }
    list->HideBackButton();
}

void VantryMultiplayerSession::sendHouseRules(const HouseRulesTransmitData* rules)
{
    // A null record sends nothing.
    if (rules == nullptr)
        return;
    HouseRulesPacket packet(HouseRulesPacket::kRulesRecord);
    for (int i = 0; i < HouseRulesPacket::kRuleCount; ++i)
        packet.setRule(i, i == 3 ? 0 : rules->codes[i]);
    for (const PlayerSelectData* seat : rules->seats) {
        // Only seats on a remote connection are sent to, each stamped with that seat's version.
        if (seat == nullptr || seat->connectionId == 0 || unsigned(seat->clientId) == myNetId())
            continue;
        packet.setVersion(unsigned(seat->netVersion));
        m_pTransport->txPacket(&packet, unsigned(seat->connectionId), vNetworkMgr::kTxOnly);
    }
}

// Received rules change only a client's screen: a host is never told its
// rules by a client.
void VantryMultiplayerSession::CheckHouseRulesPackets()
{
    std::unique_ptr<vPacket> raw(m_pTransport->popPacket(vPacket::kTypeHouseRules));
    // The packet is popped and freed even on the host, so rules sent to a host are discarded.
    if (!raw || IsServer())
        return;
    const auto& packet = static_cast<const HouseRulesPacket&>(*raw);
    if (packet.getCommand() != HouseRulesPacket::kRulesRecord)
        return;
    // The record passes to the UI through postUI.
    auto* rules = new HouseRulesPacketData();
    for (int i = 0; i < HouseRulesTransmitData::kCodes; ++i)
        rules->codes[i] = i == 3 ? 0 : packet.getRule(i);
    postUI(kUiPeerHouseRules, rules);
}

// Copies the record built in lobbyOnClient; net version and connection id are not copied and keep
// their local values.
void VantryMultiplayerSession::adoptSetup(const GameSetupData* from)
{
    if (from == nullptr)
        return;
    GameSetupData& setup = Setup();
    setup.environmentName = from->environmentName;
    setup.startingSeat = from->startingSeat;
    setup.networkGame = from->networkGame;
    setup.ownSeat = from->ownSeat;
    for (int i = 0; i < GameSetupData::kSlots; ++i) {
        const PlayerSelectData& a = from->slots[i];
        PlayerSelectData& b = setup.slots[i];
        b.inGame = a.inGame;
        b.human = a.human;
        b.extraFlag1 = a.extraFlag1;
        b.extraFlag2 = a.extraFlag2;
        b.aiLevel = a.aiLevel;
        b.tokenName = a.tokenName;
        b.chosenTokenName = a.chosenTokenName;
        b.clientId = a.clientId;
        std::memcpy(b.name, a.name, sizeof b.name);
        b.extraSeatId = a.extraSeatId;
        // Token lists take the host's length but are filled with empty strings.
        b.tokenList.assign(a.tokenList.size(), std::string());
    }
    CheckForMaxNetVersion();
    SetupScreenFromGameSetupData();
}

} // namespace Qorv::VantryDavivov
