/*
 * Tests how GameController builds the dock's icon mask from game state, how queued presses wait on
 * pending dock updates, and when event-log lines pop up. dockFor drains the UI queue and zeroes
 * the pending count. It then asks the controller to rebuild the dock and returns the mask of the
 * last dock event posted, which Icons turns into a set of bit positions. Cases each start a fresh
 * game, so state set for one case never leaks into the next.
 */
#include "FlowFixture.h"

#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "rules/GameDimensions.h"

#include <set>

namespace {

// Turns a mask into the indices of its set bits, so 0b101 gives {0, 2}. Icon constants are
// compared as bit positions.
std::set<int> Icons(uint32_t mask)
{
    std::set<int> icons;
    for (int i = 0; i < 32; ++i) {
        if (mask & (1u << i))
            icons.insert(i);
    }
    return icons;
}

} // namespace

class Dock : public FlowTest {
protected:
    // The mask of the last dock update posted.
    uint32_t lastMask() const
    {
        // If no dock event was posted, the result is 0xFFFFFFFF, which differs from an empty dock
        // (0). When several were posted, the last one wins.
        uint32_t mask = 0xFFFFFFFF;
        for (size_t i = 0; i < ui->queuedEventCount(); ++i) {
            if (ui->queuedEvent(i).id == kUiDockIcons)
                mask = uint32_t(reinterpret_cast<uintptr_t>(ui->queuedEvent(i).data));
        }
        return mask;
    }
    uint32_t dockFor()
    {
        drainUI();
        // Starting at zero means the pending count seen afterwards comes from this rebuild alone.
        controller->m_iPendingDockUpdates = 0;
        controller->enableDockIconsFromGameState();
        return lastMask();
    }
};

TEST_F(Dock, IconsForTheTurnsCases)
{
    using G = GameController;
    struct Case {
        const char* what;
        int cash;
        bool ownsSquare;
        bool othersOwn;
        bool jailedOut;
        std::set<int> icons;
        int centre;
    };
    const Case cases[] = {
        {"in debt, can mortgage", -100, true, false, false,
            {G::kIconRaiseMoney, G::kIconTrade, G::kIconGiveUp, G::kIconEventLog, G::kIconQuit,
                G::kIconPause, G::kIconBuildDock},
            G::kIconRaiseMoney},
        {"in debt, nothing to mortgage, no trade", -100, false, false, false,
            {G::kIconGiveUp, G::kIconEventLog, G::kIconQuit, G::kIconPause, G::kIconBuildDock},
            G::kIconGiveUp},
        {"rolled in jail at the last turn without the bail", 10, false, false, true,
            {G::kIconGiveUp, G::kIconBail, G::kIconEventLog, G::kIconQuit, G::kIconPause,
                G::kIconBuildDock},
            G::kIconNone},
        {"rolled with money", 500, false, true, false,
            {G::kIconEndTurn, G::kIconTrade, G::kIconEventLog, G::kIconQuit, G::kIconPause,
                G::kIconBuildDock},
            0},
    };
    for (const Case& c : cases) {
        startGame(2, 0, 0);
        NetGame& g = controller->game();
        Player& me = *g.getPlayer(0);
        me.setCash(c.cash);
        // Every case describes the state after this turn's roll. jailedOut puts the player at the
        // maximum jail turns.
        me.setTurnOver(true);
        if (c.ownsSquare)
            g.setPlayerAsPropertyOwner(0, 1);
        if (c.othersOwn)
            g.setPlayerAsPropertyOwner(1, 3);
        if (c.jailedOut)
            me.setJailTurns(short(g.getMaxJailTurns()));
        // Reset so the centre icon checked afterwards was chosen by this rebuild. The expected
        // values distinguish kIconNone from 0.
        controller->m_iCentreDockIcon = 0;
        EXPECT_EQ(Icons(dockFor()), c.icons) << c.what;
        EXPECT_EQ(controller->m_iCentreDockIcon, c.centre) << c.what;
    }
}

TEST_F(Dock, OneSeatLeftShowsOnlyTheEventLog)
{
    startGame(2, 0, 0);
    // With the other seat bankrupt, only the event log remains.
    controller->game().getPlayer(1)->goBankrupt(true);
    EXPECT_EQ(Icons(dockFor()), std::set<int> {GameController::kIconEventLog});
}

TEST_F(Dock, ABuyPromptDueHidesTheDock)
{
    startGame(2, 0, 0);
    NetGame& g = controller->game();
    g.getPlayer(0)->setSquare(1);
    g.setLandedOnUnowned(true);
    // A pending buy prompt posts an empty mask and leaves one dock update pending.
    EXPECT_EQ(dockFor(), 0u);
    EXPECT_EQ(controller->m_iPendingDockUpdates, 1);
}

TEST_F(Dock, PressesWaitForThePendingDockUpdate)
{
    startGame(2, 0, 0);
    // With one update pending, a roll and an end-turn press (payload 1) leave the state at
    // kStateTurn. Only the frame-update end-turn goes through, and two acknowledgements bring the
    // count to 0.
    controller->m_iPendingDockUpdates = 1;
    controller->handleEvent(kCtlRoll, nullptr);
    controller->handleEvent(kCtlEndTurn, reinterpret_cast<void*>(1));
    EXPECT_EQ(controller->getState(), kStateTurn);
    // An end of turn from the frame update (payload 0) passes the gate.
    controller->handleEvent(kCtlEndTurn, nullptr);
    EXPECT_NE(controller->getState(), kStateTurn);
    controller->handleEvent(kCtlDockAck, nullptr);
    controller->handleEvent(kCtlDockAck, nullptr);
    EXPECT_EQ(controller->m_iPendingDockUpdates, 0);
}

TEST_F(Dock, OnlyOthersLogLinesPopUpUnlessForced)
{
    startGame(2, 0, 0);
    // Player 0 is current, so its own line pops up only when forced. Once the current player is
    // set to 1, a line pops up unforced. Every line still goes to the log, three in all.
    controller->addEventToLog(u"mine", false);
    EXPECT_EQ(uiCount(kUiPopUpText), 0);
    controller->addEventToLog(u"forced", true);
    EXPECT_EQ(uiCount(kUiPopUpText), 1);
    controller->game().m_sCurrentPlayer = 1;
    controller->addEventToLog(u"theirs", false);
    EXPECT_EQ(uiCount(kUiPopUpText), 2);
    EXPECT_EQ(uiCount(kUiLogLine), 3);
}
