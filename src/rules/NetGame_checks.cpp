// What a received command may do, checked against the rules before it is
// applied, as the local player's action would be: it acts only for a seat
// its sender plays, and only where the rules allow that action now.
#include "net/GamePacket.h"
#include "rules/GameType.h"
#include "rules/NetGame.h"
#include "rules/NetPayload.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

#include <cstdint>

using NetPayload::get16;
using NetPayload::get32;

bool NetGame::senderPlays(const GamePacket& packet, int seat) const
{
    if (seat < 0 || seat >= m_sNumPlayers || seat >= kSeats)
        return false;
    const NetPlayer& p = m_Players[seat];
    // A client's only peer is the host, which speaks for every seat not
    // played here; the host hears each client on the connection of its seats.
    if (!m_bIsServer)
        return p.isRemote();
    return p.isRemote() && p.getConnectionId() == packet.getConnectionId();
}

const char* NetGame::refusalOf(const GamePacket& packet)
{
    const uint8_t* d = packet.getData();
    const int seat = packet.getPlayerId();
    const bool own = senderPlays(packet, seat);
    const bool onTurn = senderPlays(packet, m_sCurrentPlayer);
    const Player* p = own ? &m_Players[seat] : nullptr;
    switch (packet.getCommand()) {
    case kGameCmdAuctionBid:
        if (!own)
            return "not the sender's seat";
        if (!m_bAuctionInProgress)
            return "no auction";
        return static_cast<int32_t>(get32(d)) < kBidOut ? "bid out of range" : nullptr;
    case kGameCmdBuild:
        if (!own)
            return "not the sender's seat";
        return packet.getDataSize() >= 2 && get16(d) > 0 ? nullptr : "nothing built";
    case kGameCmdPassProperty:
        if (!own || seat != m_sCurrentPlayer)
            return "sender is not on turn";
        return doesPlayerHaveChoiceToBuyProperty() ? nullptr : "buying is not offered";
    case kGameCmdUpgradePrompt:
        if (!own)
            return "not the sender's seat";
        return getGameType() == kGameTypeSpeedBoard ? nullptr : "no levels on this board";
    case kGameCmdBuy: {
        const short sq = get16(d);
        if (!own || seat != m_sCurrentPlayer)
            return "sender is not on turn";
        if (sq != p->getSquare() || !doesPlayerHaveChoiceToBuyProperty())
            return "buying is not offered";
        if (!squareOnBoard(sq) || getPropertyGroupID(sq) < kGroupFirstColour)
            return "square cannot be owned";
        if (m_sOwner[sq] != kOwnerNone && m_sOwner[sq] != kOwnerAwaitingAuction)
            return "square is owned";
        return p->canAffordProperty(sq) ? nullptr : "seat cannot pay";
    }
    case kGameCmdMortgage:
    case kGameCmdUnmortgage: {
        const short sq = get16(d);
        if (!own)
            return "not the sender's seat";
        if (!squareOnBoard(sq) || m_sOwner[sq] != seat)
            return "square is not the seat's";
        if (packet.getCommand() == kGameCmdMortgage)
            return m_sHouses[sq] == kLevelUnimproved ? nullptr : "square is built on or mortgaged";
        return m_sHouses[sq] == kLevelMortgaged ? nullptr : "square is not mortgaged";
    }
    case kGameCmdUseJailCard:
    case kGameCmdPayBail:
        if (!own)
            return "not the sender's seat";
        if (!p->isInJail())
            return "seat is not in jail";
        return packet.getCommand() == kGameCmdPayBail || p->hasJailCard(0) || p->hasJailCard(1)
            ? nullptr
            : "seat holds no card";
    case kGameCmdEndTurn:
        // The host starts every game: its first end of turn closes the turn
        // before the starting seat's, which may be this device's own.
        if (!m_bIsServer && m_sTurnCount == 0)
            return nullptr;
        return onTurn ? nullptr : "sender is not on turn";
    case kGameCmdDice:
        return onTurn ? nullptr : "sender is not on turn";
    case kGameCmdRentChoice:
        return onTurn ? nullptr : "sender is not on turn";
    case kGameCmdTradeAccepted:
    case kGameCmdTradeRejected:
        if (!m_bTradeInProgress)
            return "no trade";
        return senderPlays(packet, m_sTradePlayers[0]) || senderPlays(packet, m_sTradePlayers[1])
            ? nullptr
            : "sender is not in the trade";
    case kGameCmdTradeOffer:
        return refusalOfTradeOffer(packet);
    case kGameCmdRushSquare:
        if (!own || seat != m_sCurrentPlayer)
            return "sender is not on turn";
        return throwsSpeedDie(getGameType()) ? nullptr : "no speed die in this game";
    case kGameCmdLevelRaised:
    case kGameCmdLevelLowered:
        if (!own)
            return "not the sender's seat";
        if (getGameType() != kGameTypeSpeedBoard)
            return "no levels on this board";
        if (packet.getCommand() == kGameCmdLevelRaised)
            return p->canUpgradeLevel() ? nullptr : "level cannot rise";
        return p->canDowngradeLevel() ? nullptr : "level cannot fall";
    default:
        // A sync travels in a packet of its own; any other byte is no command.
        return "unknown command";
    }
}

// The offer's form (seats, counts, items on the board), then: the sender is
// one of the two seats, each side offers only what its seat holds, and the
// money is no more than the paying seat has.
const char* NetGame::refusalOfTradeOffer(const GamePacket& packet)
{
    const uint8_t* d = packet.getData();
    const int len = packet.getDataSize();
    if (len < 13)
        return "offer too short";
    const short seats[2] = {static_cast<short>(get16(d)), static_cast<short>(get16(d + 2))};
    const int counts[2] = {get16(d + 9), get16(d + 11)};
    if (counts[0] < 0 || counts[1] < 0 || counts[0] + counts[1] > kSquares + 2
        || len != 13 + 2 * (counts[0] + counts[1]))
        return "item counts do not match the length";
    if (!seatInPlay(seats[0]) || !seatInPlay(seats[1]) || seats[0] == seats[1])
        return "not two seats in play";
    if (!senderPlays(packet, seats[0]) && !senderPlays(packet, seats[1]))
        return "sender is not in the trade";
    const uint8_t* item = d + 13;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < counts[side]; ++i, item += 2) {
            const short what = static_cast<short>(get16(item));
            bool held = false;
            if (what == kTradeItemJailCardDeck0 || what == kTradeItemJailCardDeck1)
                held = m_Players[seats[side]].hasJailCard(what == kTradeItemJailCardDeck0 ? 0 : 1);
            else if (squareOnBoard(what))
                held = m_sOwner[what] == seats[side];
            if (!held)
                return "an item is not the side's";
        }
    }
    const int64_t money = static_cast<int32_t>(get32(d + 4));
    const Player& payer = m_Players[seats[money > 0 ? 0 : 1]];
    const int64_t amount = money < 0 ? -money : money;
    return amount == 0 || amount <= payer.getCash() ? nullptr : "money beyond the payer's cash";
}
