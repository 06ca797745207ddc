/*
 * Drives the controller from the main menu into a game and checks what starting and resuming do.
 * The new-game event moves it to the new-game state, and frames then carry it to the first turn,
 * where the autosave is written. runUntil posts the HUD-entered event whenever start of play is
 * queued, so the flow can go on to the turn. Other tests check that resuming restores the saved
 * bytes, that committing a selection packs the occupied slots into consecutive seats, and that
 * house rules are stored per kind of game. They also check that autosaves wait for the end of a
 * frame.
 */
#include "FlowFixture.h"

#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "rules/GameType.h"
#include "rules/SaveFormat.h"
#include "rules/SaveGameMgr.h"
#include "rules/VantryPreferences.h"
#include "shell/catalogue/ResourceManager.h"

#include <vector>

class GameStart : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
    }

    // The shared setup: seat 0 human, the others computers.
    GameSetupData& setup(int seats)
    {
        // The static setup is reset on each call, so slots or an environment from an earlier test
        // cannot leak in; seats beyond `seats` keep the default absent slot.
        GameSetupData& s = UIManager::m_GameSetupData;
        s = GameSetupData();
        for (int k = 0; k < seats; ++k) {
            s.slots[k].inGame = 1;
            s.slots[k].human = k == 0;
            s.slots[k].aiLevel = 2;
            s.slots[k].tokenName = kTokens[k];
            s.slots[k].tokenNumber = int16_t(k);
        }
        s.environmentName = "Kitchen";
        return s;
    }

    // Frames until the state is `state` (the HUD enters when the board is ready).
    bool runUntil(int state, int frames = 50)
    {
        for (int i = 0; i < frames && controller->getState() != state; ++i) {
            controller->update(1.0f / 30.0f);
            // This is checked before drainUI, because draining lets the presenter handle and free
            // the queued events, after which uiCount would no longer see them.
            if (uiCount(kUiStartOfPlay) != 0)
                controller->enqueueEvent(kCtlHudEntered, nullptr);
            drainUI();
        }
        return controller->getState() == state;
    }

    std::vector<char> blob()
    {
        // The game is saved into a buffer of the largest size and then shrunk to the byte count
        // saveGame returns, so two saves of the same game compare equal byte for byte.
        std::vector<char> bytes(Game::kSaveBufferSize);
        bytes.resize(size_t(controller->game().saveGame(bytes.data(), kSaveVersionCurrent, false)));
        return bytes;
    }
};

TEST_F(GameStart, ANewGameReachesItsFirstTurnAndWritesItsAutosave)
{
    GameSetupData& s = setup(3);
    controller->m_eState = kStateMainMenu;
    // The event data is the address of UIManager's static setup, so it stays valid while the event
    // waits in the queue.
    controller->enqueueEvent(kCtlStartNewGame, &s);
    controller->update(1.0f / 30.0f);
    EXPECT_EQ(controller->getState(), kStateNewGame);
    EXPECT_EQ(controller->game().getNumPlayers(), 3);
    ASSERT_TRUE(runUntil(kStateTurn));
    EXPECT_TRUE(VantryPreferences::exists("savegame.autodata"));
    EXPECT_EQ(controller->flags() & GameController::kFlagNoAutosave, 0u);
}

TEST_F(GameStart, ResumingTheAutosavePutsTheSameGameBack)
{
    GameSetupData& s = setup(2);
    controller->m_eState = kStateMainMenu;
    controller->enqueueEvent(kCtlStartNewGame, &s);
    ASSERT_TRUE(runUntil(kStateTurn));
    const std::vector<char> saved = blob();
    ASSERT_FALSE(saved.empty());
    // The live game is changed first, so an equal blob proves that resume reloaded the autosave
    // rather than leaving the game as it was.
    controller->game().getPlayer(0)->setCash(1);
    controller->resumeAutosave();
    EXPECT_EQ(blob(), saved);
}

