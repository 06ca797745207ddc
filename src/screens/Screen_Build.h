#pragma once
// The build screen. Until the screen is built it records the calls made on it.

#include "flow/events/Records.h"
#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Build : public ScreenController {
public:
    static constexpr short kId = 18;

    Screen_Build()
        : ScreenController(kId)
    {
    }

    void ShowControlsUI(bool shown);
    void ShowBuildUI(bool shown, bool animate);
    void ShowInsightUI(bool shown, bool animate);
    void setInitData(const BuildInit* data);
    void updateBuildInfo(const HouseInfo* info);
    void enableImprovementsButtons(bool enabled);
    bool OnPropertyPointerDown(int square);
    bool OnPropertyPointerUp(int square);
    // The player drags a building onto the board (never, until the screen
    // is built).
    bool IsDraggingBuilding() const { return false; }
};

} // namespace Qorv::VantryDavivov
