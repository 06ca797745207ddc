#pragma once

class Game;

// One step of a game played by a headless driver, for a readable log.
// Fields by kind:
//   start     a seats, b game type
//   roll      a and b the dice, d the speed die's number that moved the token
//             (0 none), c the square reached, or kNoSquare when a land step
//             follows (the move passed the start square and wages come first),
//             e the speed die's face when it showed no number (a RollFace)
//   land      a the square reached
//   buy       a square
//   draw      a deck, b card
//   build     a square, b old level, c new level
//   mortgage  a square, b the PropertyState (mortgaged or unmortgaged in a
//             build), c the amount
//   money     seat payer, a payee, b amount, c reason (the money callback's)
//   auction   seat the buyer (kNoSeat when nobody bid), a square, b price
//   bankrupt  seat
//   game over seat the winner (kNoSeat when the turn limit came first)
//   jail      seat; a 1 when it goes to jail, 0 when it leaves
//   trade     seat the giver, a the receiver, b the square handed over or a
//             jail card (kTradeItemJailCardDeck0 or 1); kTradeExecuted in b
//             when the two seats (seat and a) agree on a trade
struct GameLogEvent {
    enum Kind {
        kStart,
        kRoll,
        kLand,
        kBuy,
        kDraw,
        kBuild,
        kMortgage,
        kMoney,
        kAuction,
        kBankrupt,
        kGameOver,
        kJail,
        kTrade,
    };
    // The speed die's faces without a number.
    enum RollFace { kFaceNumber = 0, kFaceBus = 1, kFaceMascot = 2 };
    Kind kind;
    short seat = -1;
    int a = 0, b = 0, c = 0, d = 0, e = kFaceNumber;
};

// The roll the current seat just made, as it reached `square` (kNoSquare:
// a land step follows): its dice, the speed die's number and its face.
GameLogEvent MakeRollEvent(Game& game, short seat, int square);
