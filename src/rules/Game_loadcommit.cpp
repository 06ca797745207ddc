// Applying a checked SavedGame to the running game, in the order of loading:
// rule set, header, type, seats, then the game section and its follow-ups.
#include "rules/AIPlayerData.h"
#include "rules/Game.h"
#include "rules/Player.h"
#include "rules/SaveFormat.h"
#include "rules/SavedGame.h"

#include <ctime>

namespace {

void applyType(Game& game, const SavedGame& g, unsigned version)
{
    if (version < kSaveVersionSpeed)
        return;
    CardDeckManager& decks = game.getCardDeckManager();
    if (g.speedBoard) {
        game.setGameType(kGameTypeSpeedBoard);
        decks.InitializeRushDecks();
        decks.SetRushMode(true);
        return;
    }
    // A classic blob loaded over a speed-board game must not keep the speed
    // type with the classic board; type 4 plays on the classic board too.
    game.setGameType(g.type4 ? kGameTypeSpeedDie : kGameTypeClassic);
    decks.SetRushMode(false);
}

} // namespace

void Game::commitSavedGame(const SavedGame& g, unsigned version)
{
    if (version != kSaveVersionShortHeader) {
        m_RuleSetName = g.ruleSetName;
        if (m_pfnRuleSetChanged != nullptr)
            m_pfnRuleSetChanged(m_pCallbackUserData, g.ruleSetName.c_str());
        m_EnvironmentName = g.environmentName;
    }
    m_sNumPlayers = g.seatCount;
    m_sTurnCount = g.turnCount;
    m_sCurrentPlayer = g.currentSeat;
    m_sPreviousPlayer = g.previousSeat;
    m_bTableTopMode = g.tableTop != 0;
    if (m_pfnTableTopChanged != nullptr)
        m_pfnTableTopChanged(m_pCallbackUserData, m_bTableTopMode);
    m_bHouseRulesOn = g.houseRulesOn != 0;
    applyType(*this, g, version);
    for (short s = 0; s < kSeats; ++s) {
        SavedSeat rec = g.seats[s];
        if (version < kSaveVersionSpeed) {
            rec.bonusFlags = (g.houseRules.bonusesOn ? 1 : 0) - 1;
            rec.tradeWillingness = 100;
            rec.askedToTrade = rec.savedAIFlag = 0;
            rec.speedDieActive = 0;
        }
        Player* p = getPlayer(s);
        p->applySavedSeat(rec, version);
        if (version != kSaveVersionShortHeader && s < g.seatCount)
            p->setTokenName(g.tokenNames[s]);
    }
    commitSavedSection(g, version);
}

void Game::commitSavedSection(const SavedGame& g, unsigned version)
{
    m_bLandedOnUnowned = g.landedOnUnowned != 0;
    m_cDie1 = g.dice[0];
    m_cDie2 = g.dice[1];
    m_cDie3 = g.dice[2];
    m_sMoveTotal = g.moveTotal;
    m_sDoublesCount = g.doublesCount;
    m_bRolledDoubles = g.rolledDoubles != 0;
    m_bCheatRoll = g.cheatRoll != 0;
    m_iRandomSeed = g.randomSeed;
    copyHouseRules(g.houseRules);
    m_iIncomeTaxDivisor = g.incomeTaxDivisor;
    m_iIncomeTax = g.incomeTax;
    m_iLuxuryTax = g.luxuryTax;
    m_iBail = g.bail;
    m_cMaxJailTurns = g.maxJailTurns;
    m_iMortgageInterestDivisor = g.mortgageInterestDivisor;
    m_iJackpot = g.jackpot;
    m_iLastJackpotPaid = g.lastJackpotPaid;
    m_sTradePlayers[0] = g.tradeSeats[0];
    m_sTradePlayers[1] = g.tradeSeats[1];
    CardDeckManager& decks = m_CardDeckManager;
    decks.SetLastDeck(g.lastDeck);
    decks.SetDeckSize(g.deckSize);
    for (int d = 0; d < CardDeckManager::kDeckCount; ++d) {
        decks.SetLastCard(d, g.decks[d].lastCard);
        decks.SetGetOutJailCardRemoved(d, g.decks[d].jailCardHeld != 0);
        decks.SetDeckIndex(d, g.decks[d].drawPosition);
        for (int k = 0; k < CardDeckManager::kCardCount; ++k)
            decks.SetDeckCard(d, k, g.decks[d].order[k]);
    }
    m_bCardRentModifier = g.cardRentModifier != 0;
    m_bHandlingCard = g.handlingCard != 0;
    for (int sq = 0; sq < kSquares; ++sq) {
        m_sOwner[sq] = g.owner[sq];
        m_sHouses[sq] = g.level[sq];
    }
    m_sBuildingPlayer = g.buildingSeat;
    m_iTotalBuildingCost = g.buildTotal;
    for (int sq = 0; sq < kSquares; ++sq)
        m_sHousesBeingBuilt[sq] = g.pendingLevels[sq];
    m_bLimitedBank = g.limitedBank != 0;
    m_sHousesInBank = g.housesInBank;
    m_sHotelsInBank = g.hotelsInBank;
    m_sPendingHouses = g.pendingHouses;
    m_sPendingHotels = g.pendingHotels;
    cancelBuild();
    cancelTrade();
    m_iAuctionMode = g.auctionMode;
    m_bAuctionInProgress = g.auctionInProgress != 0;
    m_sAuctionWinner = g.auctionLeader;
    m_iAuctionPrice = g.auctionPrice;
    m_bAuctionDecided = g.auctionDecided != 0;
    m_bAuctionTie = g.auctionTie != 0;
    for (int s = 0; s < kSeats; ++s)
        m_iAuctionBids[s] = g.auctionBids[s];
    if (!m_bAuctionInProgress)
        clearAuctionBids();
    else
        restoreAuctionSquare();
    for (int k = 0; k < 5; ++k)
        m_sControllerAuctionState[k] = g.controllerAuction[k];
    for (short s = 0; s < kSeats; ++s) {
        Qorv::VantryDavivov::AIPlayerData& ai = getPlayer(s)->GetAIPlayerData();
        for (short sq = 0; sq < kSquares; ++sq) {
            ai.SetPricePaidForProperty(sq, g.pricePaid[s][sq]);
            ai.SetPropertyTurnsOwned(sq, g.turnsOwned[s][sq]);
        }
    }
    for (int sq = 0; sq < kSquares; ++sq) {
        m_sLandedCount[sq] = g.landedCount[sq];
        m_iPropertyIncome[sq] = g.income[sq];
    }
    m_bGameRunning = g.gameRunning != 0;
    m_DiceStats = version >= kSaveVersionSpeed ? g.diceStats : DiceStats();

    for (short s = 0; s < kSeats; ++s)
        getPlayer(s)->recomputeChanceToLandOnProperties();
    m_bSavedFlagA = g.flagA != 0;
    m_bSavedFlagB = g.flagB != 0;
    m_bSavedFlagC = g.flagC != 0;
    if (m_bSavedFlagB && m_pfnLevelUpPending != nullptr)
        m_pfnLevelUpPending(m_pCallbackUserData);
    m_iTimeStamp = g.hasTimeStamp ? g.timeStamp : static_cast<int>(std::time(nullptr));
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
