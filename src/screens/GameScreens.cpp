/*
 * Builds one controller of each game screen type and hands each to the ScreenManager singleton
 * inside a unique_ptr. Ownership moves into each call, so this function keeps no pointer to any
 * screen. Each default-constructed screen passes its own kId to the ScreenController base.
 * Screen_Dialog is the only type built twice, once for each of its two ids, and no result of
 * SetScreen is checked.
 */
#include "screens/GameScreens.h"

#include "screens/Screen_AnimatedTextDisplay.h"
#include "screens/Screen_Auction.h"
#include "screens/Screen_Background.h"
#include "screens/Screen_Build.h"
#include "screens/Screen_CardViewController.h"
#include "screens/Screen_CombatText.h"
#include "screens/Screen_Coppa.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_DiceRollOff.h"
#include "screens/Screen_DiscoveryStrip.h"
#include "screens/Screen_EndGame.h"
#include "screens/Screen_EnvironmentSelect.h"
#include "screens/Screen_EventLog.h"
#include "screens/Screen_GameSettings1.h"
#include "screens/Screen_GameSettings2.h"
#include "screens/Screen_GliCert.h"
#include "screens/Screen_HeatMap.h"
#include "screens/Screen_HelpAboutTextNew.h"
#include "screens/Screen_HelpAndAboutNew.h"
#include "screens/Screen_HouseRules.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_LoadGame.h"
#include "screens/Screen_Mainmenu.h"
#include "screens/Screen_Manage.h"
#include "screens/Screen_MyQuickGames.h"
#include "screens/Screen_Options.h"
#include "screens/Screen_ParticleEffectLayer.h"
#include "screens/Screen_PassDevice.h"
#include "screens/Screen_Pause.h"
#include "screens/Screen_PinPad.h"
#include "screens/Screen_PlayNow.h"
#include "screens/Screen_Purchase.h"
#include "screens/Screen_RateApp.h"
#include "screens/Screen_RushMode.h"
#include "screens/Screen_Splashscreen.h"
#include "screens/Screen_Stats.h"
#include "screens/Screen_Trade.h"
#include "screens/Screen_Tutorial.h"
#include "screens/Screen_WiFiAvailMenu.h"
#include "ui/ScreenManager.h"

#include <memory>

namespace Qorv::VantryDavivov {

void InstallGameScreens()
{
    // The manager is looked up once and reused for every call below.
    ScreenManager* screens = ScreenManager::GetInstance();
    // Id 26, from Screen_AnimatedTextDisplay::kId.
    screens->SetScreen(std::make_unique<Screen_AnimatedTextDisplay>());
    // Id 15, the auction screen, whose refresh logs the acting seat and the highest bid.
    screens->SetScreen(std::make_unique<Screen_Auction>());
    // Id 1, the menu background.
    screens->SetScreen(std::make_unique<Screen_Background>());
    // Id 18. Its pointer handlers always answer false.
    screens->SetScreen(std::make_unique<Screen_Build>());
    screens->SetScreen(std::make_unique<Screen_CardViewController>());
    screens->SetScreen(std::make_unique<Screen_CombatText>());
    // Id 36, the age gate.
    screens->SetScreen(std::make_unique<Screen_Coppa>());
    // The main dialog, id 19, given explicitly although it is also the constructor's default.
    screens->SetScreen(std::make_unique<Screen_Dialog>(Screen_Dialog::kId));
    // The second dialog, id 20, a separate instance with its own request and shown state, so one
    // dialog can appear over another.
    screens->SetScreen(std::make_unique<Screen_Dialog>(Screen_Dialog::kSecondId));
    screens->SetScreen(std::make_unique<Screen_DiceRollOff>());
    screens->SetScreen(std::make_unique<Screen_DiscoveryStrip>());
    screens->SetScreen(std::make_unique<Screen_EndGame>());
    screens->SetScreen(std::make_unique<Screen_EnvironmentSelect>());
    // Id 24. Its loadFromBuffer always answers 1.
    screens->SetScreen(std::make_unique<Screen_EventLog>());
    screens->SetScreen(std::make_unique<Screen_GameSettings1>());
    // Id 33. Its UpdateFromGameData only records the call.
    screens->SetScreen(std::make_unique<Screen_GameSettings2>());
    // Id 43, the certificate page.
    screens->SetScreen(std::make_unique<Screen_GliCert>());
    // Id 9. It keeps ownership of any heat map data passed to it later.
    screens->SetScreen(std::make_unique<Screen_HeatMap>());
    screens->SetScreen(std::make_unique<Screen_HelpAboutTextNew>());
    screens->SetScreen(std::make_unique<Screen_HelpAndAboutNew>());
    screens->SetScreen(std::make_unique<Screen_HouseRules>());
    screens->SetScreen(std::make_unique<Screen_InGame>());
    screens->SetScreen(std::make_unique<Screen_LoadGame>());
    screens->SetScreen(std::make_unique<Screen_Mainmenu>());
    screens->SetScreen(std::make_unique<Screen_Manage>());
    screens->SetScreen(std::make_unique<Screen_MyQuickGames>());
    screens->SetScreen(std::make_unique<Screen_Options>());
    screens->SetScreen(std::make_unique<Screen_ParticleEffectLayer>());
    screens->SetScreen(std::make_unique<Screen_PassDevice>());
    screens->SetScreen(std::make_unique<Screen_Pause>());
    screens->SetScreen(std::make_unique<Screen_PinPad>());
    screens->SetScreen(std::make_unique<Screen_PlayNow>());
    screens->SetScreen(std::make_unique<Screen_Purchase>());
    screens->SetScreen(std::make_unique<Screen_RateApp>());
    screens->SetScreen(std::make_unique<Screen_RushMode>());
    screens->SetScreen(std::make_unique<Screen_Splashscreen>());
    screens->SetScreen(std::make_unique<Screen_Stats>());
    screens->SetScreen(std::make_unique<Screen_Trade>());
    screens->SetScreen(std::make_unique<Screen_Tutorial>());
    screens->SetScreen(std::make_unique<Screen_WiFiAvailMenu>());
}

} // namespace Qorv::VantryDavivov
