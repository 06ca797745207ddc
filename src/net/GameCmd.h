#pragma once

#include <cstdint>

// Command byte of a game packet (payloads in the network game's senders).
// 10 is the whole-game sync, carried by its own packet type; 15 travels
// between controllers and is relayed unchanged.
enum GameCmd : uint8_t {
    kGameCmdAuctionBid = 1,
    kGameCmdBuild = 2,
    kGameCmdBuy = 3,
    kGameCmdUseJailCard = 4,
    kGameCmdPayBail = 5,
    kGameCmdMortgage = 6,
    kGameCmdEndTurn = 7,
    kGameCmdPassProperty = 8,
    kGameCmdDice = 9,
    kGameCmdSync = 10,
    kGameCmdTradeAccepted = 11,
    kGameCmdTradeOffer = 12,
    kGameCmdTradeRejected = 13,
    kGameCmdUnmortgage = 14,
    kGameCmdRentChoice = 15,
    kGameCmdRushSquare = 16,
    kGameCmdLevelRaised = 17,
    kGameCmdLevelLowered = 18,
    kGameCmdUpgradePrompt = 19,
};
