// Receiving side of the network game. Every field of a received command is
// checked before use (seat byte, lengths, squares, counts), then the command
// is checked against the rules (NetGame_checks.cpp); a refused command
// changes nothing, is logged and is not relayed. Commands are applied through
// the base operations of Game and Player so they are never sent again; the
// host then relays the packet to every other remote device.
#include "core/trace/TracePoint.h"
#include "net/GamePacket.h"
#include "net/SyncGamePacket.h"
#include "net/vNetworkMgr.h"
#include "rules/NetGame.h"
#include "rules/NetPayload.h"
#include "rules/RulesUIEvent.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

#include <algorithm>
#include <memory>
#include <vector>

using NetPayload::get16;
using NetPayload::get32;

namespace {

// applyCommand's answer for a refused command: nothing applied, not relayed.
const int kRefused = -2;

// Payload length each command needs; -1 when it varies (checked by the command).
int fixedLength(GameCmd cmd, bool bonuses)
{
    switch (cmd) {
    case kGameCmdAuctionBid:
        return 4;
    case kGameCmdBuy:
    case kGameCmdMortgage:
    case kGameCmdUnmortgage:
    case kGameCmdRushSquare:
        return 2;
    case kGameCmdDice:
        return bonuses ? 4 : 3;
    case kGameCmdRentChoice:
        return 3;
    case kGameCmdBuild:
    case kGameCmdTradeOffer:
        return -1;
    default:
        return 0;
    }
}

bool needsSeat(GameCmd cmd)
{
    switch (cmd) {
    case kGameCmdEndTurn:
    case kGameCmdDice:
    case kGameCmdTradeAccepted:
    case kGameCmdTradeOffer:
    case kGameCmdTradeRejected:
    case kGameCmdRentChoice:
        return false;
    default:
        return true;
    }
}

} // namespace

bool NetGame::squareOnBoard(int sq)
{
    return sq >= 0 && sq < getBoardSize() && sq < kSquares;
}

bool NetGame::syncFromServer()
{
    if (m_pNetworkMgr == nullptr)
        return false;
    std::unique_ptr<vPacket> packet(m_pNetworkMgr->popPacket(vPacket::kTypeSync));
    if (!packet)
        return false;
    const auto& sync = static_cast<const SyncGamePacket&>(*packet);
    const int size = sync.getDataSize();
    if (m_bIsServer) {
        // The host owns the game: a whole game sent by a client would let
        // that client rewrite every seat.
        QORV_TRACE_ERROR(
            "Net", "sync of %d bytes from connection %u dropped", size, sync.getConnectionId());
        return false;
    }
    const int read = loadGame(sync.getData(), static_cast<unsigned>(size), sync.getVersion(), true);
    if (read <= 0 || read != size) {
        // loadGame refuses a bad blob without changing the game; a blob with
        // trailing bytes was applied but is still reported.
        QORV_TRACE_ERROR("Net", "sync of %d bytes refused (%d read)", size, read);
        return false;
    }
    m_pNetworkMgr->updateLastHost(sync.getConnectionId());
    return true;
}

int NetGame::popCommand(int& detail)
{
    detail = 0;
    if (m_pNetworkMgr == nullptr || !m_bIsNetworkGame)
        return kDecisionNone;
    std::unique_ptr<vPacket> raw(m_pNetworkMgr->popPacket(vPacket::kTypeGame));
    if (!raw)
        return kDecisionNone;
    auto& packet = static_cast<GamePacket&>(*raw);
    const GameCmd cmd = packet.getCommand();
    const int len = fixedLength(cmd, m_bBonusesOn);
    const int seat = packet.getPlayerId();
    if ((len >= 0 && packet.getDataSize() != len) || (needsSeat(cmd) && !seatInPlay(seat))) {
        QORV_TRACE_ERROR(
            "Net", "command %d (seat %d, %d bytes) dropped", cmd, seat, packet.getDataSize());
        return kDecisionNone;
    }
    if (const char* why = refusalOf(packet)) {
        QORV_TRACE_ERROR("Net", "command %d for seat %d from connection %u refused: %s", cmd, seat,
            packet.getConnectionId(), why);
        return kDecisionNone;
    }
    const int result = applyCommand(packet, detail);
    if (result != kRefused)
        relay(packet);
    return result == kRefused ? kDecisionNone : result;
}

void NetGame::relay(GamePacket& packet)
{
    if (!m_bIsServer)
        return;
    const unsigned from = packet.getConnectionId();
    for (unsigned conn : remoteConnections()) {
        if (conn != from)
            m_pNetworkMgr->txPacket(&packet, conn, vNetworkMgr::kTxOnly);
    }
}

