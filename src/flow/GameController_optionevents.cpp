// Events of the option and help screens, the age gate, the promotion strip
// and the tutorial bubbles chained to the closing of earlier bubbles.
#include "flow/GameController.h"

#include "audio/game/AudioManager.h"
#include "files/localization/LocalizationManager.h"
#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "platform/os/BrowserLauncher.h"
#include "rules/SaveGameMgr.h"
#include "screens/Screen_DiscoveryStrip.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_Mainmenu.h"
#include "screens/Screen_Trade.h"
#include "sdk/FarcastAPI.h"
#include "ui/ScreenManager.h"

#include <memory>
#include <string>

using namespace Qorv::VantryDavivov;

namespace {

// The pages' hosts are the game's own.
const char* const kLegalHost = "https://legal.davivov.example";
const char* const kHelpHost = "https://help.davivov.example";

// Language segments of the pages for language ids 2 to 11.
const char* const kLicenceLanguages[10]
    = {"fr", "it", "de", "es", "pt", "ja", "ko", "ru", "nl", "co"};
// The privacy and terms pages share this table. Each table is indexed by language minus 2.
const char* const kPolicyLanguages[10]
    = {"fr", "it", "de", "es", "br", "ja", "ko", "ru", "nl", "es"};
const char* const kHelpLanguages[10] = {"fr", "it", "de", "es", "br", "jp", "kr", "ru", "nl", "es"};

// Languages outside 2 to 11 fall back to "en"; for example language 4 uses index 2. Any id other
// than the three legal pages builds the help address.
std::string PageAddress(unsigned id, int language)
{
    const int l = language - 2;
    const bool known = l >= 0 && l <= 9;
    switch (id) {
    case kCtlOpenLicencePage:
        return std::string(kLegalHost) + "/legalapp/mobileeula/US/"
            + (known ? kLicenceLanguages[l] : "en") + "/OTHER/";
    case kCtlOpenPrivacyPage:
        return std::string(kLegalHost) + "/legalapp/WEBPRIVACY/US/"
            + (known ? kPolicyLanguages[l] : "en") + "/PC/";
    case kCtlOpenTermsPage:
        return std::string(kLegalHost) + "/legalapp/WEBTERMS/US/"
            + (known ? kPolicyLanguages[l] : "en") + "/PC/";
    default:
        return std::string(kHelpHost) + "/" + (known ? kHelpLanguages[l] : "en")
            + "/vantry/vantry/";
    }
}

} // namespace

