#pragma once

// One step of a game played by a headless driver, for a readable log.
// Fields by kind:
//   start     a seats, b game type
//   roll      a and b the dice, c the square reached
//   buy       a square
//   draw      a deck, b card
//   money     seat payer, a payee, b amount, c reason (the money callback's)
//   auction   seat the buyer (-1 when nobody bid), a square
//   bankrupt  seat
//   game over seat the winner (-1 when the turn limit came first)
struct GameLogEvent {
    enum Kind { kStart, kRoll, kBuy, kDraw, kMoney, kAuction, kBankrupt, kGameOver };
    Kind kind;
    short seat = -1;
    int a = 0, b = 0, c = 0;
};
