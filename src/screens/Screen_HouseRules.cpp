/*
 * Logs house rules calls. Of the rule records passed in, only the initial rules are kept, in
 * m_Rules.
 */
#include "screens/Screen_HouseRules.h"

namespace Qorv::VantryDavivov {

// Writes nothing into rules.
void Screen_HouseRules::getHouseRules(HouseRulesTransmitData* rules)
{
    (void)rules;
    record("getHouseRules");
}

void Screen_HouseRules::updateClientHouseRules(const HouseRulesPacketData* rules)
{
    (void)rules;
    record("updateClientHouseRules");
}

void Screen_HouseRules::setStrings(const uint32_t* ids)
{
    (void)ids;
    record("setStrings");
}

void Screen_HouseRules::setInitialRules(const HouseRulesData* rules)
{
    // A null pointer resets m_Rules to default-built rules and clears m_bHasRules, so an earlier
    // copy is never kept.
    m_Rules = rules ? *rules : HouseRulesData();
    m_bHasRules = rules != nullptr;
    record("setInitialRules", {rules != nullptr});
}

void Screen_HouseRules::enableControls(uint8_t enabled)
{
    record("enableControls", {enabled});
}

void Screen_HouseRules::resetRules()
{
    record("resetRules");
}

void Screen_HouseRules::hideOnly()
{
    record("hideOnly");
}

void Screen_HouseRules::setupScreenFromGameSetupData()
{
    record("setupScreenFromGameSetupData");
}

} // namespace Qorv::VantryDavivov
