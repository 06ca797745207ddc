#pragma once
// The local Wi-Fi game session on the main thread: one device hosts, up to
// three join. The session owns the packet transport, runs the version
// handshake, answers connect requests, processes session-control packets,
// runs the lobby (seats, tokens, readiness, house rules) and the running
// game's returns, drops and boots, and turns menu actions into session
// actions through its numbered events (10030 to 10081).
//
// Split by concern: VantryMultiplayerSession.cpp (object, frame step, roles),
// _system (session-control packets, handshake, connect requests), _events
// (the event table), _lobby (lobby protocol), _game (returns, drops, boots
// during a game), _connect (connecting off the main thread), _controller
// (what the session reads and asks of the game flow).

#include "net/VantryMultiplayerManager.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

class GameController;
class LobbyPacket;
class NetGame;
class SystemPacket;
class VantryNetworkManager;
class vPacket;
struct DialogInit;
struct GameSetupData;
struct HouseRulesTransmitData;
struct PlayerSelectData;

namespace Qorv::VantryDavivov {

class HostConnector;
struct GameSetupClientJoin;
struct GameSetupClientReadiness;
struct GameSetupClientTokenChange;
struct HostAddress;

class VantryMultiplayerSession final : public VantryMultiplayerManager {
public:
    // Net version this system speaks.
    static constexpr unsigned kNetVersion = 6;
    static constexpr float kHandshakeSeconds = 5.0f;
    static constexpr float kBootSeconds = 5.0f;
    static constexpr float kWifiCheckSeconds = 5.0f;
    static constexpr float kConnectingSeconds = 30.0f;
    static constexpr float kAcceptedSeconds = 15.0f;
    static constexpr float kAdmissionHoldSeconds = 15.0f;
    // A device admitted on its connect request that has not joined a seat
    // within this time is let go: its place is kept for devices that join.
    static constexpr float kJoinSeconds = 5.0f;
    static constexpr int kConnectAttempts = 6;
    static constexpr int kNameBytes = 20;
    // Longest wait of a device's departure for the game to catch up with it.
    static constexpr float kDropWaitSeconds = 5.0f;

    // Makes every later VantryMultiplayerManager::Get() a session.
    static void Install();
    // The session behind Get(), or null when another manager is installed.
    static VantryMultiplayerSession* Session();

    VantryMultiplayerSession();
    ~VantryMultiplayerSession() override;

    void Init(GameController* controller) override;
    int UpdateNetGame(float dt) override;
    void ShowLostHostDialog() override;
    void AcceptPendingClient() override;
    void StopWifi() override;
    int StopServer() override;
    int StopClient() override;
    void Reset() override;
    int handleEvent(unsigned id, void* data) override;

    int StartServer(const std::string& ruleSetName);
    bool IsServer() const;
    void BootClient(unsigned connectionId);
    int LostHost();
    void Boot(bool duringGame);
    static void NetworkManagerCallback(void* user, uint32_t address, uint32_t port, bool found);
    unsigned PopPreConnectionVersion(unsigned connectionId);
    void ClearPreConnectionMap() { m_PreConnection.clear(); }

    // Lobby (VantryMultiplayerSession_lobby.cpp).
    int CheckLobbyPackets();
    void CheckHouseRulesPackets();
    void SyncData(const GameSetupData& setup);
    vPacket* CreatePlayerJoinPacket(unsigned version);
    void CheckForMaxNetVersion();
    void AdjustTokensFromPlayerLeaving(int seat);
    void AdjustTokensFromPlayerJoining(int seat) { (void)seat; }
    void SetupScreenFromGameSetupData();

    VantryNetworkManager* transport() const { return m_pTransport; }
    // A connection to a host is being tried (10052); its outcome comes in a
    // later frame.
    bool connecting() const { return m_pConnector != nullptr; }
    GameController* controller() const { return m_pController; }

