#pragma once

#include "net/GameCmd.h"
#include "rules/AIPlayer.h"
#include "rules/SaveFormat.h"

#include <cstdint>

class NetGame;

// The concrete seat: a computer player with a network identity. Whether a
// seat is a local human, the computer or a remote device is a matter of flags
// and, in a network game, of the device that plays it. Its own actions are
// sent to the peers (NetGame::txCommand); actions received from the peers are
// applied through Player's operations and so never sent again.
class NetPlayer : public Qorv::VantryDavivov::AIPlayer {
public:
    // False outside network games and, on the host, for a computer seat (the
    // host plays those); otherwise the seat's device is not this one.
    bool isRemote() const override;
    void setNetVersion(unsigned version) { m_iNetVersion = version; }
    unsigned getClientId(bool first) const { return first ? m_iFirstClientId : m_iClientId; }
    void setClientId(unsigned id, bool alsoFirst);
    void setConnectionId(unsigned id) { m_iConnectionId = id; }
    int unmortgagePropertyNoPacket(short sq) { return Player::unmortgageProperty(sq); }
    unsigned getConnectionId() const { return m_iConnectionId; }
    unsigned getNetVersion() const { return m_iNetVersion; }
    // Copies at most 16 UTF-16 units (the rest is cleared).
    void setName(const char16_t* name);
    const char16_t* getName() const { return m_szName; }
    virtual void setNetGame(NetGame* game) { m_pNetGame = game; }

    // Sending overrides (NetPlayer.cpp). Buy, mortgage and unmortgage send
    // before applying; bail and card use send only once they succeeded.
    int payToGetOutOfJail(bool force) override;
    // Any use of a jail card, the computer's included, reaches the peers.
    int useGetOutOfJailFreeCard(int deck) override;
    int useGetOutOfJailFreeCard() { return useGetOutOfJailFreeCard(-1); }
    // Square -1 is the seat's own square (the packet carries the real square).
    int buyProperty(short sq) override;
    int mortgageProperty(short sq) override;
    int unmortgageProperty(short sq) override;
    int AskBuyProperty(short square) override;
    int HandleAItoAITrades() override;
    void upgradePlayerLevel() override;
    void downgradeLevel() override;
    void showingUpgradePopup();

    // Saved game: Player's record, then i32 client id, i32 16, 32 bytes of name.
    void saveGame(RecordWriter& out, unsigned version, bool tableTop) override;
    bool readSavedSeat(RecordReader& in, unsigned version, bool tableTop, SavedSeat& rec) override;
    void applySavedSeat(const SavedSeat& rec, unsigned version) override;

private:
    // The network identity after the seat's record: client id, name length
    // in UTF-16 units, the name.
    template <class IO> bool describeNetSeat(IO& io, SavedSeat& r);
    void sendSeatCommand(GameCmd cmd, const short* square);

    NetGame* m_pNetGame = nullptr;
    unsigned m_iClientId = 0;
    unsigned m_iFirstClientId = 0;
    unsigned m_iConnectionId = 0;
    unsigned m_iNetVersion = kSaveVersionCurrent;
    char16_t m_szName[kNetNameUnits] = {};
};
