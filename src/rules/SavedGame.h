/*
 * Holds a whole saved game as a parsed record: a header with names, counts and turn state; one
 * SavedSeat per possible seat; then the game section with dice, taxes, card decks, per-square
 * ownership and levels, bank stock, auction state, per-seat-per-square tables and roll statistics.
 * A walk in SavedFields.h fills it with ParseFields, and CommitFields then copies it into the
 * model. A field the walked version does not store is committed with the default written here.
 */
#pragma once

#include "rules/CardDeckManager.h"
#include "rules/GameDimensions.h"
#include "rules/HouseRulesData.h"
#include "rules/SavedSeat.h"
#include "rules/StatData.h"

#include <cstdint>
#include <string>

// A whole saved game as read from a blob, checked before anything of it is
// applied to the running game. Field order follows the stored layout.
struct SavedGame {
    // Header.
    std::string ruleSetName;
    std::string environmentName;
    int16_t seatCount = 0;
    std::string tokenNames[kSeats];
    int16_t turnCount = 0;
    int16_t currentSeat = 0;
    int16_t previousSeat = 0;
    uint8_t tableTop = 0;
    uint8_t houseRulesOn = 0;
    uint8_t speedBoard = 0;
    uint8_t type4 = 0;
    // One entry for every possible seat (kSeats), whatever seatCount says.
    SavedSeat seats[kSeats];

    // Game section.
    uint8_t landedOnUnowned = 0;
    uint8_t dice[3] = {};
    int16_t moveTotal = 0;
    int16_t doublesCount = 0;
    uint8_t rolledDoubles = 0;
    uint8_t cheatRoll = 0;
    int32_t randomSeed = 0;
    HouseRulesData houseRules;
    int32_t incomeTaxDivisor = 0;
    int32_t incomeTax = 0;
    int32_t luxuryTax = 0;
    int32_t bail = 0;
    uint8_t maxJailTurns = 0;
    int32_t mortgageInterestDivisor = 0;
    int32_t jackpot = 0;
    int32_t lastJackpotPaid = 0;
    int16_t tradeSeats[2] = {};
    int16_t lastDeck = -1;
    int32_t deckSize = CardDeckManager::kCardCount;
    // One entry per card deck, each holding a draw order of kCardCount cards.
    struct Deck {
        int16_t lastCard = -1;
        uint8_t jailCardHeld = 0;
        int16_t drawPosition = 0;
        int16_t order[CardDeckManager::kCardCount] = {};
    } decks[CardDeckManager::kDeckCount];
    uint8_t cardRentModifier = 0;
    uint8_t handlingCard = 0;
    int16_t owner[kSquares] = {};
    int16_t level[kSquares] = {};
    int16_t buildingSeat = -1;
    int32_t buildTotal = 0;
    int16_t pendingLevels[kSquares] = {};
    uint8_t limitedBank = 0;
    int16_t housesInBank = 0;
    int16_t hotelsInBank = 0;
    int16_t pendingHouses = 0;
    int16_t pendingHotels = 0;
    int32_t auctionMode = 0;
    uint8_t auctionInProgress = 0;
    int16_t auctionLeader = -1;
    int32_t auctionPrice = 0;
    uint8_t auctionDecided = 0;
    uint8_t auctionTie = 0;
    int32_t auctionBids[kSeats] = {};
    int16_t controllerAuction[5] = {};
    // Indexed as [seat][square].
    int32_t pricePaid[kSeats][kSquares] = {};
    int16_t turnsOwned[kSeats][kSquares] = {};
    int16_t landedCount[kSquares] = {};
    int32_t income[kSquares] = {};
    uint8_t gameRunning = 0;
    // Stored as 96 bytes inside the blob.
    DiceStats diceStats;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    uint8_t flagC = 0;
    int32_t timeStamp = 0;
};
