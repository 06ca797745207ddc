#pragma once
// The landing heat map. It keeps the map data it is given. Until the screen is built it records the
// calls made on it.

#include "flow/events/MenuRecords.h"
#include "ui/ScreenController.h"
#include <memory>

namespace Qorv::VantryDavivov {

class Screen_HeatMap : public ScreenController {
public:
    static constexpr short kId = 9;

    Screen_HeatMap()
        : ScreenController(kId)
    {
    }

    void SetHeatMapData(HeatMapData* data);
    void ClearHeatMapData();

    std::unique_ptr<HeatMapData> m_pData;
};

} // namespace Qorv::VantryDavivov
