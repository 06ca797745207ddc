#pragma once
// The board's inner parts that tests set up directly: the building rows and
// the deferred owner markers, which the board's own building and marker code
// fills in play. The board names this class its friend.

#include "board/BoardManager.h"

#include <cstdint>

class BoardSceneParts {
public:
    static Building*& buildingRow(BoardManager& board, int square)
    {
        return board.m_apBuildingRows[square];
    }
    static uint64_t& deferredOwners(BoardManager& board) { return board.m_uDeferredOwners; }
};
