#pragma once
// Records of the menu screens that travel as event data: lists of saved games
// and quick games, the heat map and the card images of a rule pack.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/QuickGamesMgr.h"
#include "rules/SaveGameMgr.h"

// UI 10150 and 10157: up to four saved games, copied from the saved-game
// list (the screen keeps the record).
struct SaveGameSlotData {
    int32_t count = 0;
    SaveGameMgr::MetaData slots[4];
};

// UI 10137 and 10138: up to three quick games, copied from the quick-game
// list (the screen keeps the record; 10139 hands one entry back).
struct QuickGameDataCollection {
    int32_t count = 0;
    QuickGamesMgr::QuickGameData entries[3];
};

// UI 10143: the landing counts of one rule set (kept by the heat map).
struct HeatMapData {
    int32_t callingScreen = -1;
    uint32_t totals[2] = {};
    uint32_t counts[2][11] = {};
};

// UI 10263: the card images of the loaded rule pack.
struct CardImageInit {
    std::vector<std::string> names;
};

class EventHandler;

// UI 10135: the promotion strip is done; its follow-up event, if any.
struct PromoStripDone {
    int32_t event = -1;
    int32_t data = 0;
    EventHandler* receiver = nullptr;
};
