#pragma once

// Versions of the saved-game blob (also the protocol versions of peers a
// sync is written for) and its fixed text widths.
enum SaveVersion : unsigned {
    kSaveVersionShortHeader = 1, // no names in the header, no deck size
    kSaveVersionNamed = 2,
    kSaveVersionSpeed = 3, // table-top, game type bytes, bonuses, dice statistics
    kSaveVersionCheatRoll = 4,
    kSaveVersionHouseRuleFlag5 = 5,
    kSaveVersionHouseRuleExtras = 6, // no rent in jail, pass start to buy, snake eyes
    kSaveVersionPurchasePrompt = 7, // saved flag A
    kSaveVersionTimeStamp = 54,
    kSaveVersionCurrent = 54,
    // Oldest version a saved-game slot's record may name ('1' to '6' as
    // characters are 49 to 54).
    kSaveVersionOldestSlot = 49,
};

constexpr bool isSlotVersion(unsigned version)
{
    return version >= kSaveVersionOldestSlot && version <= kSaveVersionCurrent;
}

// Bytes of the zero-terminated text fields (the text is cut to one less).
constexpr int kRuleSetNameBytes = 32;
constexpr int kEnvironmentNameBytes = 32;
constexpr int kTokenNameBytes = 16;
constexpr int kSeatNameBytes = 16;
// UTF-16 units of a network seat's player name.
constexpr int kNetNameUnits = 16;
