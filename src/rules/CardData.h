#pragma once

#include <cstdint>

// One card of a deck; 24 bytes in the rule pack.
struct CardData {
    static const int kPackedSize = 24;

    uint32_t textStringId = 0;
    int16_t imageId = 0;
    uint8_t unused[8] = {};
    uint16_t actionType = 0;
    int32_t amount1 = 0;
    int32_t amount2 = 0; // also the run-time total of a collect-from-each or pay-each card
};
