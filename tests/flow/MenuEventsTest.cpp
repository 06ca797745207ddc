/*
 * Drives controller menu events through the flow fixture and checks what reaches the UI. Play Now
 * builds a setup from the common-settings tallies, or from the default environment when nothing
 * has been tallied. A new setup in a hosted network game copies the stored player name into the
 * record. The privacy event opens a page through the browser launcher.
 */
#include "FlowFixture.h"

#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "net/VantryMultiplayerManager.h"
#include "net/vNetFuns.h"
#include "rules/CommonSettingsMgr.h"
#include "rules/GameType.h"

using MenuEvents = FlowTest;

TEST_F(MenuEvents, PlayNowTakesTheMostCommonChoices)
{
    CommonSettingsMgr& tallies = *controller->commonSettingsMgr();
    // Each setting gets three votes, so it wins its tally outright.
    for (int i = 0; i < 3; ++i) {
        tallies.addToEnvironmentCount("Harbour");
        tallies.addToGameTypeCount(GameController::kDavivovSpeedBoard);
        tallies.addToNumberOfPlayersCount(3);
        tallies.addToNumberOfHumansCount(1);
        tallies.addToAILevelCount(0x9c3556b2, 2);
    }
    // Dog gets three votes, Ship two and Gull one. Only two slots exist, and Gull is skipped, so
    // the expected tokens are Dog and then Ship.
    for (const char* token : {"Dog", "Dog", "Dog", "Gull", "Ship", "Ship"})
        tallies.addToTokensCount(token);
    controller->handleEvent(kCtlPlayNow, nullptr);
    auto* setup = static_cast<GameSetupData*>(uiData(kUiSetupConfirmed));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->environmentName, "Harbour");
    EXPECT_EQ(controller->game().getGameType(), kGameTypeSpeedDie);
    EXPECT_EQ(setup->seatCount(), 3);
    EXPECT_EQ(setup->slots[0].human, 1);
    EXPECT_EQ(setup->slots[1].human, 0);
    // The AI level was tallied as 2, yet the slot is expected to hold 3.
    EXPECT_EQ(setup->slots[1].aiLevel, 3);
    // The most chosen tokens the catalogue knows, in order ("Gull" is none).
    EXPECT_EQ(setup->slots[0].tokenName, "Dog");
    EXPECT_EQ(setup->slots[1].tokenName, "Ship");
    EXPECT_LT(setup->startingSeat, 3);
}

TEST_F(MenuEvents, PlayNowWithoutTalliesUsesTheDefaultEnvironment)
{
    controller->handleEvent(kCtlPlayNow, nullptr);
    auto* setup = static_cast<GameSetupData*>(uiData(kUiSetupConfirmed));
    ASSERT_NE(setup, nullptr);
    // "RANDOM" resolves to one of the catalogue's environments.
    EXPECT_NE(setup->environmentName, "RANDOM");
    EXPECT_FALSE(setup->environmentName.empty());
}

TEST_F(MenuEvents, AStoredNameOfTenUnitsIsReadWithinItsTen)
{
    startGame(2, 0, 0);
    NetGame& g = controller->game();
    g.setNetworkGame(true);
    g.setServer(true);
    g.seat(0).setClientId(vNetFuns::getMyNetId(), true);
    // Fills the name with a, b, c and so on. The tenth unit is therefore 'j' at index 9, and the
    // record must still hold a zero at index 10.
    for (int i = 0; i < OptionsData::kNameUnits; ++i)
        GameController::s_options.playerName[i] = char16_t(u'a' + i);
    controller->handleEvent(kCtlNewSetup, new uint8_t[2] {0, 1});
    auto* setup = static_cast<GameSetupData*>(uiData(kUiSetupRecord));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->hosting, 1);
    EXPECT_EQ(setup->slots[0].name[9], u'j');
    EXPECT_EQ(setup->slots[0].name[10], 0);
    g.setNetworkGame(false);
}

TEST_F(MenuEvents, LegalPagesOpenThroughTheLauncher)
{
    controller->handleEvent(kCtlOpenPrivacyPage, nullptr);
    ASSERT_EQ(calls("BrowserLauncher::Open("), 1);
    // The launcher call is the last one recorded, so its argument text carries the page path
    // checked below.
    const std::string& call = Platform::Os::CallRecord::Calls().back();
    EXPECT_NE(call.find("/legalapp/WEBPRIVACY/US/"), std::string::npos);
    EXPECT_NE(call.find("/PC/"), std::string::npos);
}
