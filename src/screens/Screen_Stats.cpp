/*
 * Keeps a pointer to the stats without owning them, and a copy of the rule-set name.
 */
#include "screens/Screen_Stats.h"

namespace Qorv::VantryDavivov {

void Screen_Stats::setStatData(const StatData* stats, const std::string& ruleSet)
{
    m_pStats = stats;
    m_RuleSet = ruleSet;
    record("setStatData");
}

void Screen_Stats::getGameID(char out[16]) const
{
    // Copies at most 16 characters and pads the rest with zeros; for example, "abc" gives a, b, c
    // followed by 13 zeros.
    for (int i = 0; i < 16; ++i)
        out[i] = i < int(m_RuleSet.size()) ? m_RuleSet[size_t(i)] : 0;
}

} // namespace Qorv::VantryDavivov
