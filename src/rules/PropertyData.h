#pragma once

#include <cstdint>
#include <vector>

// Rules data of one board square. The first five fields come from the rule pack
// as they stand; the rent table has the pack's R entries.
struct PropertyData {
    int32_t nameStringId = 0;
    int32_t cardStringId = 0;
    int32_t groupId = 0; // 1-8 colour, 9 stations, 10 utilities, -2/-3 card squares
    int32_t cost = 0;
    int32_t houseCost = 0;
    std::vector<int32_t> rent; // [0] unimproved, [1]-[4] houses, [5] hotel
    char cardImageName[32] = {};
};
