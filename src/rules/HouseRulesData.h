/*
 * Holds a game's house-rule settings with their defaults: hotel level 4, a bank of 32 houses and
 * 12 hotels, auction mode 2, and every other value zero.
 */
#pragma once

#include <cstdint>

// House-rules settings of a game (36 bytes when stored or sent).
struct HouseRulesData {
    int16_t startingProperties = 0;
    int16_t hotelLevel = 4;
    int16_t maxHouses = 32;
    int16_t maxHotels = 12;
    int32_t jackpotRule = 0;
    int32_t startingCash = 0;
    int32_t salary = 0;
    uint8_t doubleSalaryOnStart = 0;
    int32_t auctionMode = 2;
    uint8_t bonusesOn = 0;
    uint8_t tableTopMode = 0;
    uint8_t unusedFlag = 0;
    uint8_t houseRuleFlag5 = 0;
    uint8_t noRentInJail = 0;
    uint8_t mustPassStartToBuy = 0;
    uint8_t snakeEyesBonus = 0;
};
