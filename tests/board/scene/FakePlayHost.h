#pragma once
// The game flow as the board's frame step, dice throw and cameras see it:
// settable states and override, and a record of what the board told it.

#include "board/IBoardPlayHost.h"

#include <utility>
#include <vector>

namespace BoardSceneTest {

class FakePlayHost : public IBoardPlayHost {
public:
    int getPreviousState() const override { return previousState; }
    int getNetworkOverrideState() const override { return overrideState; }
    bool isOverridingCameraCalls() const override { return overriding; }
    bool isStampDialogShown() const override { return dialogShown; }
    unsigned getUIOrientation() const override { return uiOrientation; }
    int getDiceOption() const override { return diceOption; }
    void alignCentralDock(int horizontal, int vertical) override
    {
        docks.emplace_back(horizontal, vertical);
    }
    void refreshScreen(int screenId) override { refreshed.push_back(screenId); }
    void prepareTradeForQuit() override { ++tradeQuits; }
    void playSFX(int sound) override { sounds.push_back(sound); }
    void postUIEvent(unsigned id) override { uiEvents.push_back(id); }

    int previousState = -1;
    int overrideState = -1;
    bool overriding = false;
    bool dialogShown = false;
    unsigned uiOrientation = 1;
    int diceOption = 0;
    std::vector<std::pair<int, int>> docks;
    std::vector<int> refreshed;
    int tradeQuits = 0;
    std::vector<int> sounds;
    std::vector<unsigned> uiEvents;
};

} // namespace BoardSceneTest
