#pragma once
// The house rules as they travel between the house-rules screen, the UI event
// presenter and the multiplayer manager in a Wi-Fi game: one code byte per
// rule (the house-rules screen writes and reads the codes).

#include <cstdint>

struct PlayerSelectData;

// UI 10080 and manager 10081: the host's rules and the seats to send them to.
struct HouseRulesTransmitData {
    static constexpr int kCodes = 13;

    uint8_t codes[kCodes] = {};
    uint8_t unused[3] = {};
    // The four seat slots of the shared setup record (set by the presenter).
    PlayerSelectData* seats[4] = {};
};

// UI 10082: rules received from the host.
struct HouseRulesPacketData {
    uint8_t codes[HouseRulesTransmitData::kCodes] = {};
};
