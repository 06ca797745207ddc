// What loading a saved game does beyond copying its fields: the game type
// with its board and decks, and the follow-ups once every field is in.
#include "platform/os/Clock.h"
#include "rules/Game.h"
#include "rules/Player.h"
#include "rules/SaveFormat.h"
#include "rules/SavedGame.h"

void Game::commitGameType(const SavedGame& g, unsigned version)
{
    if (version < kSaveVersionSpeed)
        return;
    CardDeckManager& decks = m_CardDeckManager;
    if (g.speedBoard) {
        setGameType(kGameTypeSpeedBoard);
        decks.InitializeRushDecks();
        decks.SetRushMode(true);
        return;
    }
    // A classic blob loaded over a speed-board game must not keep the speed
    // type with the classic board; type 4 plays on the classic board too.
    setGameType(g.type4 ? kGameTypeSpeedDie : kGameTypeClassic);
    decks.SetRushMode(false);
}

void Game::finishLoadedGame(unsigned version)
{
    cancelBuild();
    cancelTrade();
    if (!m_bAuctionInProgress)
        clearAuctionBids();
    else
        restoreAuctionSquare();
    for (short s = 0; s < kSeats; ++s)
        getPlayer(s)->recomputeChanceToLandOnProperties();
    if (m_bSavedFlagB && m_pfnLevelUpPending != nullptr)
        m_pfnLevelUpPending(m_pCallbackUserData);
    if (version < kSaveVersionTimeStamp)
        m_iTimeStamp = static_cast<int>(Platform::Os::WallClockSeconds());
}

// The auctioned square and the first bidder are not stored: the square is the
// current seat's unowned square (a passed purchase), else the next square
// waiting for auction; the first bidder follows the current seat, as opening
// the auction sets it.
void Game::restoreAuctionSquare()
{
    const Player* cur = getPlayer(m_sCurrentPlayer >= 0 ? m_sCurrentPlayer : 0);
    const short sq = cur->getSquare();
    m_sAuctionProperty
        = (sq >= 0 && sq < kSquares && m_sOwner[sq] == -1) ? sq : findNextPropertyForAuction(sq);
    const short n = m_sNumPlayers > 0 ? m_sNumPlayers : 1;
    m_sAuctionFirstBidder = static_cast<short>((m_sCurrentPlayer + 1) % n);
    if (m_sAuctionFirstBidder < 0)
        m_sAuctionFirstBidder = 0;
}