    // Session fields, in the order of their design.
    uint8_t m_bWaitingForHost = 0;
    float m_fHandshakeTimer = 0.0f;
    float m_fBootCountdown = 0.0f;
    float m_fWifiCheckTimer = kWifiCheckSeconds;
    unsigned m_uServerNetVersion = kNetVersion;
    int32_t m_iReturningNetId = 0;
    unsigned m_uReturningConnectionId = 0;
    int32_t m_iAcceptCode = -1;
    int32_t m_iHostConnectionId = -1;
    unsigned m_uBootTarget = 0;
    int16_t m_sDroppedSeat = -1;
    uint8_t m_bDeferredTextOwned = 0;
    char16_t m_ReturningName[kNameBytes / 2] = {};
    int32_t m_iHandshakeMode = -1;
    unsigned m_uLastHostAddress = 0;
    uint16_t m_usLastHostPort = 0;
    std::string m_RuleSetName;
    uint8_t m_bAllReady = 0;
    // The game's cheats option as the lobby carries it (the flow keeps none).
    uint8_t m_bCheats = 0;
    // The lowest net version among the seated devices.
    unsigned m_uSessionVersion = kNetVersion;

    // A connection's announced versions from its handshake.
    struct PreConnection {
        unsigned lowest = 0;
        unsigned highest = 0;
        bool valid = false;
    };
    std::unordered_map<unsigned, PreConnection> m_PreConnection;

private:
    // A dialog kept until the controller can show dialogs.
    struct DeferredDialog {
        int type = 1;
        char16_t text[256] = {};
        int acceptEvent = -1;
        EventHandler* target = nullptr;
    };
    // A connect request on its way through 10035 and 10067.
    struct JoinRequest {
        unsigned connectionId = 0;
        int command = 1;
        bool hasVersion = false;
        unsigned highest = 0;
        bool seatFree = false;
    };

    // Frame step parts.
    void showDeferredDialog();
    void checkWifi(float dt);
    bool clientSyncStep();
    int lostHostStep();
    void bootCountdownStep(float dt);
    void handshakeTimeoutStep(float dt);
    void unseatedStep(float dt);
    void admittedUnseated(unsigned connectionId);
    void auctionSnapshotStep();
    void connectStep();
    // A returning client whose sync did not come in time; true when it left.
    bool rejoinTimedOut();

    // Session-control packets (VantryMultiplayerSession_system.cpp).
    int CheckSystemPacket();
    bool holdingAdmission() const;
    void refuseRequestsDuringHold();
    void handleSystemPacket(SystemPacket& packet, int& result, bool& stop);
    void sendHandshake();
    void onHandshake(const SystemPacket& packet);
    void sendConnectRequest(int command);
    void CheckConnectRequest(const SystemPacket& packet);
    void decideFreeSeat(JoinRequest* request);
    void answerConnectRequest(JoinRequest* request);
    void ClientAccepted(const SystemPacket& packet);
    int ClientDenied(const SystemPacket& packet);
    void ClientWaiting();
    bool seatIsFree(const PlayerSelectData& seat, unsigned version) const;
    void denyAndDrop(unsigned connectionId, int reason, bool drop);
    // Admits a connection into a place of the transport and tells its
    // device `code` (System 3); its packets are then read as `version`.
    void admit(unsigned connectionId, int code, unsigned version);

    // Lobby (VantryMultiplayerSession_lobby.cpp).
    void lobbyOnClient(const LobbyPacket& packet);
    void lobbyOnHost(const LobbyPacket& packet);
    void ClientJoinAttempt(GameSetupClientJoin* join);
    void ClientReadiness(const GameSetupClientReadiness* record);
    void ClientTokenChange(const GameSetupClientTokenChange* record);
    void ClientBooted(unsigned connectionId);
    void ClientDropped(int32_t netId);
    void seatLeft(PlayerSelectData& seat);
    void sendHouseRules(const HouseRulesTransmitData* rules);
    void adoptSetup(const GameSetupData* setup);

