// Sending side of the network game: each local action becomes one game packet
// sent to the peers (a client sends to the host, the host to every remote
// device). Outside network games, or before the game runs, nothing is sent.
#include "net/GamePacket.h"
#include "net/SyncGamePacket.h"
#include "net/vNetworkMgr.h"
#include "rules/NetGame.h"
#include "rules/NetPayload.h"

#include <algorithm>
#include <vector>

using NetPayload::put16;
using NetPayload::put32;

unsigned NetGame::myNetId() const
{
    return m_pNetworkMgr != nullptr ? m_pNetworkMgr->getMyNetId() : vNetFuns::getMyNetId();
}

// Outside network games it returns 0 without sending. A client sends only on connection 0, its one
// peer, the host. The host sends once per connection from remoteConnections, and the result is
// that of the last send; with no remote connections it stays 0.
int NetGame::txPacket(vPacket* packet)
{
    if (!m_bIsNetworkGame)
        return 0;
    if (m_pNetworkMgr == nullptr)
        return kTxNoTransport;
    if (!m_bIsServer)
        return m_pNetworkMgr->txPacket(packet, 0, vNetworkMgr::kTxOnly);
    // One copy per remote device, even when it plays several seats.
    int result = 0;
    for (unsigned conn : remoteConnections())
        result = m_pNetworkMgr->txPacket(packet, conn, vNetworkMgr::kTxOnly);
    return result;
}

// A seat is skipped when its client id is 0, or is this device's own id, or when its connection is
// already listed. If one device plays seats 1 and 3, its connection appears once, at seat 1's
// place.
std::vector<unsigned> NetGame::remoteConnections() const
{
    std::vector<unsigned> conns;
    const unsigned me = myNetId();
    for (const NetPlayer& p : m_Players) {
        const unsigned id = p.getClientId(false);
        const unsigned conn = p.getConnectionId();
        if (id == 0 || id == me || std::find(conns.begin(), conns.end(), conn) != conns.end())
            continue;
        conns.push_back(conn);
    }
    return conns;
}

// Before the game runs, every command is dropped and 0 is returned.
int NetGame::txCommand(GamePacket* packet)
{
    return m_bGameRunning ? txPacket(packet) : 0;
}

// Sends a command with no payload. Commands sent with kNoSeat are those the receiver accepts
// without a seat in play: end of turn, trade accepted and trade rejected.
void NetGame::sendSimple(GameCmd cmd, short seat)
{
    if (!m_bIsNetworkGame)
        return;
    GamePacket packet(cmd, seat);
    txCommand(&packet);
}

void NetGame::endTurn()
{
    sendSimple(kGameCmdEndTurn, GamePacket::kNoSeat);
}

void NetGame::tradeAccept()
{
    sendSimple(kGameCmdTradeAccepted, GamePacket::kNoSeat);
}

void NetGame::tradeReject()
{
    sendSimple(kGameCmdTradeRejected, GamePacket::kNoSeat);
}

// The current seat goes in the packet because the receiver refuses a pass from any seat not on
// turn.
void NetGame::passProperty()
{
    sendSimple(kGameCmdPassProperty, m_sCurrentPlayer);
}

void NetGame::rushModeSelectProperty(short square)
{
    if (!m_bIsNetworkGame)
        return;
    GamePacket packet(kGameCmdRushSquare, m_sCurrentPlayer);
    packet.initPayload(2);
    put16(packet.getData(), square);
    txCommand(&packet);
}

// Payload: byte 0 is the choice (0 or 1), bytes 1 to 2 are the paying seat. The packet's own seat
// is left unset, because the receiver reads the payer from the payload.
void NetGame::sendRentChoice(bool second)
{
    if (!m_bIsNetworkGame)
        return;
    GamePacket packet(kGameCmdRentChoice);
    packet.initPayload(3);
    packet.getData()[0] = second ? 1 : 0;
    put16(packet.getData() + 1, m_sCurrentPlayer);
    txCommand(&packet);
}

// Payload: seats at 0 and 2, money at 4, review flag at 8, counts at 9 and 11, then two bytes per
// item. Example: side 0 offers squares 5 and 6 and side 1 offers nothing, so the counts are 2 and
// 0 and the length is 13 + 2·2 = 17.
void NetGame::tradeOffer()
{
    if (!m_bIsNetworkGame)
        return;
    std::vector<short> items[2];
    for (int side = 0; side < 2; ++side) {
        const short s = m_sTradePlayers[side];
        const Player* p = getPlayer(s);
        if (p == nullptr)
            continue;
        // Negative item codes stand for jail cards. kTradeItemJailCardDeck0 maps to deck 0 and
        // every other negative code maps to deck 1.
        for (short item = kTradeItemJailCardDeck1; item < 0; ++item) {
            const int deck = item == kTradeItemJailCardDeck0 ? 0 : 1;
            if (m_bTradeJailCards[deck] && p->hasJailCard(deck))
                items[side].push_back(item);
        }
        for (short sq = 0; sq < getBoardSize() && sq < kSquares; ++sq) {
            if (m_bTradeFlags[sq] && m_sOwner[sq] == s)
                items[side].push_back(sq);
        }
    }
    const int n0 = static_cast<int>(items[0].size());
    const int n1 = static_cast<int>(items[1].size());
    GamePacket packet(kGameCmdTradeOffer);
    packet.initPayload(static_cast<short>(13 + 2 * (n0 + n1)));
    uint8_t* d = packet.getData();
    put16(d, m_sTradePlayers[0]);
    put16(d + 2, m_sTradePlayers[1]);
    put32(d + 4, m_iTradeMoney);
    // The receiver returns kDecisionNone when this byte is 1, and kDecisionTradeCountered when it
    // is 0.
    d[8] = (m_Hooks.inTradeReview != nullptr && m_Hooks.inTradeReview(m_Hooks.user)) ? 1 : 0;
    put16(d + 9, n0);
    put16(d + 11, n1);
    uint8_t* q = d + 13;
    for (const std::vector<short>& side : items) {
        for (short item : side) {
            put16(q, item);
            q += 2;
        }
    }
    txCommand(&packet);
}

