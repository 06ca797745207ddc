#pragma once

namespace Qorv::VantryDavivov {

// Rows of the computer player's parameter table (AIPlayerData::GetAIData).
// Percent rows are added to a square's value unless noted; "chance" rows are
// percent chances of one random draw.
enum AITuningRow : int {
    kAIBuildWhereRivalsLand
    = 0, // non-zero: build and unmortgage only where a rival is likely to land
    kAITradeDifferenceCap = 1, // cap of the tolerated value difference of a trade
    kAITurnsBetweenTradeOffers = 2,
    kAITurnsBeforeAskingAgain = 3, // before the same square is asked for again
    kAITurnsBeforeLongTargetList = 4,
    kAITurnsBeforePriceDecay = 5, // turns held before the price-paid memory decays
    kAIPriceDecayWeight = 6, // percent
    kAIUnusedRow7 = 7,
    kAIUnusedRow8 = 8,
    kAIUnusedRow9 = 9,
    kAIBuyJailCardBeforeBail = 10, // non-zero: try to buy a jail card before paying bail
    kAIValueGroupSpread = 11, // the group is spread over other seats
    kAIValueCompletesGroup = 12,
    kAIValuePerHeldSquare = 13, // per other square of the group the seat holds
    kAIValueKeepsGroupOpen = 14, // no single rival is about to complete the group
    kAIValueBlocksPoorRival = 15, // blocks a rival short of building money
    kAIValueBlocksRichRival = 16, // blocks a rival able to build
    kAIValueNoRivalClose = 17, // added to the blocking rows when no rival is close
    kAIValueMortgaged = 18,
    kAIValueWithoutCompleteGroup = 19, // added while the seat holds no complete colour group
    kAIValueLastAskedSquare = 20, // the square last asked for, while a trade is open
    kAITradeMoneyCounted = 21, // percent of paid trade money counted as least value
    kAITradeMoneyWillingness = 22, // willingness x row / 100 added to the row above
    kAIGiveAwayValue = 23, // percent of a square's value it must fetch when given away
    kAIGiveAwayWillingness = 24, // willingness x row / 100 added to the row above
    kAIWillingnessLossPerTurn = 25,
    kAIWillingnessLossWhenAsked = 26, // per turn after being asked to trade
    kAIHumanOfferCounted = 27, // percent at which a human partner's offer is counted
    kAIAimToGive = 28, // percent of what the seat receives that it aims to give
    kAIHumanDiscountCash = 29, // cash above which the human discount deepens
    kAIHumanDiscountStep = 30, // cash per further percent of human discount
    kAIHumanDiscountFloor = 31, // floor of the human discount percent
    kAITurnsHeldBeforeTrading = 32, // a square must have been held before it is traded for
    kAIRefuseGiftToRicherSeat = 33, // refuse squares for nothing to a seat holding twice as many
    kAIRefuseReserveForHuman = 34, // refuse paying a human money that breaks the reserve
    kAIRefuseSwapInGroup = 35,
    kAIAuctionShortCashBid = 36, // percent of value still bid when cash is short
    kAIAuctionCapAtRichestRival = 37,
    kAIAuctionBoost = 38, // non-zero enables; the chance to skip the second boost
    kAIUnusedRow39 = 39,
    kAIReserveOfCostPerTurn = 40, // percent of the cost per turn kept as cash reserve
    kAIMinCashReserve = 41,
    kAIRaiseMoneyForLastOfGroup = 42,
    kAIPassForCheapAuction = 43, // pass a property no rival could bid half its price for
    kAIPassChance = 44, // pass an affordable property
    kAIPassLastOfGroupChance = 45, // pass an affordable property that completes a group
    kAIEarlyBailChance = 46, // also the level-upgrade keep chance
    kAILevelUpOwnedPercent = 47, // owned-squares percent below which to upgrade
    kAIImprovedPercent = 48, // improved-squares threshold (bus choice, level upgrade)
    kAIBusCardSquareChance = 49, // prefer a card square over an own square
    kAIForcedTradeDearer = 50, // percent when the wanted square costs more
    kAIForcedTradeCheaper = 51, // percent when it costs the same or less
    kAIForcedTradeRandomExtra = 52, // random extra percent below this (0: none)
    kAILevelUpFewImprovedChance = 53,
    kAIStayInJailImproved = 54, // stay in jail when rivals' improved percent is at least this
    kAITuningRows = 55,
};

// Step codes of the raise-cash order (AIPlayerData::GetMortgageOrder rows 1-8);
// any other code is no step.
enum AISellStep : int {
    kSellMortgageSingleSquares = 1, // colour groups of which the seat holds exactly one square
    kSellMortgageSingleUtility = 2,
    kSellMortgageStations = 3,
    kSellMortgageUtilities = 4,
    kSellMortgagePartGroups = 5,
    kSellMortgageUnbuiltGroups = 6,
    kSellBuildingsThenMortgage = 7, // in complete groups
    kSellBuildingsOnly = 8,
    kSellAnything = 9, // square by square
};

} // namespace Qorv::VantryDavivov
