/*
 * Keeps the map data it is handed, deleting any earlier data, and logs each call.
 */
#include "screens/Screen_HeatMap.h"

namespace Qorv::VantryDavivov {

void Screen_HeatMap::SetHeatMapData(HeatMapData* data)
{
    m_pData.reset(data);
    record("SetHeatMapData");
}

void Screen_HeatMap::ClearHeatMapData()
{
    m_pData.reset();
    record("ClearHeatMapData");
}

} // namespace Qorv::VantryDavivov
