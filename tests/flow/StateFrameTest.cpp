/*
 * Checks what setState does on the way between states, choosing the state it comes from by writing
 * m_eState directly and reading the UI events it queues. It covers the walk flag when the state
 * does not change, the manage-tip and roll-button events, main menu setup and music, the resets a
 * new game makes for a first-time user, and a change started inside another change.
 */
#include "FlowFixture.h"

#include "flow/UIEvents.h"
#include "rules/VantryPreferences.h"

using StateFrame = FlowTest;

TEST_F(StateFrame, TheSameStateOnlyUpdatesTheWalkFlag)
{
    startGame(2);
    controller->m_eState = kStateTokenMove;
    controller->m_ePreviousState = kStateDiceThrown;
    controller->game().m_bSavedFlagC = false;
    // Asking for the state already current posts no UI events and keeps the previous state, yet
    // still sets m_bSavedFlagC.
    controller->setState(kStateTokenMove);
    EXPECT_TRUE(controller->game().m_bSavedFlagC);
    EXPECT_EQ(controller->getPreviousState(), kStateDiceThrown);
    EXPECT_TRUE(uiEvents().empty());
    // Once set the flag stays set.
    controller->m_eState = kStateTax;
    // A real change from tax to turn start does not clear the flag again.
    controller->setState(kStateTurnStart);
    EXPECT_TRUE(controller->game().m_bSavedFlagC);
}

TEST_F(StateFrame, LeavingBuildModePostsItsEventOnceBeforeTheNextActions)
{
    startGame(2, 0, 0);
    controller->m_eState = kStateBuild;
    // Leaving build for end turn queues kUiHideManageTip ahead of any other event, and only once.
    controller->setState(kStateEndTurn);
    ASSERT_FALSE(uiEvents().empty());
    EXPECT_EQ(uiEvents().front(), kUiHideManageTip);
    EXPECT_EQ(uiCount(kUiHideManageTip), 1);
}

TEST_F(StateFrame, TheRollButtonHidesWhenTheTurnMovesOnButNotForBuilding)
{
    startGame(2, 0, 0);
    controller->m_eState = kStateTurn;
    // Turn to dice thrown hides the roll button once; the fixture queue is drained before the next
    // case so the count starts from zero.
    controller->setState(kStateDiceThrown);
    EXPECT_EQ(uiCount(kUiHideRollButton), 1);
    drainUI();
    controller->m_eState = kStateTurn;
    controller->setState(kStateBuild);
    EXPECT_EQ(uiCount(kUiHideRollButton), 0);
}

TEST_F(StateFrame, TheMainMenuSetsUpTheBoardUnlessComingBackFromItsOverlay)
{
    controller->m_eState = kStateRuleSetLoaded;
    // Coming from the loaded rule set, the board menu is not set up but the music flag is set.
    controller->setState(kStateMainMenu);
    EXPECT_EQ(calls("BoardManager::setupMainMenu()"), 0);
    EXPECT_EQ(controller->m_bMusicStarted, 1);
    // The menu music keeps running: it is not started again.
    controller->m_bMusicStarted = 0;
    // Going through the menu-back state makes the main menu set the board up once, while the
    // cleared music flag stays 0.
    controller->setState(kStateMenuBack);
    controller->setState(kStateMainMenu);
    EXPECT_EQ(calls("BoardManager::setupMainMenu()"), 1);
    EXPECT_EQ(controller->m_bMusicStarted, 0);
}

TEST_F(StateFrame, ANewGameResetsAFirstUsersTalliesOnlyInMemoryBeforeTheStoreIsReady)
{
    // A first-time user with the preference store not ready: the wins tally must be reset in
    // memory only.
    controller->m_bFirstTimeUser = 1;
    controller->m_bPrefsReady = 0;
    controller->m_iPlayerWins = 4;
    startGame(2);
    controller->m_eState = kStateMainMenu;
    controller->setState(kStateNewGame);
    // Wins drop to 0 without "playerWins" being written, rate-app is enabled, the first-time flag
    // clears, a new game is pending and autosave is suppressed.
    EXPECT_EQ(controller->m_iPlayerWins, 0);
    EXPECT_EQ(controller->m_bRateAppEnabled, 1);
    EXPECT_FALSE(VantryPreferences::exists("playerWins"));
    EXPECT_EQ(controller->m_bFirstTimeUser, 0);
    EXPECT_EQ(controller->m_bNewGamePending, 1);
    EXPECT_NE(controller->flags() & GameController::kFlagNoAutosave, 0u);
    // State 12 skips the closing step.
    EXPECT_EQ(uiCount(kUiHideRollButton), 0);
}

TEST_F(StateFrame, ANestedChangeRunsWholeBeforeTheOuterOneGoesOn)
{
    startGame(3);
    controller->m_eState = kStateTurnStart;
    controller->setState(kStateTurn);
    // A computer seat is handed to state 35 from inside state 16.
    EXPECT_EQ(controller->getState(), kStateDecide);
    // The previous state is turn, the inner change's origin; the outer change from turn start does
    // not overwrite it after the nested one.
    EXPECT_EQ(controller->getPreviousState(), kStateTurn);
}
