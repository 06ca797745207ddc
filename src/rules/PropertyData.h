#pragma once

#include <cstdint>
#include <vector>

// Rules data of one board square. The first five fields come from the rule pack
// as they stand; the rent table has the pack's R entries.
struct PropertyData {
    static constexpr short kRentHotel = 5;

    int32_t nameStringId = 0;
    int32_t cardStringId = 0;
    int32_t groupId = 0; // 1-8 colour, 9 stations, 10 utilities, -2/-3 card squares
    int32_t cost = 0;
    int32_t houseCost = 0;
    // Colour squares: [0] unimproved, [1]-[4] houses, [kRentHotel] hotel;
    // stations: [n - 1] for n held; utilities: dice multipliers for one, both.
    std::vector<int32_t> rent;
    char cardImageName[32] = {};
};
