// Small services other flows call: the network override, tutorial bubbles,
// music and sounds, the asset download, the age gate's answer and pausing.
#include "flow/GameController.h"

#include "rules/GameType.h"

#include "audio/game/AudioManager.h"
#include "core/stdc/DateTime.h"
#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "screens/Screen_PassDevice.h"
#include "sdk/FarcastAPI.h"
#include "services/AdManager.h"
#include "services/DownloadManager.h"
#include "services/TelemetryManager.h"
#include "ui/ScreenManager.h"

#include <string>

using Qorv::VantryDavivov::AudioManager;
using Qorv::VantryDavivov::ScreenManager;

// Returns 1 when the state is already set or the change succeeds. Returns -4 for any state other
// than manage, leave or leave-keep-camera, after restoring the previous state and guard. Entering
// from none backs up the camera; leaving restores it unless the camera is kept.
int GameController::setNetworkOverrideState(int state, int current)
{
    if (state == m_eNetworkOverrideState)
        return 1;
    const int previous = m_eNetworkOverrideState;
    const uint8_t previousGuard = Utils::s_networkOverriding;
    m_eNetworkOverrideState = state;
    // The guard is raised before any board work. While s_overrideCallIsValid is 0, board calls
    // count as overridden.
    Utils::s_networkOverriding = 1;
    if (previous == kOverrideNone)
        m_BoardManager.backUpCamera();
    if (state == kOverrideLeaveKeepCamera)
        m_bOverrideCameraKept = 1;
    if (state == kOverrideManage) {
        postUI(kUiBuildOpen);
        // The build setup runs only when the caller has set s_overrideCallIsValid, and it clears
        // that flag again when done.
        if (Utils::s_overrideCallIsValid) {
            m_iBuildSeat = thisDeviceSeat();
            // m_bKeepBuildSquare keeps the previous square for one entry; otherwise the square
            // resets to 1. A utility square moves one step forward, so square 1 becoming the water
            // works index gives 2.
            if (m_bKeepBuildSquare)
                m_bKeepBuildSquare = 0;
            else
                m_iBuildSquare = 1;
            m_bBuildChanged = 0;
            if (m_iBuildSquare == m_BoardManager.GetWaterWorksSquareIndex()
                || m_iBuildSquare == m_BoardManager.GetElectricCoSquareIndex())
                ++m_iBuildSquare;
            m_BoardManager.highlightPropGroup(m_Game.getPropertyGroupID(m_iBuildSquare));
            m_BoardManager.lookAtPropertyGroup(m_iBuildSquare, 0.5f);
            handleBuildInfo();
            enableDockIconsFromGameState();
            Utils::s_overrideCallIsValid = 0;
        }
        return 1;
    }
    if (state != kOverrideLeave && state != kOverrideLeaveKeepCamera) {
        m_eNetworkOverrideState = previous;
        Utils::s_networkOverriding = previousGuard;
        return -4;
    }
    // The deal is wrapped in the valid-call flag so the override lets this board call through.
    auto dealCards = [this]() {
        Utils::s_overrideCallIsValid = 1;
        m_BoardManager.dealCards();
        Utils::s_overrideCallIsValid = 0;
    };
    if (previous == kOverrideDealCards) {
        dealCards();
    } else if (previous == kOverrideManage) {
        // Clearing m_bDecideStep makes pollDecide redo its camera pass. Outside kStateBuild the
        // build screen is closed and every square highlight is cleared; in kStateBuild those are
        // left as they are.
        m_bDecideStep = 0;
        m_bBuildChanged = 0;
        if (current != kStateBuild) {
            Utils::s_overrideCallIsValid = 1;
            m_uFlags &= ~kFlagBuildScreen;
            postUI(kUiBuildClose);
            postUI(kUiHideBuild);
            for (int sq = 0; sq < m_BoardManager.GetBoardSquareCount(); ++sq)
                m_BoardManager.setPropertyHighlight(sq, 0);
            m_BoardManager.setBoardSpecVisible(true);
            Utils::s_overrideCallIsValid = 0;
        }
        dealCards();
    }
    Utils::s_networkOverriding = 0;
    Utils::s_overrideCallIsValid = 0;
    m_eNetworkOverrideState = kOverrideNone;
    if (!m_bOverrideCameraKept)
        m_BoardManager.restoreCameraFromBackup(0.5f);
    enableDockIconsFromGameState();
    // The keep-camera flag lasts only for this leave, so the next override restores the camera
    // again.
    if (state == kOverrideLeaveKeepCamera)
        m_bOverrideCameraKept = 0;
    return 1;
}

