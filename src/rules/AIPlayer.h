#pragma once

#include "files/tuning/OverrrideSystemManager.h"
#include "rules/AIPlayerData.h"
#include "rules/DecisionCode.h"
#include "rules/Player.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::VantryDavivov {

// The computer player: a seat that decides for itself. While it has the turn
// the controller calls DoTurn once per frame; each call takes at most one
// decision, applies it to the rules model and returns a DecisionCode. Outside
// its turn it answers auction bids, trade approvals and the speed-mode choices.
// Tuning comes from the compiled tables and the strength file of its level.
class AIPlayer : public Player, public Qorv::OverrrideSystemManager {
public:
    AIPlayer();

    void startGame() override;
    int getAILevelCurrent() const override { return m_iAILevelCurrent; }
    AIPlayerData& GetAIPlayerData() override { return m_AIData; }
    // Ages the price-paid memory of this seat's squares (at its turn start).
    void DecayPricePaidForProperty() override { DecayPricePaidForProperty(m_sPlayerID); }

    // ---- Speed-mode forced trades (AIPlayer_rush.cpp, AIPlayer_forcetrade.cpp) ----
    virtual bool isFairTrade(int ownCost, int otherCost, int cash);
    virtual bool isFairStealCard(int a, int b, int c);
    virtual int getFairTradeMostExpensivePropertyValue();
    virtual void setForceTradeData(Player::ForcetradeData data) { m_ForceTradeData = data; }
    virtual void setForceTradePlayerProperty(int seat, short sq);
    virtual int getStealCardProperty() { return m_ForceTradeData.otherSquare; }
    const Player::ForcetradeData& getForceTradeData() const { return m_ForceTradeData; }

    // ---- Decisions asked by the controller ----
    // kDecisionTradeAccepted, kDecisionTradeRejected or kDecisionTradeCountered
    // (the changed offer stands); sets the acceptance of the seat's side.
    virtual int AskApproveTrade();
    // kDecisionAuctionBid, or kDecisionAuctionLeft when the seat left.
    virtual int MakeAuctionBid();
    virtual int DoTurn();
    // Defaults of the seat's level, then its strength file (see AIPlayer.cpp).
    virtual void ReadAIDataFromFile();
    virtual void SetProfileIndex(short profile) { m_AIData.SetProfileToUse(profile); }
    virtual short GetProfileIndex() { return m_AIData.GetProfileInUse(); }

    // ---- Turn decisions (AIPlayer_turn.cpp) ----
    // kDecisionPropertyBought, kDecisionPropertyPassed, kDecisionMoneyRaised
    // (the purchase follows), kDecisionNone for a human seat; -1 = own square.
    virtual int AskBuyProperty(short square);
    virtual int BuildHouses();
    virtual int UnmortgageProperty(int extraCash);
    // Trade offers: kDecisionTradeOffered (a human partner is asked),
    // kDecisionComputerTradeDone, kDecisionNone.
    virtual int CheckOfferTrade();
    virtual int CheckOfferFairTrade();
    virtual int CheckOfferStealCard();
    // A square to ask `partner` (or kAnyPartner) for; 0 for none.
    static constexpr short kAnyPartner = -2;
    virtual short FindPropertyToTradeFor(bool eager, short partner);
    virtual bool CheckPayToGetOutOFJail();
    virtual int CheckTradeForGetOutOFJailCard();

    // ---- Money (AIPlayer_cash.cpp) ----
    virtual bool IsAPlayerLikelyToLandOnGroup(short group);
    virtual bool IsAPlayerLikelyToLandOnProperty(short square);
    virtual int GetMinCashReserve();
    virtual int CostPerTurn();
    virtual int NextMovesEstimatedCost();
    // kDecisionMoneyRaised when a sale or mortgage was committed, else kDecisionNone.
    virtual int AISellAndMortgage(int amount, unsigned char mortgageOnly);
    // True (build committed) once cash - build total reaches `amount`.
    virtual bool MortgageGroup(short group, int amount);
    virtual int HandleAItoAITrades();

    // ---- Trade bookkeeping (computer-player trades, AIPlayer_trade*.cpp) ----
    virtual void InitTrade(short partner);
    // ComputeTradeValues' answer for a seat that is not one of the trade's
    // two seats; no value difference reaches it.
    static constexpr int kNotInTrade = INT32_MIN;
    // Worth received minus worth given; kNotInTrade when the seat is not in
    // the trade.
    virtual int ComputeTradeValues();

