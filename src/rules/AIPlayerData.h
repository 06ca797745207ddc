#pragma once

#include "rules/AITuningRow.h"
#include "rules/GameDimensions.h"

#include <cstdint>

namespace Qorv::VantryDavivov {

// A seat's computer-player tuning tables (four profile columns) and its memory
// per square of the price paid and the turns held.
class AIPlayerData {
public:
    static const int kProfiles = 4;
    static const int kRows = kAITuningRows;
    static const int kGroups = 8;
    static const int kMortgageRows = 9;
    static const int kTradeRows = 20;

    // Defaults, then a random profile drawn from the shared generator.
    AIPlayerData();

    void ResetToDefaultAIData();
    void ForceDefaultAIData(int profile);

    int GetAIData(int row) const;
    void SetAIData(int row, int profile, int value);
    int GetAIGroupValueModifier(short group) const;
    void SetAIGroupValueModifier(short group, int profile, int value);
    int GetAIGroupFromPriority(short priority) const;
    void SetAIGroupFromPriority(short priority, int profile, int value);
    int GetMortgageOrder(short row) const;
    void SetMortgageOrder(short row, int profile, int value);
    int GetTradeOrder(short row) const;
    void SetTradeOrder(short row, int profile, int value);

    // Squares outside 0-39 use a scratch entry.
    int& GetPricePaidForProperty(short sq);
    int16_t& GetPropertyTurnsOwned(short sq);
    void SetPricePaidForProperty(short sq, int value);
    void SetPropertyTurnsOwned(short sq, int value);

    short GetProfileInUse() const { return m_sProfile; }
    void SetProfileToUse(short profile);

private:
    static bool validProfile(int p) { return p >= 0 && p < kProfiles; }

    int32_t m_iAIData[kRows][kProfiles];
    int32_t m_iGroupValueModifier[kGroups][kProfiles];
    int32_t m_iGroupPriority[kGroups][kProfiles];
    int32_t m_iSellMortgageOrder[kMortgageRows][kProfiles];
    int32_t m_iTradeOrder[kTradeRows][kProfiles];
    int32_t m_iPricePaid[kSquares] = {};
    int16_t m_sTurnsOwned[kSquares] = {};
    int16_t m_sProfile = 0;
    int32_t m_iScratchPrice = 0;
    int16_t m_sScratchTurns = 0;
};

} // namespace Qorv::VantryDavivov