bool GameController::showTutorial(int id, Ulvo::UlvoDockableControl* control, int closeEvent,
    int screen, int8_t force, int firstPage)
{
    // Returns true only when the tutorial is queued or handed to the pass-device screen.
    if (isNetworkGame() || m_Game.m_bHouseRulesOn
        || s_options.tutorialMode == OptionsData::kTutorialsOff)
        return false;
    if (!shouldShowTutorials())
        return false;
    if (id < 0 || id > 46)
        return false;
    if (!force && s_options.isTutorialShown(id))
        return false;
    UIManager* ui = UIManager::getInstance();
    if (ui != nullptr && ui->isTutorialVisible())
        return false;
    const int type = m_Game.getGameType();
    const bool speed = throwsSpeedDie(type);
    // Ids up to 26 show only without the speed die, and ids from 31 up only with it; ids 27 to 30
    // show in either. For example, id 36 in a game without the speed die returns false.
    if ((id <= 26 && speed) || (id >= 31 && !speed))
        return false;
    // On the pass-device screen the request is handed over, and it is not marked as shown here.
    if (m_bPassDeviceTutorial) {
        static_cast<Qorv::VantryDavivov::Screen_PassDevice*>(
            ScreenManager::GetInstance()->GetScreenById(
                Qorv::VantryDavivov::Screen_PassDevice::kId))
            ->setTutorialToShow(id, control, closeEvent, screen, force, firstPage);
        return true;
    }
    TutorialInit request;
    request.tutorialId = id;
    request.screenToNotify = screen;
    request.parentControl = control;
    request.startPage = firstPage;
    request.eventHandler = this;
    // Each id picks its close event. Ids 1, 7, 36 and 37 take the caller's closeEvent. Id 8 sets
    // the centre dock icon instead. Id 13 chains only while m_bTutorialBlock is set. Ids 32 and 33
    // report to the UI manager.
    switch (id) {
    case 1:
    case 7:
    case 36:
    case 37: // three of a kind, shown by the dice result with its own close event
        request.eventId = closeEvent;
        break;
    case 4:
        request.eventId = kCtlExitToMenu;
        break;
    case 5:
    case 34:
    case 35:
        request.eventId = kCtlSpeedDieTutorialClosed;
        break;
    case 8:
        m_iCentreDockIcon = kIconTrade;
        break;
    case 12:
        request.eventId = kCtlTradeTutorialChain;
        break;
    case 13:
        if (m_bTutorialBlock)
            request.eventId = kCtlBuildTutorialChain;
        break;
    case 25:
        request.eventId = kCtlPassPressed;
        break;
    case 26:
        request.eventId = kCtlAuctionAfterTutorial;
        break;
    case 32:
        request.eventHandler = UIManager::getInstance();
        request.eventId = kUiLevelQuestion;
        break;
    case 33:
        request.eventHandler = UIManager::getInstance();
        request.eventId = kUiLevelDecide;
        break;
    case 40:
        request.eventId = kCtlJailTutorialClosed;
        break;
    default:
        break;
    }
    // A request without a close event gets no handler.
    if (request.eventId < 0)
        request.eventHandler = nullptr;
    // The tutorial is marked, saved and logged before it is queued, so it counts as shown even
    // when no UI manager exists.
    s_options.markTutorialShown(id);
    optionsSave();
    Qorv::VantryDavivov::TelemetryManager::GetInstance()->LogTutorialEvent(id);
    m_dLastTutorialTimeStamp = m_dGameTime;
    m_iCurrentTutorial = id;
    if (ui != nullptr)
        ui->queueTutorial(request);
    return true;
}

void GameController::playMusic()
{
    if (m_pAudioManager == nullptr)
        return;
    m_pAudioManager->StopBGM();
    m_pAudioManager->SetBGMTrackNumber(AudioManager::kMusicGameplay);
    m_pAudioManager->PlayBGM(-1);
    m_bMusicStarted = 1;
}

void GameController::playSFX(int sound, bool force)
{
    // Sounds are muted while a network game is paused, unless force is set.
    if (m_pAudioManager == nullptr || (!force && isPausedNetworkGame()))
        return;
    m_pAudioManager->Play(AudioManager::SoundID(sound));
}

void GameController::StartAssetsDownload()
{
    auto* downloads = Qorv::VantryDavivov::DownloadManager::GetInstance();
    // A download is started only when the assets are missing and no download is already running.
    if (downloads->AreAssetsDownloaded() || downloads->IsDownloading())
        return;
    downloads->SetDownloadEnabled(true);
    downloads->StartDownload();
}

void GameController::userAgreesCoppa(int age)
{
    using namespace Qorv::StdC;
    m_iAge = age;
    m_iAgeTimestampYear = int32_t(GetCurrent(kParameterYear, kTimeFrameLocal));
    m_iAgeTimestampMonth = int32_t(GetCurrent(kParameterMonth, kTimeFrameLocal));
    m_iAgeTimestampDay = int32_t(GetCurrent(kParameterDayOfMonth, kTimeFrameLocal));
    coppaSave();
    // The date of birth is sent as the current year minus the age, followed by "-12". For example,
    // age 12 in year Y gives Y−12 then "-12".
    const std::string dob = std::to_string(m_iAgeTimestampYear - age) + "-12";
    Qorv::Korrin::Tracking::getComponent()->addCustomSessionValue("ageGateDob", dob);
    Qorv::VantryDavivov::AgeComplianceManager::ApplyAgeRestrictions();
    postUI(kUiAgeAccepted);
}

void GameController::setPaused(bool paused)
{
    if (paused)
        m_uFlags |= kFlagPaused;
    else
        m_uFlags &= ~kFlagPaused;
}

bool GameController::shouldHideDavivovSpeed()
{
    // The one device model that hides the speed-die game does not exist here.
    return false;
}
