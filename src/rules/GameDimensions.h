#pragma once

// Sizes every part of the rules model shares. Arrays indexed by square hold
// the classic board's 40 entries; the speed board uses the first 32.
constexpr int kSquares = 40;
constexpr int kSpeedBoardSquares = 32;
// Seat objects of a game; 2 to 4 of them take part.
constexpr int kSeats = 4;
constexpr int kMinSeatsInPlay = 2;
// Rows of Game::m_Squares (see BoardRow).
constexpr int kBoards = 2;
// Squares that can be owned on each board.
constexpr int kClassicProperties = 28;
constexpr int kSpeedBoardProperties = 20;
