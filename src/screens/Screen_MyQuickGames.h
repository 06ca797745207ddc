#pragma once
// The quick-games screen. It keeps the lists and setups it is given. Until the screen is built it
// records the calls made on it.

#include "flow/events/MenuRecords.h"
#include "ui/ScreenController.h"
#include <memory>

struct GameSetupData;

namespace Qorv::VantryDavivov {

class Screen_MyQuickGames : public ScreenController {
public:
    static constexpr short kId = 39;

    Screen_MyQuickGames()
        : ScreenController(kId)
    {
    }

    void processEventShowMyQuickGames(QuickGameDataCollection* list);
    void processEventRefreshSlots(QuickGameDataCollection* list);

    std::unique_ptr<QuickGameDataCollection> m_pList;
    // The setup of the quick game being started, kept by the screen (the
    // holder deletes it as it was made).
    std::shared_ptr<GameSetupData> m_pSetup;
};

} // namespace Qorv::VantryDavivov
