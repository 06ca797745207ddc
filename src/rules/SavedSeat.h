#pragma once

#include "rules/GameDimensions.h"
#include "rules/SaveFormat.h"

#include <cstdint>
#include <string>

// One seat's record of a saved game as read from a blob, before it is applied
// (so a bad blob changes nothing). Field order follows the stored layout.
struct SavedSeat {
    int16_t seat = 0;
    std::string name;
    int32_t savedInt = 0;
    int32_t cash = 0;
    int16_t colourIndex = 0;
    int16_t square = 0;
    int16_t previousSquare = 0;
    int16_t jailTurns = -1;
    uint8_t passedStart = 0;
    int32_t passedStartCount = 0;
    uint8_t speedDieActive = 0;
    uint8_t turnOver = 0;
    uint8_t bankrupt = 0;
    int16_t creditor = -2;
    int32_t debt = 0;
    int32_t incomeTaxDue = -1;
    uint8_t jailCards[2] = {};
    uint8_t human = 0;
    int32_t strength = 0;
    int32_t strengthInUse = 0;
    int16_t profile = 0;
    int16_t turnsSinceTradeOffer = 0;
    int16_t lastTradeGroup = -1;
    int16_t lastTradeTarget = -1;
    int16_t tradePartner = -1;
    struct Remembered {
        int16_t squareFlags[kSquares];
        int16_t jailCardFlags[2];
        int32_t money;
    } remembered[kSeats] = {};
    int16_t myTradeSide = 0;
    int32_t tradeValue[2] = {};
    int32_t minTradeValue = 0;
    int32_t bonusFlags = 0;
    int32_t tradeWillingness = 100;
    uint8_t askedToTrade = 0;
    uint8_t savedAIFlag = 0;
    int32_t screenOrientation = 0;
    int32_t level = 0;
    int32_t freeHotelCards = 0;
    int32_t freeUpgradeCards = 0;
    int32_t hotelTier = 1;
    // Network seat extension (absent for a plain seat).
    bool hasNet = false;
    uint32_t clientId = 0;
    int32_t nameUnits = 0; // the stored name length in UTF-16 units (netName holds at most 16)
    char16_t netName[kNetNameUnits] = {};
};
