#include "rules/NetPlayer.h"

#include "net/GamePacket.h"
#include "rules/Game.h"
#include "rules/NetGame.h"
#include "rules/NetPayload.h"
#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"
#include "rules/SavedSeat.h"

bool NetPlayer::isRemote() const
{
    if (m_pNetGame == nullptr || !m_pNetGame->isNetworkGame())
        return false;
    if (m_pNetGame->isServer() && !isHuman())
        return false;
    return m_iClientId != m_pNetGame->myNetId();
}

void NetPlayer::setClientId(unsigned id, bool alsoFirst)
{
    m_iClientId = id;
    if (alsoFirst)
        m_iFirstClientId = id;
}

void NetPlayer::setName(const char16_t* name)
{
    int i = 0;
    for (; name != nullptr && i < kNetNameUnits && name[i] != 0; ++i)
        m_szName[i] = name[i];
    for (; i < kNetNameUnits; ++i)
        m_szName[i] = 0;
}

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
    const short square = sq == -1 ? m_sSquare : sq;
    sendSeatCommand(kGameCmdBuy, &square);
    return Player::buyProperty(sq);
}

int NetPlayer::mortgageProperty(short sq)
{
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
    const int paid = Player::payToGetOutOfJail(force);
    if (paid != 0)
        sendSeatCommand(kGameCmdPayBail, nullptr);
    return paid;
}

int NetPlayer::useGetOutOfJailFreeCard(int deck)
{
    const int used = Player::useGetOutOfJailFreeCard(deck);
    if (used != 0)
        sendSeatCommand(kGameCmdUseJailCard, nullptr);
    return used;
}

int NetPlayer::AskBuyProperty(short square)
{
    const int decision = AIPlayer::AskBuyProperty(square);
    if (decision == kDecisionPropertyPassed)
        sendSeatCommand(kGameCmdPassProperty, nullptr);
    return decision;
}

// A trade between two computer seats is decided here and reaches the peers as
// the offer and its acceptance, sent before it is carried out.
int NetPlayer::HandleAItoAITrades()
{
    auto* partner = dynamic_cast<AIPlayer*>(m_pGame->getPlayer(m_sTradePartner));
    int answer = partner != nullptr ? partner->AskApproveTrade() : kDecisionTradeRejected;
    if (answer == kDecisionTradeCountered)
        answer = AskApproveTrade();
    if (answer == kDecisionTradeAccepted) {
        if (m_pNetGame != nullptr) {
            m_pNetGame->tradeOffer();
            m_pNetGame->tradeAccept();
        }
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
    sendSeatCommand(kGameCmdUpgradePrompt, nullptr);
}

void NetPlayer::saveGame(RecordWriter& out, unsigned version, bool tableTop)
{
    Player::saveGame(out, version, tableTop);
    out.i32(m_iClientId);
    out.i32(kNetNameUnits);
    for (char16_t c : m_szName)
        out.i16(c);
}

bool NetPlayer::readSavedSeat(
    RecordReader& in, unsigned version, bool tableTop, SavedSeat& rec) const
{
    if (!Player::readSavedSeat(in, version, tableTop, rec))
        return false;
    rec.hasNet = true;
    rec.clientId = in.u32();
    const int32_t n = in.i32();
    if (n < 0) {
        in.fail();
        return false;
    }
    rec.nameUnits = n > kNetNameUnits ? kNetNameUnits : n;
    for (int i = 0; i < rec.nameUnits; ++i)
        rec.netName[i] = static_cast<char16_t>(in.u16());
    return !in.failed();
}

void NetPlayer::applySavedSeat(const SavedSeat& rec, unsigned version)
{
    Player::applySavedSeat(rec, version);
    // The strength in use may have changed: reload its tuning, keep the profile.
    ReadAIDataFromFile();
    SetProfileIndex(rec.profile);
    if (!rec.hasNet)
        return;
    m_iClientId = rec.clientId;
    for (int i = 0; i < rec.nameUnits; ++i)
        m_szName[i] = rec.netName[i];
}
