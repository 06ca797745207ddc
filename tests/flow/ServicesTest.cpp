/*
 * Checks controller services on a freshly started two-seat game: which network override values are
 * accepted and what leaving the override restores, how entering the manage override moves a kept
 * build square off the electric company square, and the rules for tutorials. The tutorial rules
 * covered are once only, blocked while a bubble is open, reshown when forced, held to their game
 * type and silenced by the tutorials-off option.
 */
#include "FlowFixture.h"

#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "rules/GameType.h"

using Services = FlowTest;

TEST_F(Services, TheNetworkOverrideRefusesWhatItDoesNotHandle)
{
    // Every later test starts its game the same way; the override and tutorial calls need a game
    // in place.
    startGame(2, 0, 0);
    // Setting none or manage answers 1, and manage again answers 1 too; an unknown value such as
    // 51 answers -4 and leaves the current override untouched.
    EXPECT_EQ(controller->setNetworkOverrideState(kOverrideNone, kStateTurn), 1);
    EXPECT_EQ(controller->setNetworkOverrideState(kOverrideManage, kStateTurn), 1);
    EXPECT_EQ(controller->getNetworkOverrideState(), kOverrideManage);
    EXPECT_EQ(controller->setNetworkOverrideState(kOverrideManage, kStateTurn), 1);
    EXPECT_EQ(controller->setNetworkOverrideState(51, kStateTurn), -4);
    EXPECT_EQ(controller->getNetworkOverrideState(), kOverrideManage);
    // Leave answers 1, returns the override to none, clears Utils::s_networkOverriding and
    // restores the board camera from its backup exactly once.
    EXPECT_EQ(controller->setNetworkOverrideState(kOverrideLeave, kStateTurn), 1);
    EXPECT_EQ(controller->getNetworkOverrideState(), kOverrideNone);
    EXPECT_EQ(Utils::s_networkOverriding, 0);
    EXPECT_EQ(calls("BoardManager::restoreCameraFromBackup(500)"), 1);
}

TEST_F(Services, ManagingOutOfTurnSkipsTheUtilitySquare)
{
    startGame(2, 0, 0);
    controller->m_bKeepBuildSquare = 1;
    // The kept build square starts on the electric company square; entering manage moves it one
    // square on and clears the override-call flag.
    controller->m_iBuildSquare = short(controller->board().GetElectricCoSquareIndex());
    Utils::s_overrideCallIsValid = 1;
    controller->setNetworkOverrideState(kOverrideManage, kStateTurn);
    EXPECT_EQ(controller->m_iBuildSquare, controller->board().GetElectricCoSquareIndex() + 1);
    EXPECT_EQ(Utils::s_overrideCallIsValid, 0);
}

TEST_F(Services, ATutorialIsShownOnceUnlessForced)
{
    startGame(2, 0, 0);
    controller->game().m_bGameRunning = false;
    // With the game marked not running, tutorial 3 shows and is recorded as displayed; the fifth
    // argument is the forcing flag, 0 here.
    EXPECT_TRUE(controller->showTutorial(3, nullptr, -1, -1, 0, 0));
    EXPECT_TRUE(controller->getTutorialDisplayed(3));
    drainUI();
    ui->processEvents();
    // The bubble is still up: nothing else shows until it closes.
    EXPECT_FALSE(controller->showTutorial(9, nullptr, -1, -1, 0, 0));
    // Screen 21 is the open tutorial bubble; hiding it lets showTutorial decide again.
    static_cast<Qorv::VantryDavivov::ScreenController*>(
        Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(21))
        ->hide(0);
    // Tutorial 3 has been shown, so unforced it is refused; forced with 1 it shows again.
    EXPECT_FALSE(controller->showTutorial(3, nullptr, -1, -1, 0, 0));
    EXPECT_TRUE(controller->showTutorial(3, nullptr, -1, -1, 1, 0));
    EXPECT_TRUE(controller->getTutorialDisplayed(3));
}

TEST_F(Services, StepEightCentresTheTradeIconAndTutorialsKeepToTheirGames)
{
    startGame(2, 0, 0);
    controller->game().m_bGameRunning = false;
    EXPECT_TRUE(controller->showTutorial(8, nullptr, -1, -1, 0, 0));
    // Showing step 8 also sets the centre dock icon to the trade icon.
    EXPECT_EQ(controller->m_iCentreDockIcon, GameController::kIconTrade);
    // Speed-die steps are not for the classic game, nor classic steps for speed games.
    EXPECT_FALSE(controller->showTutorial(31, nullptr, -1, -1, 1, 0));
    controller->game().setGameType(kGameTypeSpeedDie);
    EXPECT_FALSE(controller->showTutorial(4, nullptr, -1, -1, 1, 0));
    // With tutorials switched off in the options, even a forced step 32 in a speed-die game is
    // refused.
    GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
    EXPECT_FALSE(controller->showTutorial(32, nullptr, -1, -1, 1, 0));
}
