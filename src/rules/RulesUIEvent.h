#pragma once

// Events the rules model posts to the UI presenter (through the network
// game's postUIEvent hook, or the seat's money report).
enum RulesUIEvent : unsigned {
    kUIEventPlayerMoney = 10266, // a seat's cash changed: {i32 seat, i32 new cash}
    kUIEventAnnounceText = 10397, // UTF-16 text to announce (a peer accepted the trade)
    kUIEventRemoteLevelRaised = 10418, // a peer's seat went up a speed level
    kUIEventRemoteLevelLowered = 10419,
};
