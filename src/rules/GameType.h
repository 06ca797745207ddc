#pragma once

// Game::m_iGameType. Types 3 and 4 throw the third (speed) die; only type 3
// plays on the 32-square speed board with levels and the speed cards. Any
// other value plays as classic.
enum GameType : int {
    kGameTypeClassic = 0,
    kGameTypeSpeedBoard = 3,
    kGameTypeSpeedDie = 4,
};

// True for the types that throw the speed die.
constexpr bool throwsSpeedDie(int gameType)
{
    return gameType == kGameTypeSpeedBoard || gameType == kGameTypeSpeedDie;
}

// Game::m_iBoard: the row of square data in use.
enum BoardRow : int {
    kBoardClassic = 0,
    kBoardSpeed = 1,
};

// Rule set (board-elements asset set) of the speed board.
constexpr const char* kSpeedRuleSetName = "Rush";