// Returns the result code, or kRefused when the command was refused (not relayed).
int NetGame::applyCommand(GamePacket& packet, int& detail)
{
    const uint8_t* d = packet.getData();
    const int n = packet.getDataSize();
    const short s = packet.getPlayerId();
    Player* p = seatInPlay(s) ? getPlayer(s) : nullptr;
    switch (packet.getCommand()) {
    case kGameCmdAuctionBid:
        Game::setPlayerAuctionBid(s, get32(d));
        // The controller's auction takes the bidding seat from here.
        detail = s;
        return kDecisionAuctionBid;
    case kGameCmdBuild:
        return applyBuild(s, d, n);
    case kGameCmdBuy:
    case kGameCmdMortgage:
    case kGameCmdUnmortgage: {
        const short sq = get16(d);
        if (!squareOnBoard(sq))
            break;
        if (packet.getCommand() == kGameCmdBuy) {
            p->Player::buyProperty(sq);
            return kDecisionPropertyBought;
        }
        if (packet.getCommand() == kGameCmdMortgage)
            p->Player::mortgageProperty(sq);
        else
            m_Players[s].unmortgagePropertyNoPacket(sq);
        return kDecisionMoneyRaised;
    }
    case kGameCmdUseJailCard:
        p->Player::useGetOutOfJailFreeCard(-1);
        return kDecisionJailCardUsed;
    case kGameCmdPayBail:
        p->Player::payToGetOutOfJail(true);
        return kDecisionBailPaid;
    case kGameCmdEndTurn:
        return kDecisionRemoteEndTurn;
    case kGameCmdPassProperty:
        return kDecisionPropertyPassed;
    case kGameCmdDice: {
        if (d[0] < 1 || d[0] > 6 || d[1] < 1 || d[1] > 6 || d[2] > 6)
            break;
        Game::finishDiceRoll(d[0], d[1], d[2], m_bBonusesOn && d[3] != 0);
        return kDecisionRoll;
    }
    case kGameCmdTradeAccepted:
        setTradeAccepted(0, true);
        setTradeAccepted(1, true);
        doTrade();
        if (m_Hooks.exitTrade != nullptr)
            m_Hooks.exitTrade(m_Hooks.user);
        if (m_Hooks.postUIEvent != nullptr)
            m_Hooks.postUIEvent(m_Hooks.user, kUIEventAnnounceText, nullptr);
        return kDecisionTradeAccepted;
    case kGameCmdTradeOffer:
        return applyTradeOffer(d, n);
    case kGameCmdTradeRejected:
        cancelTrade();
        if (m_Hooks.exitTrade != nullptr)
            m_Hooks.exitTrade(m_Hooks.user);
        return kDecisionTradeRejected;
    case kGameCmdRentChoice:
        return applyRentChoice(d, n, detail);
    case kGameCmdRushSquare: {
        const short sq = get16(d);
        if (!squareOnBoard(sq))
            break;
        if (m_Hooks.setRushModePlayerPosition != nullptr)
            m_Hooks.setRushModePlayerPosition(m_Hooks.user, sq);
        return kDecisionNone;
    }
    case kGameCmdLevelRaised:
    case kGameCmdLevelLowered:
        // The seat's level is part of the model on every device.
        if (packet.getCommand() == kGameCmdLevelRaised)
            p->Player::upgradePlayerLevel();
        else
            p->Player::downgradeLevel();
        if (m_Hooks.postUIEvent != nullptr)
            m_Hooks.postUIEvent(m_Hooks.user,
                packet.getCommand() == kGameCmdLevelRaised ? kUIEventRemoteLevelRaised
                                                           : kUIEventRemoteLevelLowered,
                nullptr);
        if (m_Hooks.clearIgnoreBoardAnimation != nullptr)
            m_Hooks.clearIgnoreBoardAnimation(m_Hooks.user);
        return kDecisionNone;
    case kGameCmdUpgradePrompt:
        if (m_Hooks.setTokenUpgradePending != nullptr)
            m_Hooks.setTokenUpgradePending(m_Hooks.user);
        return kDecisionNone;
    default:
        return kDecisionNone;
    }
    QORV_TRACE_ERROR("Net", "command %d with a bad square or die dropped", packet.getCommand());
    return kRefused;
}

