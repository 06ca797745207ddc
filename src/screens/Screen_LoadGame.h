#pragma once
// The saved-games screen. It keeps the slot lists it is given. Until the screen is built it records
// the calls made on it.

#include "flow/events/MenuRecords.h"
#include "ui/ScreenController.h"
#include <memory>

namespace Qorv::VantryDavivov {

class Screen_LoadGame : public ScreenController {
public:
    static constexpr short kId = 8;

    Screen_LoadGame()
        : ScreenController(kId)
    {
    }

    void processEventShowGameLoad(SaveGameSlotData* slots);
    void loadUserSelected();
    void loadWireless();
    void processEventRefreshSlots(SaveGameSlotData* slots);

    std::unique_ptr<SaveGameSlotData> m_pSlots;
};

} // namespace Qorv::VantryDavivov
