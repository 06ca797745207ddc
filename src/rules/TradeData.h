#pragma once

#include "rules/GameDimensions.h"

#include <cstdint>
#include <string>

// Kind of trade the trade screen edits: a free offer, or one of the speed
// board's forced trades.
enum TradeMode : int32_t { kTradeModeNormal = 0, kTradeModeFairTrade = 1, kTradeModeStealCard = 2 };

// One side of a trade offer as the trade screen shows it.
struct TradePlayer {
    std::string name; // the seat's chosen token name
    int32_t cash = 0;
    int32_t money = 0; // money offered by this side
    uint8_t holdsJailCard[2] = {}; // deck 0, deck 1
    uint8_t offersJailCard[2] = {};
    int8_t seat = -1; // -1: empty side
    const char16_t* tokenDisplayName = nullptr; // localised, not owned
};

// The trade screen's copy of an offer: one entry per square in board order,
// then side 0 (the initiator) and side 1 (the partner).
struct TradeData {
    struct Square {
        int32_t cardNameId = 0;
        int8_t groupId = 0;
        int8_t owner = -1;
        uint8_t flagged = 0; // in the offer
        uint8_t notTradeable = 0; // has buildings or is mortgaged
    };

    Square squares[kSquares];
    TradePlayer players[2];
    int32_t kind = 0; // 0-5, see the controller's trade flow
    TradeMode mode = kTradeModeNormal;
    int32_t moneyStep = 0; // the rule pack's money unit
};