int NetGame::applyBuild(short seat, const uint8_t* d, int len)
{
    const int n = len >= 2 ? get16(d) : -1;
    const int expected = 6 + 4 * n + (m_bBonusesOn ? 1 : 0);
    if (n < 0 || n > kSquares || len != expected) {
        QORV_TRACE_ERROR("Net", "build of %d squares in %d bytes dropped", n, len);
        return kRefused;
    }
    const int total = get32(d + 2);
    if (total < -kMaxMoney || total > kMaxMoney) {
        QORV_TRACE_ERROR("Net", "build total %d dropped", total);
        return kRefused;
    }
    // Each listed square once, the seat's own, with a change that ends
    // between mortgaged and the top level.
    short change[kSquares] = {};
    for (int i = 0; i < n; ++i) {
        const short sq = get16(d + 6 + 4 * i);
        const int step = get16(d + 8 + 4 * i);
        const int level = squareOnBoard(sq) ? m_sHouses[sq] + step : -99;
        if (level < kLevelMortgaged || level > maxBuildLevel() || m_sOwner[sq] != seat
            || change[sq] != 0) {
            QORV_TRACE_ERROR("Net", "build of square %d to level %d dropped", sq, level);
            return kRefused;
        }
        change[sq] = static_cast<short>(step);
    }
    if (!replayBuild(seat, change)) {
        QORV_TRACE_ERROR("Net", "build of seat %d refused: the rules do not allow it", seat);
        return kRefused;
    }
    // The price is this device's own; the sender's total only tells a
    // disagreement (a model out of step, or a forged amount).
    if (total != m_iTotalBuildingCost)
        QORV_TRACE_ERROR("Net", "build total %d sent, %d charged", total, m_iTotalBuildingCost);
    Game::doBuilding(m_bBonusesOn && d[6 + 4 * n] != 0);
    updateBuildingsInBank();
    cancelBuild();
    return kDecisionNone;
}

// Opens a build for `seat` and reaches each square's change with this
// device's own steps, which keep the building even, allow on each square
// only what it may hold, check the bank and the seat's cash and price every
// step. False, with no build open, unless every square of the board ends
// exactly where `change` puts it.
bool NetGame::replayBuild(short seat, const short (&change)[kSquares])
{
    const short previous = m_sBuildingPlayer;
    initBuilding(seat);
    for (short sq = 0; sq < kSquares; ++sq) {
        const int target = m_sHouses[sq] + change[sq];
        for (int steps = 0; change[sq] != 0 && levelOf(sq) != target && steps <= 2 * kSquares;
             ++steps) {
            int errors = 0;
            const int done = levelOf(sq) < target ? addAHouseToProperty(sq, errors, true, false)
                                                  : removeAHouseFromProperty(sq, true);
            if (done == 0 || errors != 0)
                break;
        }
    }
    for (short sq = 0; sq < kSquares; ++sq) {
        if (m_sHousesBeingBuilt[sq] != change[sq]) {
            cancelBuild();
            m_sBuildingPlayer = previous;
            return false;
        }
    }
    return true;
}

int NetGame::applyTradeOffer(const uint8_t* d, int len)
{
    // Form, seats, items and money were checked by refusalOfTradeOffer.
    (void)len;
    const int c0 = get16(d + 9);
    const int c1 = get16(d + 11);
    const short a = get16(d);
    const short b = get16(d + 2);
    if (m_bTradeInProgress && (m_sTradePlayers[0] != a || m_sTradePlayers[1] != b)) {
        QORV_TRACE_ERROR("Net", "trade offer for other seats than the open trade dropped");
        return kRefused;
    }
    if (!m_bTradeInProgress) {
        for (short s = 0; s < m_sNumPlayers; ++s) {
            if (!m_Players[s].isHuman() || m_Players[s].isRemote())
                continue;
            if ((s == a || s == b) && m_Hooks.clearManageInsightsFlag != nullptr)
                m_Hooks.clearManageInsightsFlag(m_Hooks.user);
            break;
        }
        if (!initTrade(a, b))
            return kRefused;
        performInitTradeCallBack();
    }
    setTradeMoney(get32(d + 4));
    for (short sq = 0; sq < kSquares; ++sq)
        m_bTradeFlags[sq] = false;
    m_bTradeJailCards[0] = m_bTradeJailCards[1] = false;
    for (int i = 0; i < c0 + c1; ++i) {
        const short item = get16(d + 13 + 2 * i);
        if (item < 0)
            flagGetOutJailCardForTrade(item == kTradeItemJailCardDeck0 ? 0 : 1, true);
        else
            flagPropertyForTrade(item, true);
    }
    backupTradeData();
    return d[8] != 0 ? kDecisionNone : kDecisionTradeCountered;
}

int NetGame::applyRentChoice(const uint8_t* d, int len, int& detail)
{
    (void)len;
    const short payer = get16(d + 1);
    if (!seatInPlay(payer) || payer != m_sCurrentPlayer || d[0] > 1) {
        QORV_TRACE_ERROR("Net", "rent choice for seat %d dropped", payer);
        return kRefused;
    }
    // The sender pays after sending; every peer charges the same rent.
    detail = payRent(d[0] == 1, getPlayer(payer));
    return kDecisionNone;
}