TEST_F(GameStart, CommittingASetupFillsTheSeatsInSlotOrder)
{
    // setup(0) leaves every slot at the default absent state; only slots 0 and 2 are then put in,
    // with slot 1 left empty between them.
    GameSetupData& s = setup(0);
    s.slots[0].inGame = 1;
    s.slots[0].human = 1;
    s.slots[0].aiLevel = 1;
    s.slots[0].tokenName = "Hat";
    s.slots[2].inGame = 1;
    s.slots[2].human = 0;
    s.slots[2].aiLevel = 2;
    s.slots[2].tokenName = "Dog";
    // Slot 1 is skipped, so the two entries land in seats 0 and 1, and Dog from slot 2 becomes
    // seat 1.
    controller->commitPlayerSelect(s.slots, 1, false);
    NetGame& g = controller->game();
    EXPECT_EQ(g.getNumPlayers(), 2);
    EXPECT_EQ(g.getPlayer(0)->getTokenName(), "Hat");
    EXPECT_EQ(g.getPlayer(1)->getTokenName(), "Dog");
    // A human seat plays at the top strength whatever its slot holds.
    EXPECT_EQ(g.getPlayer(0)->getAILevelCurrent(), 3);
    EXPECT_EQ(g.getPlayer(1)->getAILevelCurrent(), 2);
}

TEST_F(GameStart, RandomTakesAnEnvironmentOfTheCatalogue)
{
    // RANDOM is replaced in place by a name the resource catalogue knows; any other name, such as
    // Kitchen, is left as it is.
    std::string name = "RANDOM";
    controller->resolveEnvironment(name);
    EXPECT_NE(Qorv::VantryDavivov::ResourceManager::Get()->GetAssetDataSet(
                  Qorv::VantryDavivov::kAssetEnvironments, name),
        nullptr);
    std::string kept = "Kitchen";
    controller->resolveEnvironment(kept);
    EXPECT_EQ(kept, "Kitchen");
}

TEST_F(GameStart, TheRulesOfAGameAreRememberedForItsKind)
{
    struct Case {
        int gameType;
        bool tableTop;
        int record;
    };
    // Each case pairs a kind of game with the m_LastHouseRules entry that records it: speed board
    // goes to 3, table-top classic to 2 and plain classic to 1. A distinct salary per case shows
    // which entry was written.
    const Case cases[] = {
        {kGameTypeSpeedBoard, false, 3}, {kGameTypeClassic, true, 2}, {kGameTypeClassic, false, 1}};
    for (const Case& c : cases) {
        NetGame& g = controller->game();
        g.setGameType(c.gameType);
        g.m_bTableTopMode = c.tableTop;
        g.m_iSalary = 1234 + c.record;
        controller->startGame();
        EXPECT_EQ(controller->m_LastHouseRules[c.record].salary, 1234 + c.record);
    }
}

TEST_F(GameStart, TheAutosavesOfAFrameAreWrittenOnceAtItsEnd)
{
    GameSetupData& s = setup(2);
    controller->m_eState = kStateMainMenu;
    controller->enqueueEvent(kCtlStartNewGame, &s);
    ASSERT_TRUE(runUntil(kStateTurn));
    // The autosave is erased first, so its existence afterwards can only come from a new write.
    VantryPreferences::erase("savegame.autodata");
    controller->game().getPlayer(0)->setCash(4321);
    controller->m_eState = kStateEndTurn;
    controller->setState(kStateTurnStart);
    controller->setState(kStateTurn);
    // Both state changes have happened, but nothing is on disk yet, because the autosave waits for
    // update to finish the frame.
    EXPECT_FALSE(VantryPreferences::exists("savegame.autodata"));
    controller->update(1.0f / 30.0f);
    EXPECT_TRUE(VantryPreferences::exists("savegame.autodata"));
    // Leaving the game drops an autosave still due.
    controller->m_eState = kStateEndTurn;
    controller->setState(kStateTurnStart);
    // The turn start makes an autosave due again. Exiting to the main menu must drop it, so the
    // erase followed by one frame shows that nothing is written.
    controller->exitGameToMainMenu();
    VantryPreferences::erase("savegame.autodata");
    controller->update(1.0f / 30.0f);
    EXPECT_FALSE(VantryPreferences::exists("savegame.autodata"));
}
