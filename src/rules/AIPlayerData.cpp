/*
 * Holds a computer player's tuning numbers as five tables whose columns are four profiles, plus a
 * record per square of the price paid and the turns owned. The constructor and
 * ResetToDefaultAIData copy the built-in tables into the object, so setters edit that copy and a
 * later reset discards the edits. Getters read only the column chosen by m_sProfile, while setters
 * name their profile column, so a profile not in use can still be tuned. Indexes out of range make
 * getters return 0 (or the priority itself) and make setters do nothing.
 */
#include "rules/AIPlayerData.h"

#include "engine/txutility/TXUtil.h"
#include "objects/runtime/CFAbsoluteTime.h"

#include <cstring>

namespace Qorv::VantryDavivov {

namespace {

// Defaults indexed [row][profile]. The member is copied by its own size, so the row count must
// match kAITuningRows; missing initializer rows would be zero.
const int32_t kAIData[AIPlayerData::kRows][AIPlayerData::kProfiles] = {
    {0, 0, 1, 1},
    {4000, 2000, 1000, 500},
    {4, 3, 2, 2},
    {7, 5, 4, 4},
    {10, 10, 8, 6},
    {1, 2, 3, 3},
    {35, 25, 25, 25},
    {36, 25, 0, -30},
    {1, 2, 4, 6},
    {10, 15, 15, 15},
    {0, 0, 0, 1},
    {-5, -10, -20, -30},
    {25, 50, 75, 100},
    {10, 20, 30, 40},
    {0, 0, 20, 30},
    {10, 25, 50, 75},
    {15, 30, 60, 90},
    {-10, -15, -25, -30},
    {-50, -50, -45, -40},
    {0, 0, 5, 10},
    {40, 30, 20, 10},
    {40, 55, 70, 85},
    {20, 15, 10, 5},
    {40, 50, 60, 70},
    {20, 15, 10, 5},
    {5, 5, 5, 0},
    {15, 10, 10, 10},
    {100, 100, 95, 75},
    {130, 120, 100, 90},
    {2000, 1000, 800, 600},
    {300, 200, 150, 100},
    {85, 70, 50, 25},
    {3, 2, 1, 0},
    {0, 0, 1, 1},
    {0, 1, 1, 1},
    {0, 1, 1, 1},
    {30, 40, 50, 60},
    {0, 0, 0, 1},
    {0, 0, 0, 50},
    {3, 1, 0, 0},
    {250, 300, 350, 400},
    {50, 100, 150, 200},
    {0, 0, 0, 1},
    {0, 0, 0, 1},
    {15, 10, 2, 0},
    {5, 1, 0, 0},
    {0, 80, 90, 100},
    {80, 80, 80, 80},
    {50, 50, 50, 50},
    {50, 50, 50, 50},
    {110, 110, 100, 90},
    {90, 90, 100, 110},
    {10, 10, 0, 10},
    {60, 60, 80, 100},
    {50, 50, 50, 50},
};

// Indexed by group number minus one. GetAIGroupValueModifier returns the entry for the active
// profile without changing it.
const int32_t kAIColorGroupValueModifier[AIPlayerData::kGroups][AIPlayerData::kProfiles] = {
    {10, 20, 25, 25},
    {5, 5, 10, 15},
    {-5, 0, 5, 15},
    {-5, 0, 10, 20},
    {-5, 0, 5, 10},
    {0, 0, 0, 0},
    {0, -5, -10, -15},
    {-5, -5, -10, -15},
};

// Each column lists group numbers by rank, with row p-1 holding the group ranked p. For example,
// with profile 0, priority 1 resolves to group 4 and priority 8 to group 1.
const int32_t kAIColorGroupPriorityOrder[AIPlayerData::kGroups][AIPlayerData::kProfiles] = {
    {4, 1, 1, 1},
    {5, 2, 2, 2},
    {6, 3, 3, 7},
    {3, 4, 4, 8},
    {8, 5, 5, 3},
    {7, 6, 6, 6},
    {2, 7, 7, 5},
    {1, 8, 8, 4},
};

// Row 0 is the number of steps, and rows 1 onward are step codes that AISellAndMortgage runs in
// order. Profile 0 runs 6 steps (rows 1-6) and profile 3 runs 8, so the zeros at the end of column
// 0 are never reached.
const int32_t kAISellMortgageOrder[AIPlayerData::kMortgageRows][AIPlayerData::kProfiles] = {
    {6, 6, 6, 8},
    {8, 8, 5, 1},
    {5, 5, 4, 2},
    {4, 4, 3, 3},
    {3, 3, 6, 4},
    {7, 7, 7, 5},
    {9, 9, 9, 6},
    {0, 0, 0, 7},
    {0, 0, 0, 9},
};

// Twenty rows per profile, returned unchanged by GetTradeOrder for the active profile.
const int32_t kAITradeOrder[AIPlayerData::kTradeRows][AIPlayerData::kProfiles] = {
    {108, 108, 108, 104},
    {107, 107, 107, 105},
    {106, 106, 106, 106},
    {105, 105, 105, 103},
    {104, 104, 104, 108},
    {103, 103, 103, 107},
    {102, 102, 102, 102},
    {101, 101, 101, 101},
    {110, 110, 109, 109},
    {109, 109, 110, 110},
    {207, 207, 207, 204},
    {206, 206, 206, 205},
    {205, 205, 205, 206},
    {204, 204, 204, 203},
    {203, 203, 203, 207},
    {202, 202, 202, 209},
    {209, 209, 209, 202},
    {309, 309, 309, 309},
    {10, 10, 10, 9},
    {18, 18, 18, 18},
};

// The low 31 bits of the platform's absolute time in whole seconds.
unsigned absoluteTimeLow31()
{
    // The floating seconds are truncated to an integer before masking, so the value is
    // non-negative and fits in 31 bits.
    return static_cast<unsigned>(static_cast<int64_t>(CFAbsoluteTimeGetCurrent())) & 0x7FFFFFFFu;
}

} // namespace

AIPlayerData::AIPlayerData()
{
    // Fills every table before the profile is chosen.
    ResetToDefaultAIData();
    const unsigned t = absoluteTimeLow31();
    // A zero time skips the draw and keeps profile 0. Otherwise the time is passed to randomInt
    // and the result is reduced modulo 4 to pick a profile column.
    m_sProfile = t != 0 ? static_cast<int16_t>(tarnex::TXUtil::randomInt(t) % 4) : 0;
}

void AIPlayerData::ResetToDefaultAIData()
{
    // Each copy uses the member's sizeof, so each source table must have exactly the member's
    // shape.
    std::memcpy(m_iAIData, kAIData, sizeof(m_iAIData));
    std::memcpy(m_iGroupValueModifier, kAIColorGroupValueModifier, sizeof(m_iGroupValueModifier));
    std::memcpy(m_iGroupPriority, kAIColorGroupPriorityOrder, sizeof(m_iGroupPriority));
    std::memcpy(m_iSellMortgageOrder, kAISellMortgageOrder, sizeof(m_iSellMortgageOrder));
    std::memcpy(m_iTradeOrder, kAITradeOrder, sizeof(m_iTradeOrder));
}

void AIPlayerData::ForceDefaultAIData(int profile)
{
    // Restores defaults first and then selects the profile. An out-of-range profile leaves the
    // earlier selection in place, because SetProfileToUse ignores it.
    ResetToDefaultAIData();
    SetProfileToUse(static_cast<short>(profile));
}

int AIPlayerData::GetAIData(int row) const
{
    // Reads the active profile's column. Rows outside 0..kRows-1 give 0.
    return (row >= 0 && row < kRows) ? m_iAIData[row][m_sProfile] : 0;
}

void AIPlayerData::SetAIData(int row, int profile, int value)
{
    if (row >= 0 && row < kRows && validProfile(profile))
        m_iAIData[row][profile] = value;
}

int AIPlayerData::GetAIGroupValueModifier(short group) const
{
    // Groups are numbered from 1, so group g reads row g-1. A group of 0 or above kGroups yields
    // 0.
    return (group >= 1 && group <= kGroups) ? m_iGroupValueModifier[group - 1][m_sProfile] : 0;
}

void AIPlayerData::SetAIGroupValueModifier(short group, int profile, int value)
{
    if (group >= 1 && group <= kGroups && validProfile(profile))
        m_iGroupValueModifier[group - 1][profile] = value;
}

int AIPlayerData::GetAIGroupFromPriority(short priority) const
{
    // A priority out of range is returned unchanged, not mapped. Callers looping over 1..8
    // therefore always get a table entry.
    if (priority < 1 || priority > kGroups)
        return priority;
    return m_iGroupPriority[priority - 1][m_sProfile];
}

void AIPlayerData::SetAIGroupFromPriority(short priority, int profile, int value)
{
    if (priority >= 1 && priority <= kGroups && validProfile(profile))
        m_iGroupPriority[priority - 1][profile] = value;
}

int AIPlayerData::GetMortgageOrder(short row) const
{
    return (row >= 0 && row < kMortgageRows) ? m_iSellMortgageOrder[row][m_sProfile] : 0;
}

void AIPlayerData::SetMortgageOrder(short row, int profile, int value)
{
    if (row >= 0 && row < kMortgageRows && validProfile(profile))
        m_iSellMortgageOrder[row][profile] = value;
}

int AIPlayerData::GetTradeOrder(short row) const
{
    return (row >= 0 && row < kTradeRows) ? m_iTradeOrder[row][m_sProfile] : 0;
}

void AIPlayerData::SetTradeOrder(short row, int profile, int value)
{
    if (row >= 0 && row < kTradeRows && validProfile(profile))
        m_iTradeOrder[row][profile] = value;
}

int& AIPlayerData::GetPricePaidForProperty(short sq)
{
    // For a bad square the caller gets the shared scratch slot, reset to 0 on every such call, so
    // writes through it are lost at the next bad access.
    if (sq < 0 || sq >= kSquares) {
        m_iScratchPrice = 0;
        return m_iScratchPrice;
    }
    return m_iPricePaid[sq];
}

int16_t& AIPlayerData::GetPropertyTurnsOwned(short sq)
{
    // Same scratch pattern as the price: a bad square gets a zeroed shared slot.
    if (sq < 0 || sq >= kSquares) {
        m_sScratchTurns = 0;
        return m_sScratchTurns;
    }
    return m_sTurnsOwned[sq];
}

void AIPlayerData::SetPricePaidForProperty(short sq, int value)
{
    if (sq >= 0 && sq < kSquares)
        m_iPricePaid[sq] = value;
}

void AIPlayerData::SetPropertyTurnsOwned(short sq, int value)
{
    // The int value is narrowed to int16_t when stored.
    if (sq >= 0 && sq < kSquares)
        m_sTurnsOwned[sq] = static_cast<int16_t>(value);
}

void AIPlayerData::SetProfileToUse(short profile)
{
    // Invalid profiles are ignored, so this setter never puts an out-of-range column index into
    // m_sProfile.
    if (validProfile(profile))
        m_sProfile = profile;
}

} // namespace Qorv::VantryDavivov
