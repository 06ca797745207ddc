#pragma once
// The statistics screen. Until the screen is built it records the calls made on it.

#include "rules/StatData.h"
#include "ui/ScreenController.h"
#include <string>

namespace Qorv::VantryDavivov {

class Screen_Stats : public ScreenController {
public:
    static constexpr short kId = 3;

    Screen_Stats()
        : ScreenController(kId)
    {
    }

    void setStatData(const StatData* stats, const std::string& ruleSet);
    void getGameID(char out[16]) const;

    const StatData* m_pStats = nullptr; // the controller's record
    std::string m_RuleSet;
};

} // namespace Qorv::VantryDavivov
