#pragma once

// Values that stand in for a seat, and the seat state sentinels.

// Money moves from or to the bank (changeMoney, moneyChangedHandsCB); also
// Player::m_sCreditor when the bank is owed.
constexpr short kBank = -1;
// No seat: current seat before the first turn, open trade sides, the
// building seat, a seat's trade partner.
constexpr short kNoSeat = -1;
// Player::m_sCreditor when nobody is owed.
constexpr short kNoCreditor = -2;

// Bound of a seat's cash, its debt and any one payment: twice it still fits
// an int, so no money arithmetic overflows. Game::changeMoney refuses a
// payment that would pass it.
constexpr int kMaxMoney = 1000000000;

// Player::m_sJailTurns: 0 or more are turns spent in jail.
constexpr short kJailFree = -1;
constexpr short kJailReleasedByDouble = -2; // moves this turn, then rolls no more

// Computer strengths (Player::m_iAILevel); 3 is also the strength a human
// seat is given at game start.
enum AILevel : int {
    kAILevelEasiest = 0,
    kAILevelEasy = 1,
    kAILevelNormal = 2,
    kAILevelHard = 3,
};

// Bits of Player::m_iBonusFlags (set: the one-off bonus is used).
enum Bonus : int {
    kBonusFreeHouse = 0,
    kBonusHalfRent = 1,
    kBonusChosenRoll = 2,
};

// Speed-board seat level (Player::m_iLevel) and its building tier.
enum SpeedLevel : int {
    kSpeedLevelBase = 0,
    kSpeedLevelRaised = 1,
};
enum HotelTier : int {
    kHotelTierBase = 1,
    kHotelTierRaised = 2,
};

// Player::m_iIncomeTaxDue when none was computed this turn.
constexpr int kNoTaxDue = -1;