    virtual int GetEstimatedTradeValue(short side);
    virtual int GetMyEstimatedTradeValue();
    virtual int GetMinTradeValue();
    virtual bool DoIOwnAnyOfGroupFlaggedForTrade(short group);
    virtual int AddTradeMoney(unsigned char eager);
    virtual bool CompareTradeToPrevious(int seat);
    virtual void RemeberTrade(int seat);
    // Getting `square` completes a group for this seat exactly when giving one
    // of its squares completes a group for the square's owner.
    bool WillTradeProvideSameVantryCountToAllParties(short square);

    // ---- Valuation and auctions (AIPlayer_value.cpp) ----
    virtual int EstimatePropertyValue(short square, short seat);
    virtual int MinPropertyValue(short square, int value, unsigned char usePricePaid);
    virtual void DecayPricePaidForProperty(short seat);

    // ---- Speed-mode choices (AIPlayer_rush.cpp) ----
    virtual int getRushModeBusPropertyChoice(std::vector<int> squares);
    virtual bool ShouldPerformPlayerLevelUpgrade();

    // Percent (0-100, rounded half up) of colour squares held by other seats with buildings.
    int GetPercetageOfOpponentImprovedProperties();
    // One draw of the rules' spun generator: 0 to n - 1 (0 when n < 2).
    static int randomDraw(int n);
    // A chance of `percent` percent.
    static bool chance(int percent) { return randomDraw(100) < percent; }

protected:
    void ParseJson(const std::string& text) override;
    int data(int row) const { return m_AIData.GetAIData(row); }
    Game& game() { return *m_pGame; }

    AIPlayerData m_AIData;
    Player::ForcetradeData m_ForceTradeData;

private:
    // AIPlayer_turn.cpp
    int payBail();
    int buildOnGroup(short anchor, int reserve);
    short groupToBuild();
    // AIPlayer_cash.cpp
    bool runSellStep(int code, int amount, unsigned char mortgageOnly);
    bool mortgageGroupsWhere(int amount, bool (AIPlayer::*test)(short));
    bool holdsExactlyOne(short group);
    bool holdsAny(short group);
    bool holdsPart(short group);
    bool holdsUnbuilt(short group);
    bool sellInCompleteGroups(int amount, bool buildingsOnly);
    bool sellGroupBuildings(short group, int amount, bool buildingsOnly);
    bool sellSquareBySquare(int amount);
    bool commitIfEnough(int amount);
    bool rivalWithin(int from, int to);
    int squareCost(short square, int t);
    // AIPlayer_trade*.cpp
    int askApproveTrade();
    bool refusesByGroups(short partner);
    bool refusesByMoney(short partner);
    bool makeCounterOffer(short partner);
    void tradeSquareValues(short seat, int& squares, int& received);
    void tradeCardValues(short seat);
    void tradeMoneyValues();
    void discountHumanPartner(short partner, int squares, int received);
    int tradeMoneyStep();
    int jailCardPrice();
    short otherTradeSide() const { return static_cast<short>(1 - m_sMyTradeSide); }
    short tradePartnerSeat();
    bool othersOfGroupOwnedBy(short square, short seat);
    bool tradeCodeCandidate(int code, short partner, short& candidate);
    bool acceptableTradeTarget(short square);
    int offerCompletingSquare(short target, int low, int& sum);
    int offerPlainSquares(short target, int bound, int high, int cap, int& sum);
    bool offerableSquare(short square, short targetGroup);
    int finishOffer(short target, short owner);
    // AIPlayer_value.cpp
    bool rivalClose(short group, int size);
    int valuePercent(short square, short seat, int held, int size);
    int blockingPercent(short square, short seat, short group, int size, int complete);
    int richestBidder();
    int risingBid(int bid, int base, int richest, bool unopposed);
    // AIPlayer_rush.cpp
    int cheapestRentProperty(const std::vector<int>& squares);
    int canHaveVantryWithPurchaseProperty(const std::vector<int>& squares);
    int doIOwnAnyOfGroup(const std::vector<int>& squares);
    int lastUnowned(const std::vector<int>& squares);
    bool isChestTile(int square);
    Player::ForcetradeData executeForceTrade();
    short firstOwnSquareNotGiving(short excludeGroup);
    int forceTradeForVantry(int cost, bool anyOwner);
    int forceTradeForBetterProperty(int cost, bool anyOwner);
    bool ownerCanPay(short square, int cost);
    int calculateExtraTradeCash(short other, int ownCost);
    bool willTradeGiveOtherPlayerVantry(short square);
    bool cashTestPasses(int cash);
    int offerForceTrade(short other, short own, int cash, bool flagOwn);
};

} // namespace Qorv::VantryDavivov
