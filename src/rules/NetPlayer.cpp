/*
 * Implements the network seat's overrides. Each local action on property, jail, level or trades is
 * sent to the peers as a GamePacket through sendSeatCommand and NetGame, either before or after
 * calling the Player operation, depending on whether that call's success is needed first. The
 * client id and name are described once, in describeNetSeat. That one description is walked by a
 * writer when saving, by a parser into a SavedSeat when reading, and by a committer that copies a
 * parsed record into the seat. readSavedSeat fills the record that applySavedSeat later applies.
 */
#include "rules/NetPlayer.h"

#include "net/GamePacket.h"
#include "rules/Game.h"
#include "rules/NetGame.h"
#include "rules/NetPayload.h"
#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"
#include "rules/SavedFields.h"
#include "rules/SavedSeat.h"

#include <algorithm>

bool NetPlayer::isRemote() const
{
    if (m_pNetGame == nullptr || !m_pNetGame->isNetworkGame())
        return false;
    if (m_pNetGame->isServer() && !isHuman())
        return false;
    // Compares against the current client id, not the first one recorded.
    return m_iClientId != m_pNetGame->myNetId();
}

// With alsoFirst false, the first client id returned by getClientId(true) keeps its earlier value.
void NetPlayer::setClientId(unsigned id, bool alsoFirst)
{
    m_iClientId = id;
    if (alsoFirst)
        m_iFirstClientId = id;
}

// Copies until a zero unit or kNetNameUnits units, then zero-fills the rest; a null name clears
// the whole name.
void NetPlayer::setName(const char16_t* name)
{
    int i = 0;
    for (; name != nullptr && i < kNetNameUnits && name[i] != 0; ++i)
        m_szName[i] = name[i];
    for (; i < kNetNameUnits; ++i)
        m_szName[i] = 0;
}

// Does nothing outside network games. The packet is built from the command and this seat's id, and
// an optional square is added as a two-byte little-endian payload.
void NetPlayer::sendSeatCommand(GameCmd cmd, const short* square)
{
    if (m_pNetGame == nullptr || !m_pNetGame->isNetworkGame())
        return;
    GamePacket packet(cmd, m_sPlayerID);
    if (square != nullptr) {
        packet.initPayload(2);
        NetPayload::put16(packet.getData(), *square);
    }
    m_pNetGame->txCommand(&packet);
}

int NetPlayer::buyProperty(short sq)
{
    // Square -1 is resolved for the packet only: a seat on square 24 sends 24, while the base call
    // still receives -1.
    const short square = sq == -1 ? m_sSquare : sq;
    sendSeatCommand(kGameCmdBuy, &square);
    return Player::buyProperty(sq);
}

int NetPlayer::mortgageProperty(short sq)
{
    // The command is sent before the base call, so it goes out whatever that call returns.
    sendSeatCommand(kGameCmdMortgage, &sq);
    return Player::mortgageProperty(sq);
}

int NetPlayer::unmortgageProperty(short sq)
{
    sendSeatCommand(kGameCmdUnmortgage, &sq);
    return Player::unmortgageProperty(sq);
}

int NetPlayer::payToGetOutOfJail(bool force)
{
    // Sent only when the base call reports a payment, since that call returns 0 when cash is short
    // and the payment is not forced.
    const int paid = Player::payToGetOutOfJail(force);
    if (paid != 0)
        sendSeatCommand(kGameCmdPayBail, nullptr);
    return paid;
}

int NetPlayer::useGetOutOfJailFreeCard(int deck)
{
    // The base call returns 0 when no card is held, and then nothing is sent.
    const int used = Player::useGetOutOfJailFreeCard(deck);
    if (used != 0)
        sendSeatCommand(kGameCmdUseJailCard, nullptr);
    return used;
}

int NetPlayer::AskBuyProperty(short square)
{
    // Only a pass is sent from here; other decisions send nothing in this method.
    const int decision = AIPlayer::AskBuyProperty(square);
    if (decision == kDecisionPropertyPassed)
        sendSeatCommand(kGameCmdPassProperty, nullptr);
    return decision;
}

