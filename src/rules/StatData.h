#pragma once

#include <cstdint>

// Statistics of one rule set (37 i32, 148 bytes when stored).
struct StatData {
    static const int kCount = 37;
    enum Index {
        kGamesPlayed = 0,
        kGamesWon = 1,
        kMostMoney = 2,
        kMostHouses = 3,
        kMostHotels = 4,
        kGamesVsLevel = 5, // + computer level 0-3
        kWinsVsLevel = 9, // + computer level 0-3
        kHumanRolls = 13,
        kComputerRolls = 14,
        kHumanTotals = 15, // 11 entries, totals 2-12
        kComputerTotals = 26, // 11 entries, totals 2-12
    };
    int32_t v[kCount] = {};
};

// Roll statistics of one game (96 bytes in a saved game).
struct DiceStats {
    int32_t rolls[2] = {}; // humans, computer or remote seats
    int32_t totals[2][11] = {}; // totals 2-12
};
