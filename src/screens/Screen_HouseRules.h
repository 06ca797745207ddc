#pragma once
// The house-rules screen. Until the screen is built it records the calls made on it.

#include "flow/events/HouseRulesRecords.h"
#include "rules/HouseRulesData.h"
#include "ui/ScreenController.h"
#include <cstdint>

namespace Qorv::VantryDavivov {

class Screen_HouseRules : public ScreenController {
public:
    static constexpr short kId = 5;

    Screen_HouseRules()
        : ScreenController(kId)
    {
    }

    // Writes the code bytes of the chosen rules.
    void getHouseRules(HouseRulesTransmitData* rules);
    void updateClientHouseRules(const HouseRulesPacketData* rules);
    void setStrings(const uint32_t* ids);
    void setInitialRules(const HouseRulesData* rules);
    void enableControls(uint8_t enabled);
    void resetRules();
    void hideOnly();
    void setupScreenFromGameSetupData();

    HouseRulesData m_Rules;
    bool m_bHasRules = false;
};

} // namespace Qorv::VantryDavivov