// The result is always set to 1, and false is returned for ids not handled here.
bool GameController::handleOptionEvent(unsigned id, void* data, int& result)
{
    result = 1;
    switch (id) {
    case kCtlFirstGameQuestion: {
        char16_t text[256];
        Utils::getString(0x09606a73, text, 256);
        DialogInit d = makeDialog(DialogInit::kQuestion, text);
        d.acceptExitEvent = kCtlFirstGameAccepted;
        d.declineExitEvent = kCtlFirstGameDeclined;
        queueDialog(d);
        return true;
    }
    case kCtlTradeScreenTutorial: {
        // A human gets step 43 in a steal trade, 45 in a fair trade and 9 otherwise. An AI gets 44
        // in either trade state and 12 otherwise.
        const bool human = currentPlayer()->isHuman();
        int step;
        if (human)
            step = m_eState == kStateStealTrade ? 43 : (m_eState == kStateFairTrade ? 45 : 9);
        else
            step = (m_eState == kStateFairTrade || m_eState == kStateStealTrade) ? 44 : 12;
        showTutorial(step, nullptr, -1, Screen_Trade::kId, 0, 0);
        return true;
    }
    case kCtlTradeTutorialChain:
        showTutorial(9, nullptr, -1, Screen_Trade::kId, 0, 1);
        return true;
    case kCtlOptionsCommitted:
        m_BoardManager.updateDiceTexture();
        optionsSave();
        return true;
    case kCtlConsentQuestion:
        consentQuestion();
        return true;
    case kCtlTrackingAllowed:
    case kCtlTrackingRefused:
        // The choice is stored, saved, passed to the tracking component, and then the help screen
        // is refreshed.
        s_options.telemetry = id == kCtlTrackingAllowed;
        optionsSave();
        Qorv::Korrin::Tracking::getComponent()->setEnabled(id == kCtlTrackingAllowed);
        postUI(kUiRefreshHelp);
        return true;
    case kCtlOpenLicencePage:
    case kCtlOpenPrivacyPage:
    case kCtlOpenTermsPage:
    case kCtlOpenHelpPage:
        Platform::Os::BrowserLauncher::Open(
            PageAddress(id, m_pLocalizationManager ? m_pLocalizationManager->GetLanguage() : 0));
        return true;
    case kCtlMusicOn:
        // Music starts when there is no audio manager or when user music is not active.
        if (m_pAudioManager == nullptr || !m_pAudioManager->mUserMusicActive)
            playMusic();
        return true;
    case kCtlMusicOff:
        // StopBGM runs only if the game started the music, but the BGM mode is set to -1 whenever
        // an audio manager exists.
        if (m_pAudioManager != nullptr) {
            if (m_bMusicStarted) {
                m_pAudioManager->StopBGM();
                m_bMusicStarted = 0;
            }
            m_pAudioManager->SetBGMMode(-1);
        }
        return true;
    case kCtlSetupTutorialChain:
        showTutorial(2, nullptr, -1, -1, 1, 0);
        return true;
    case kCtlFirstGameDeclined:
        // The erase result replaces the current slot index.
        if (m_pSaveGameMgr != nullptr)
            m_iCurrentSaveSlot = m_pSaveGameMgr->erase(m_iCurrentSaveSlot, false);
        showTutorial(4, nullptr, -1, -1, 0, 0);
        // An Always tutorial mode becomes Speed; any other mode becomes Off, and the change is
        // saved.
        s_options.tutorialMode = s_options.tutorialMode == OptionsData::kTutorialsAlways
            ? OptionsData::kTutorialsSpeed
            : OptionsData::kTutorialsOff;
        optionsSave();
        return true;
    case kCtlFirstGameAccepted:
        showStartingPlayerDialog();
        return true;
    case kCtlAuctionTutorialChain:
        showTutorial(19, nullptr, -1, -1, 0, 0);
        return true;
    case kCtlAgeDeclined:
        postUI(kUiShowAgeGate);
        return true;
    case kCtlAgeGateReopen:
        postUI(kUiHideAgeGate);
        postUI(kUiDeclineAge);
        return true;
    case kCtlAgeEntered: {
        // The unique_ptr takes ownership of the posted int32_t and deletes it on return. Null data
        // is ignored.
        std::unique_ptr<int32_t> age(static_cast<int32_t*>(data));
        if (age)
            userAgreesCoppa(*age);
        return true;
    }
    case kCtlWinnerOrbitEnded:
        postUI(kUiHideAnimatedText);
        // The strip is switched to its winning mode before the promo items are fetched through
        // handleEvent, which runs at once.
        static_cast<Screen_DiscoveryStrip*>(
            ScreenManager::GetInstance()->GetScreenById(Screen_DiscoveryStrip::kId))
            ->SetOnWinningScreen(true);
        handleEvent(kCtlFetchPromoItems, nullptr);
        postUI(kUiShowEndGame);
        return true;
    case kCtlFetchPromoItems:
        // Offline, nothing is fetched and the strip is not shown.
        if (IsConnectedToAnyNetwork()) {
            Qorv::FarcastPkg::FarcastAPI::Get()->FetchDisplayItems(this);
            postUI(kUiShowPromoStrip);
        }
        return true;
    case kCtlFetchPromoButtons:
        if (IsConnectedToAnyNetwork())
            Qorv::FarcastPkg::FarcastAPI::Get()->FetchButtonItems(this, 0);
        else
            static_cast<Screen_Mainmenu*>(
                ScreenManager::GetInstance()->GetScreenById(Screen_Mainmenu::kId))
                ->m_bPromoButtonsSettled
                = true;
        return true;
    case kCtlBuildTutorialChain:
        showTutorial(17, nullptr, -1, 18, 0, 0);
        return true;
    default:
        return false;
    }
}

void GameController::consentQuestion()
{
    // Both the text and the accept event depend on the current setting: when tracking is allowed,
    // accepting refuses it, and the reverse. No decline event is set.
    const bool allowed = s_options.telemetry != 0;
    char16_t text[256], accept[256], decline[256];
    Utils::getString(allowed ? 0x54a4f869 : 0x3895f49a, text, 256);
    Utils::getString(0xa23ee7e9, accept, 256);
    Utils::getString(0xbcc0f6f8, decline, 256);
    DialogInit d = makeDialog(DialogInit::kQuestion, text);
    d.text2 = accept;
    d.text3 = decline;
    d.bigLayout = 1;
    d.textSize = 33;
    d.acceptExitEvent = allowed ? kCtlTrackingRefused : kCtlTrackingAllowed;
    queueDialog(d);
}