// A trade between two computer seats is decided here and reaches the peers as
// the offer and its acceptance, sent before it is carried out.
int NetPlayer::HandleAItoAITrades()
{
    // A missing partner, or one that is not a computer seat, counts as a rejection.
    auto* partner = dynamic_cast<AIPlayer*>(m_pGame->getPlayer(m_sTradePartner));
    int answer = partner != nullptr ? partner->AskApproveTrade() : kDecisionTradeRejected;
    // A counter from the partner is settled by this seat's own approval answer.
    if (answer == kDecisionTradeCountered)
        answer = AskApproveTrade();
    if (answer == kDecisionTradeAccepted) {
        if (m_pNetGame != nullptr) {
            m_pNetGame->tradeOffer();
            m_pNetGame->tradeAccept();
        }
        // A result of 1 from doTrade means the trade was done; any other result makes the peers
        // receive a reject after the accept, and the trade is cancelled here.
        if (m_pGame->doTrade() == 1)
            return kDecisionComputerTradeDone;
        if (m_pNetGame != nullptr)
            m_pNetGame->tradeReject();
    }
    m_pGame->cancelTrade();
    return kDecisionNone;
}

void NetPlayer::upgradePlayerLevel()
{
    // The base level change is applied first, then announced.
    Player::upgradePlayerLevel();
    sendSeatCommand(kGameCmdLevelRaised, nullptr);
}

void NetPlayer::downgradeLevel()
{
    Player::downgradeLevel();
    sendSeatCommand(kGameCmdLevelLowered, nullptr);
}

void NetPlayer::showingUpgradePopup()
{
    // Only a notice to the peers; this seat's state does not change.
    sendSeatCommand(kGameCmdUpgradePrompt, nullptr);
}

template <class IO> bool NetPlayer::describeNetSeat(IO& io, SavedSeat& r)
{
    // onParse marks the record as holding network fields, which applySavedSeat checks before
    // committing.
    io.onParse([&r] { r.hasNet = true; });
    io.i32(r.clientId, m_iClientId);
    // A device that takes the game from a blob learns which device each seat
    // belongs to, its own among them.
    io.onCommit([this] { m_iFirstClientId = m_iClientId; });
    // The writer stores the whole name; a reader takes as many units as the
    // length says, at most the name's room.
    io.i32(r.nameUnits, readOnly([] { return kNetNameUnits; }));
    // A negative length read from a blob ends the walk with false.
    if (!io.require(r.nameUnits >= 0))
        return false;
    // With room for 16 units, a stored length of 20 gives n = 16, and a length of 5 reads 5 units.
    const int n = std::min(r.nameUnits, kNetNameUnits);
    for (int i = 0; i < n; ++i)
        io.i16(r.netName[i], m_szName[i]);
    return io.ok();
}

void NetPlayer::saveGame(RecordWriter& out, unsigned version, bool tableTop)
{
    // Player's record is written first, so the network fields follow it in the stream.
    Player::saveGame(out, version, tableTop);
    SaveFields io(out);
    SavedSeat record;
    describeNetSeat(io, record);
}

bool NetPlayer::readSavedSeat(RecordReader& in, unsigned version, bool tableTop, SavedSeat& rec)
{
    // A base record that fails to parse stops the read before any network field is touched.
    if (!Player::readSavedSeat(in, version, tableTop, rec))
        return false;
    ParseFields io(in);
    return describeNetSeat(io, rec);
}

void NetPlayer::applySavedSeat(const SavedSeat& rec, unsigned version)
{
    Player::applySavedSeat(rec, version);
    // The strength in use may have changed: reload its tuning, keep the profile.
    ReadAIDataFromFile();
    SetProfileIndex(rec.profile);
    // Records without network fields leave the client ids and the name unchanged.
    if (!rec.hasNet)
        return;
    // A copy is needed because describeNetSeat takes a mutable record, while rec is const.
    SavedSeat record = rec;
    CommitFields io;
    describeNetSeat(io, record);
}
