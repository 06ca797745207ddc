#pragma once
// Records that travel as event data between the game flow and the screens.
// The sender allocates one with new; the receiver named by the event's row
// deletes it (a record a screen keeps is deleted by that screen).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// UI 10264: the seats for the HUD.
struct EventSetPlayers {
    int32_t seatCount = 0;
    std::string tokenNames[4];
    int32_t orientations[4] = {};
};

// UI 10265: whose turn it is and who follows.
struct EventCurrentPlayer {
    int16_t current = 0;
    int16_t next = 0;
};

// UI 10266: a seat's cash.
struct EventSetPlayerMoney {
    int32_t seat = 0;
    int32_t cash = 0;
};

// UI 10329: one line of the event log.
struct EventLogLine {
    int32_t kind = 0; // the seat's colour index
    std::u16string text;
};

// UI 10375: the buy prompt.
struct PurchaseInit {
    int32_t nameId = 0;
    int32_t price = 0;
    uint8_t thousandsStyle = 0;
    const char* cardImage = nullptr; // owned by the rules model
};

// UI 10299: the drawn card.
struct ShowCardData {
    const char16_t* title = nullptr; // localised texts, owned by the string packs
    const char16_t* text = nullptr;
    int32_t image = 0;
};

// UI 10395: money particles between two player boxes.
struct EventParticlesMoneyBetweenPlayers {
    uint32_t effectId = 0;
    int16_t attractingSeat = -1;
    int16_t emittingSeat = -1;
};

// UI 10211: the auction screen's set-up.
struct AuctionInit {
    struct Seat {
        int32_t cash = 0;
        std::string tokenName;
        uint8_t outOfGame = 0;
        int16_t colourIndex = 0;
    };
    int32_t squareNameId = 0;
    const char* cardImage = nullptr;
    int8_t owners[40] = {};
    int32_t seatCount = 0;
    int32_t price = 0;
    int32_t square = 0;
    Seat seats[4];
};

// UI 10223: the auction screen's state.
struct AuctionUIStateData {
    int16_t actingSeat = -1;
    int32_t seatBid = 0;
    uint8_t mayActHere = 0;
    uint8_t mayBid = 0;
    int32_t highestBid = 0;
    int16_t highestBidder = -1;
    std::string bidderToken;
    int32_t cash[4] = {};
};

// UI 10222, 10239 and 10145: an amount-pad request.
struct PinPadRequest {
    int32_t cash = 0; // the pad's upper limit
    int32_t second = 0; // the highest bid
    int32_t third = 0; // the square's price
    uint8_t limitToCash = 0; // the pad refuses amounts above the cash
};

// UI 10232: the trade partner picker.
struct TradePartnerPicker {
    struct Candidate {
        int32_t cash = 0;
        std::string tokenName;
        uint8_t seat = 255; // 255: an empty entry
        int32_t unused[2] = {};
        int32_t orientation = 0;
    };
    uint8_t others = 0;
    Candidate candidates[3];
    int8_t owners[40] = {};
};

// UI 10342: the build screen's set-up.
struct BuildInit {
    struct Square {
        float slotPosition[3] = {};
        float propertyPosition[3] = {};
        int32_t seatsLeft = 0;
        int32_t square = 0;
        float chanceToLand[4] = {};
    };
    uint8_t thousandsStyle = 0;
    int32_t buildingPrice[2] = {};
    int32_t squareCount = 0;
    int32_t displayCount = 0;
    void* scene = nullptr;
    std::string tokenNames[4];
    int32_t tokenSeats[4] = {-1, -1, -1, -1};
    std::vector<Square> squares;
    uint8_t positionMarks[3] = {};
    int32_t layout = 0;
};

// UI 10348: the bank's buildings and the open build's cost.
struct HouseInfo {
    uint8_t thousandsStyle = 0;
    uint8_t buildChanged = 0;
    int32_t housesLeft = 0;
    int32_t hotelsLeft = 0;
    int32_t totalCost = 0;
};

// UI 10340: the manage dialog.
struct ManageInit {
    int32_t nameId = 0;
    int32_t square = 0;
    uint8_t unowned = 0;
    uint8_t own = 0;
    uint8_t thousandsStyle = 0;
    uint8_t hotel = 0;
    uint8_t mortgaged = 0;
    int32_t owner = -1;
    std::string ownerToken;
    int32_t group = 0;
    int32_t landed = 0;
    int32_t houses = 0;
    int32_t rent = 0;
    int32_t price = 0;
    int32_t income = 0;
    int32_t invested = 0;
    int32_t groupIncome = 0;
    int32_t groupInvested = 0;
    const char* cardImage = nullptr;
    void* receiver = nullptr;
};

// UI 10409 to 10411: the speed die's destinations.
struct SpeedDieChoice {
    std::vector<int32_t> squares;
    uint8_t human = 1;
    int32_t choice = -1;
};

// Controller 10370 and 10420: a building dropped on a square.
struct BuildRequest {
    int32_t square = 0;
    uint8_t add = 0;
    int32_t kind = 0; // 1 a hotel, 0 a house
};

// Controller 10158: a saved game to load.
struct LoadRequest {
    int32_t slot = 0;
    uint8_t type = 0;
};