// The dice are sent as the base call stored them. The payload is 3 bytes, or 4 with the cheat flag
// when bonuses are on. The receiver expects the same length from its own m_bBonusesOn, so both
// ends must agree on it.
void NetGame::finishDiceRoll(short d1, short d2, short d3, bool cheat)
{
    Game::finishDiceRoll(d1, d2, d3, cheat);
    if (!m_bIsNetworkGame)
        return;
    GamePacket packet(kGameCmdDice);
    packet.initPayload(m_bBonusesOn ? 4 : 3);
    uint8_t* d = packet.getData();
    d[0] = m_cDie1;
    d[1] = m_cDie2;
    d[2] = m_cDie3;
    if (m_bBonusesOn)
        d[3] = cheat ? 1 : 0;
    txCommand(&packet);
}

// The packet is read from m_sHousesBeingBuilt before Game::doBuilding applies the build. Layout:
// count, total cost, then a square and its step per entry, then an optional bonus byte. Example:
// two squares with bonuses on take 6 + 8 + 1 = 15 bytes.
int NetGame::doBuilding(bool useBonus)
{
    const short s = m_sBuildingPlayer;
    if (m_bIsNetworkGame && m_bBuilding && seatInPlay(s) && canPlayerAffordAllBuildings()) {
        std::vector<short> squares;
        for (short sq = 0; sq < kSquares; ++sq) {
            if (m_sOwner[sq] == s && m_sHousesBeingBuilt[sq] != 0)
                squares.push_back(sq);
        }
        if (!squares.empty()) {
            const int n = static_cast<int>(squares.size());
            GamePacket packet(kGameCmdBuild, s);
            packet.initPayload(static_cast<short>(6 + 4 * n + (m_bBonusesOn ? 1 : 0)));
            uint8_t* d = packet.getData();
            put16(d, n);
            put32(d + 2, m_iTotalBuildingCost);
            for (int i = 0; i < n; ++i) {
                put16(d + 6 + 4 * i, squares[size_t(i)]);
                put16(d + 8 + 4 * i, m_sHousesBeingBuilt[squares[size_t(i)]]);
            }
            if (m_bBonusesOn)
                d[6 + 4 * n] = useBonus ? 1 : 0;
            txCommand(&packet);
        }
    }
    return Game::doBuilding(useBonus);
}

void NetGame::setPlayerAuctionBid(short seat, int bid)
{
    // With auction packets turned off, the bid is applied here without being sent.
    if (m_bIsNetworkGame && m_bAllowAuctionPackets) {
        GamePacket packet(kGameCmdAuctionBid, seat);
        packet.initPayload(4);
        put32(packet.getData(), bid);
        txCommand(&packet);
    }
    Game::setPlayerAuctionBid(seat, bid);
}

void NetGame::initAuctionData(short square, bool keepBids)
{
    if (m_Hooks.clearManageInsightsFlag != nullptr)
        m_Hooks.clearManageInsightsFlag(m_Hooks.user);
    Game::initAuctionData(square, keepBids);
}

// Calls the base initAuctionData directly, so the controller hook is not called. The host's price
// and bids then replace the local ones. `bids` must hold kSeats entries; when it is null, every
// bid becomes 0.
bool NetGame::initAuction(short square, int price, const int* bids)
{
    Game::initAuctionData(square, false);
    if (!m_bAuctionInProgress)
        return false;
    m_iAuctionPrice = price;
    for (int s = 0; s < kSeats; ++s)
        m_iAuctionBids[s] = bids != nullptr ? bids[s] : 0;
    return true;
}

// The caller owns the returned packet. The game is saved in the format of `netVersion`.
SyncGamePacket* NetGame::createSyncGamePacket(unsigned netVersion)
{
    auto* packet = new SyncGamePacket();
    const int len = saveGame(packet->getData(), netVersion, true);
    packet->setDataSize(len);
    return packet;
}

// Sends one packet per remote seat, each in that seat's net version, so a device playing two seats
// receives two. A failed send does not stop the remaining sends, but it makes the result false.
bool NetGame::syncToServer()
{
    if (!m_bIsNetworkGame)
        return true;
    bool ok = true;
    for (short s = 0; s < m_sNumPlayers && s < kSeats; ++s) {
        NetPlayer& p = m_Players[s];
        if (!p.isRemote())
            continue;
        SyncGamePacket* packet = createSyncGamePacket(p.getNetVersion());
        const int r = m_pNetworkMgr == nullptr
            ? kTxNoTransport
            : m_pNetworkMgr->txPacket(packet, p.getConnectionId(), vNetworkMgr::kTxOnly);
        delete packet;
        ok = ok && r == 0;
    }
    return ok;
}
