#pragma once
// One new game's setup as the setup screens choose it: four seat slots, the
// house rules, the board environment and the starting seat. The shared
// instance UIManager::m_GameSetupData is edited in place by the setup screens,
// the controller and the multiplayer manager; events carry its address and no
// receiver frees it. Copies (operator=) own every block they hold.

#include "rules/HouseRulesData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One seat slot of a setup.
struct PlayerSelectData {
    static constexpr int kNameUnits = 16;

    PlayerSelectData() = default;
    PlayerSelectData(const PlayerSelectData& other) { *this = other; }
    // Copies everything but tokenNumber, which the target keeps.
    PlayerSelectData& operator=(const PlayerSelectData& other);

    uint8_t inGame = 0; // the seat count of a new game is the sum over the slots
    uint8_t human = 1; // else a computer seat
    uint8_t extraFlag1 = 1; // carried with the slot
    uint8_t extraFlag2 = 0; // carried with the slot
    int32_t aiLevel = 2; // computer strength 1 to 3
    std::string tokenName; // asset-set name of the chosen token
    std::string chosenTokenName; // the seat's second name, copied into the seat
    int32_t extraSeatId = 0; // copied into the seat
    std::vector<std::string> tokenList; // tokens offered to this slot
    int32_t clientId = 0; // network id of the device playing the seat
    int32_t extraValue = 0; // carried with the slot
    int32_t connectionId = 0; // network connection of that device
    char16_t name[kNameUnits] = {}; // display name, not terminated when full
    int32_t netVersion = 6; // protocol version of the seat's device
    int16_t tokenNumber = -1; // colour and token index the board builds
    int32_t orientation = 0; // screen orientation in a table-top game

    int32_t tokenCount() const { return int32_t(tokenList.size()); }
};

// The part of the setup screens' house rules that only travels with a setup:
// nothing in the game flow reads it, but every copy keeps it.
struct HouseRulesExtras {
    // Further rule values of the setup screens, all zero after construction.
    struct ExtraRules {
        int32_t a = 0;
        int16_t b = 0;
        int32_t c = 0, d = 0;
        uint8_t bytes[8] = {};
        int32_t e = 0, f = 0;
        int16_t g = 0;
        uint8_t h = 0;
    };

    HouseRulesExtras()
        : extraRules(std::make_unique<ExtraRules>())
    {
    }
    HouseRulesExtras(const HouseRulesExtras& other) { *this = other; }
    // Each copy owns its own extra-rules record.
    HouseRulesExtras& operator=(const HouseRulesExtras& other);

    int16_t values16[4] = {};
    int32_t value1 = 0;
    uint32_t value2 = 0, value3 = 0;
    uint8_t value4 = 0;
    int32_t value5 = 0;
    uint8_t flags[7] = {};
    std::unique_ptr<ExtraRules> extraRules;
    uint8_t flag = 0;
    int32_t value6 = -1;
    uint8_t flags2[2] = {};
    int32_t value7 = 6;
    uint8_t value8 = 255;
    uint8_t block[64] = {};
};

struct GameSetupData {
    static constexpr int kSlots = 4;
    static constexpr int kPackDefaults = 16;

    GameSetupData() = default;
    GameSetupData(const GameSetupData& other) { *this = other; }
    GameSetupData& operator=(const GameSetupData& other);

    PlayerSelectData slots[kSlots];
    HouseRulesData houseRules; // the rules the game is played with
    HouseRulesExtras houseRulesExtras;
    HouseRulesData classicRules; // the classic defaults shown beside them
    const HouseRulesData* rulesSource = nullptr; // the controller record they came from
    uint8_t networkGame = 0;
    int32_t networkValue = -1; // -1 outside network games, 0 in them
    uint8_t joinedAsClient = 0;
    uint8_t hosting = 0;
    uint8_t ownSeat = 0; // this device's seat in a network game
    int32_t packDefaults[kPackDefaults] = {};
    std::string environmentName;
    uint8_t startingSeat = 0;

    // Number of slots taking part.
    int seatCount() const;
};