    // Running game (VantryMultiplayerSession_game.cpp).
    void returnConnectRequest(const SystemPacket& packet, bool hasVersion, unsigned highest);
    void admitReturningDevice();
    void refuseReturningDevice();
    void clearReturning();
    void PlayerJoined(const SystemPacket& packet);
    void PlayerLeft(const SystemPacket& packet);
    int ClientDrop(const SystemPacket& packet);
    bool lobbySeatPlayedBy(int32_t netId, const SystemPacket& packet) const;
    void bootDuringGame();
    // Session packets that change seats wait (in m_WaitingPackets, in
    // order) until the game has caught up with them; true when `packet` was
    // kept to wait.
    bool waitForGame(std::unique_ptr<vPacket>& packet);
    bool mustWaitForGame(const SystemPacket& packet, float waited) const;
    bool departureWaits(unsigned connection) const;
    void waitingPacketsStep(float dt);
    void leaveTradeOf(int seat);
    void queueJoinedDialog(const char16_t* name);
    // The seat a packet's sender may act for: false when the sender's
    // connection plays no seat or another one.
    bool connectionPlaysSeat(unsigned connectionId, int seat);

    // Events (VantryMultiplayerSession_events.cpp).
    bool handleSessionEvent(unsigned id, void* data);
    bool handleLobbyEvent(unsigned id, void* data);
    bool handleMenuEvent(unsigned id, void* data);
    void leaveSession();
    void wifiLost();
    void connectToHost(const HostAddress* address);
    void bootConfirmation(int32_t connectionId, const char16_t* name, bool lobby);
    void offerBootOfCurrentSeat();
    void waitForHost();
    void copySetupFromHost(GameSetupData* setup);
    void releaseEventData(unsigned id, void* data) override;

    // What the session asks of the game flow (VantryMultiplayerSession_controller.cpp).
    bool isNetworkGame() const;
    void setRoles(bool networkGame, bool server);
    int controllerState() const;
    void setControllerState(int state);
    bool gameRunning() const;
    bool canShowDialogs() const;
    bool auctionSnapshotWanted() const;
    bool tradeInvolves(int seat) const;
    NetGame* game() const;
    unsigned myNetId() const;
    void exitToMainMenu();
    void postUI(unsigned id, void* data = nullptr);
    void postController(unsigned id, void* data = nullptr);
    // Queues a dialog on screen 19 (or keeps it for later when `deferrable`
    // and dialogs cannot be shown yet); `text` is copied.
    void queueDialog(int type, const char16_t* text, int acceptEvent, EventHandler* target,
        bool deferrable = false, short textSize = -1);
    void queueTextDialog(int type, uint32_t textId, int acceptEvent, bool deferrable = false);
    // The format `formatId` with `args` localised strings or names.
    void formatText(char16_t* out, int capacity, uint32_t formatId, const char16_t* name);
    void ownName(char16_t out[16]) const;

    void newTransport();
    void sendSystem(
        uint8_t command, const void* payload, int size, unsigned connectionId, int mode);
    void sendSystemInts(
        uint8_t command, std::initializer_list<int32_t> values, unsigned connectionId, int mode);

    GameController* m_pController = nullptr;
    VantryNetworkManager* m_pTransport = nullptr;
    HostConnector* m_pConnector = nullptr;
    DeferredDialog* m_pDeferred = nullptr;
    // Connections admitted into the lobby that have not joined a seat yet:
    // the seconds they have waited on the frame clock, and the transport's
    // clock when they were admitted.
    struct Unseated {
        float waited = 0.0f;
        float admittedAt = 0.0f;
    };
    std::unordered_map<unsigned, Unseated> m_Unseated;
    // Session packets that arrived during an admission hold, in order.
    std::deque<std::unique_ptr<vPacket>> m_HeldPackets;
    // Session packets waiting for the game to catch up with them.
    struct WaitingPacket {
        std::unique_ptr<vPacket> packet;
        float waited = 0.0f;
    };
    std::deque<WaitingPacket> m_WaitingPackets;
};

} // namespace Qorv::VantryDavivov
