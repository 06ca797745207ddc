#pragma once

#include "net/GameCmd.h"
#include "rules/Game.h"
#include "rules/NetPlayer.h"

#include <cstdint>
#include <vector>

class GamePacket;
class SyncGamePacket;
class vNetworkMgr;
class vPacket;

// The concrete rules model with its four seats and its link to the network.
// Every local action is applied through Game's and Player's operations and
// sent through the overriding operations here and in NetPlayer; a received
// command (popCommand) is applied through the base operations, so it is never
// sent again. Outside network games nothing is sent.
class NetGame : public Game {
public:
    // The controller's side of received commands; each entry may be null.
    struct ControllerHooks {
        void* user = nullptr;
        void (*clearManageInsightsFlag)(void* user) = nullptr;
        void (*exitTrade)(void* user) = nullptr;
        void (*setRushModePlayerPosition)(void* user, short square) = nullptr;
        // UI event with its data block (the presenter frees it; may be null).
        void (*postUIEvent)(void* user, unsigned id, void* data) = nullptr;
        void (*clearIgnoreBoardAnimation)(void* user) = nullptr;
        void (*setTokenUpgradePending)(void* user) = nullptr;
        // True while the controller is in state 57 or 58 (trade review).
        bool (*inTradeReview)(void* user) = nullptr;
    };

    NetGame();

    void init() override;
    Player* getPlayer(short seat) override;
    Player* getCurrentPlayer() override;
    Player* getNextPlayer() override;
    bool isGameOver() override;
    void checkMaxBuildings() override;
    Player* getTradePlayer(short side) override;
    void addGameWon() override;
    void checkMoney();

    NetPlayer& seat(short index) { return m_Players[index & 3]; }
    bool isNetworkGame() const { return m_bIsNetworkGame; }
    bool isServer() const { return m_bIsServer; }

    // ---- Network links (set by the multiplayer manager) ----
    void setNetworkMgr(vNetworkMgr* mgr) { m_pNetworkMgr = mgr; }
    vNetworkMgr* getNetworkMgr() const { return m_pNetworkMgr; }
    void setServer(bool on) { m_bIsServer = on; }
    void setNetworkGame(bool on) { m_bIsNetworkGame = on; }
    void setControllerHooks(const ControllerHooks& hooks) { m_Hooks = hooks; }
    // This device's network id (the transport's, else vNetFuns's).
    unsigned myNetId() const;

    // ---- Sending (NetGame_commands.cpp) ----
    void finishDiceRoll(short d1, short d2, short d3, bool cheat) override;
    int doBuilding(bool useBonus) override;
    void setPlayerAuctionBid(short seat, int bid) override;
    void initAuctionData(short square, bool keepBids) override;
    // txPacket's answer when there is no transport.
    static constexpr int kTxNoTransport = 9;
    // 0 outside network games, kTxNoTransport without a transport, else the
    // transport's result.
    int txPacket(vPacket* packet);
    // txPacket while the game runs, else 0.
    int txCommand(GamePacket* packet);
    void endTurn();
    void tradeAccept();
    void tradeReject();
    void passProperty();
    void tradeOffer();
    // The controller's rent choice (second = the second of the two choices).
    void sendRentChoice(bool second);
    void rushModeSelectProperty(short square);
    void allowAuctionPackets(bool on) { m_bAllowAuctionPackets = on; }
    // Opens the auction with the host's price and bids; false when it failed.
    bool initAuction(short square, int price, const int* bids);
    SyncGamePacket* createSyncGamePacket(unsigned netVersion);
    bool syncToServer();

    // ---- Receiving (NetGame_receive.cpp) ----
    // Applies the next received sync packet on a client; false (game
    // untouched) when there is none, its blob is refused, or this device is
    // the host (which takes no game from its clients).
    bool syncFromServer();
    // Applies the next received game packet and relays it on the host;
    // returns its DecisionCode (kDecisionNone for nothing). Malformed commands are
    // dropped and logged.
    int popCommand(int& detail);

private:
    void sendSimple(GameCmd cmd, short seat);
    void relay(GamePacket& packet);
    // One connection per remote device that plays a seat (even several), in
    // seat order.
    std::vector<unsigned> remoteConnections() const;
    int applyCommand(GamePacket& packet, int& detail);
    int applyBuild(short seat, const uint8_t* p, int n);
    int applyTradeOffer(const uint8_t* p, int n);
    int applyRentChoice(const uint8_t* p, int n, int& detail);
    bool replayBuild(short seat, const short (&change)[kSquares]);
    // ---- Checks of received commands (NetGame_checks.cpp) ----
    // True when the device the packet came from plays `seat`.
    bool senderPlays(const GamePacket& packet, int seat) const;
    // Why the rules refuse the command now, or null when it may be applied.
    const char* refusalOf(const GamePacket& packet);
    const char* refusalOfTradeOffer(const GamePacket& packet);
    bool seatInPlay(int seat) const { return seat >= 0 && seat < m_sNumPlayers && seat < kSeats; }
    bool squareOnBoard(int sq);

    vNetworkMgr* m_pNetworkMgr = nullptr;
    NetPlayer m_Players[kSeats];
    bool m_bIsServer = false;
    bool m_bIsNetworkGame = false;
    bool m_bAllowAuctionPackets = true;
    ControllerHooks m_Hooks;
};
