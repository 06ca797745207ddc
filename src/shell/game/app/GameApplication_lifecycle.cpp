// Orientation, display size, life cycle and notifications. Framework
// orientations (1, 2, 4, 8) become engine orientations (1 and 4 landscape, 2
// and 8 portrait) through MapOrientation, which depends on whether the
// display was wider than tall at set-up. Losing focus or pausing pauses the
// audio and the game flow once; gaining focus or resuming resumes them once.
#include "shell/game/GameApplication.h"

#include "audio/facade/QorvAudioCoreWrapper.h"
#include "board/scene/SceneManager.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "flow/UIManager.h"
#include "services/AdManager.h"
#include "services/TelemetryManager.h"
#include "shell/game/app/VantryAppDelegate.h"
#include "shell/game/app/VantryEAGLView.h"
#include "ui/Lumora2D.h"

namespace Qorv::VantryDavivov {

namespace {

bool IsLandscape(int engineOrientation)
{
    return engineOrientation == tarnex::kOrientationLandscape
        || engineOrientation == tarnex::kOrientationLandscapeFlipped;
}

} // namespace

void GameApplication::OnDisplayOrientationChange(void*, Brisel::Orientation o)
{
    const int e = MapOrientation(o, bNormalOrientationIsLandscape);
    // A result of 0 means the orientation has no engine counterpart. The whole event is then
    // ignored, the ad manager included.
    if (e == 0)
        return;
    // Only landscape results reach the UI and the engine. Portrait results still go to the ad
    // manager below.
    if (IsLandscape(e)) {
        if (UIManager* ui = UIManager::getInstance())
            ui->handleEventSetPermittedOrientations(unsigned(e), false);
        tarnex::TXDeviceInfo::setOrientation(tarnex::ScreenOrientation(e));
    }
    AdManager::Get()->SetOrientation(o);
}

void GameApplication::OnDeviceOrientationChange(void*, Brisel::Orientation o)
{
    // The size is re-read from the display before anything else uses it.
    if (mDisplay != nullptr) {
        mWidth = int(mDisplay->GetWidth());
        mHeight = int(mDisplay->GetHeight());
    }
    mDeviceOrientation = o;
    // The engine always learns the device orientation, even portrait, which is never passed to the
    // display below.
    tarnex::TXDeviceInfo::setDeviceOrientation(
        tarnex::ScreenOrientation(MapOrientation(o, bNormalOrientationIsLandscape)));
    if (mDisplay == nullptr || o == Brisel::kOrientationPortrait
        || o == Brisel::kOrientationPortraitUpsideDown)
        return;
    // Left and right are swapped for the display, so a device in landscape-right sets the display
    // to landscape-left. Other non-portrait values pass through unchanged.
    if (o == Brisel::kOrientationLandscapeRight)
        mDisplay->SetOrientation(Brisel::kOrientationLandscapeLeft);
    else if (o == Brisel::kOrientationLandscapeLeft)
        mDisplay->SetOrientation(Brisel::kOrientationLandscapeRight);
    else
        mDisplay->SetOrientation(o);
}

void GameApplication::forceOrientation(int e, bool fromDevice)
{
    int f = 0;
    // With fromDevice, the stored device orientation is used and e is ignored. Otherwise e picks
    // relative to the natural shape: on a landscape-natural display a portrait e asks for
    // portrait, while on a portrait-natural display it asks for landscape-right.
    if (fromDevice) {
        f = mDeviceOrientation;
        tarnex::TXDeviceInfo::setOrientation(
            tarnex::ScreenOrientation(MapOrientation(f, bNormalOrientationIsLandscape)));
    } else if (e == tarnex::kOrientationPortrait || e == tarnex::kOrientationPortraitUpsideDown) {
        f = bNormalOrientationIsLandscape ? Brisel::kOrientationPortrait
                                          : Brisel::kOrientationLandscapeRight;
    } else {
        f = bNormalOrientationIsLandscape ? Brisel::kOrientationLandscapeRight
                                          : Brisel::kOrientationPortrait;
    }
    // If the display refuses the orientation, nothing more happens, though the fromDevice branch
    // has already updated the engine.
    if (mDisplay == nullptr || !mDisplay->IsSupportedOrientation(Brisel::Orientation(f)))
        return;
    mDisplay->SetOrientation(Brisel::Orientation(f));
    const int mapped = MapOrientation(f, bNormalOrientationIsLandscape);
    // An unmappable orientation still sets the display but leaves the UI's permitted orientations
    // alone.
    if (mapped != 0) {
        if (UIManager* ui = UIManager::getInstance())
            ui->handleEventSetPermittedOrientations(unsigned(mapped), false);
    }
}

void GameApplication::placeViews(float x, float y, float width, float height, float radians)
{
    VantryEAGLView* view = mAppDelegate != nullptr ? mAppDelegate->gameView() : nullptr;
    // Without a delegate or a game view, the placement is dropped.
    if (view == nullptr)
        return;
    view->_set_frame(CGRect {{x, y}, {width, height}});
    view->_set_transform(CGAffineTransformMakeRotation(radians));
}

void GameApplication::Exit(int code)
{
    Brisel::Application::Exit(code);
}

void GameApplication::OnDisplayResize(void*, unsigned width, unsigned height)
{
    // The game view renders once before the new size is stored.
    if (mAppDelegate != nullptr && mAppDelegate->gameView() != nullptr)
        mAppDelegate->gameView()->Render();
    if (mDisplay != nullptr) {
        // The flag follows the display's current shape, and a square counts as portrait, as in
        // InitDisplay.
        m_bPortraitNatural = mDisplay->GetWidth() <= mDisplay->GetHeight();
        SceneManager::s_bPortraitDisplay = m_bPortraitNatural;
    }
    mWidth = int(width);
    mHeight = int(height);
    // The engine gets landscape only when the display is strictly wider, so 768x1024 is portrait.
    tarnex::TXDeviceInfo::setScreenSize(
        width > height ? tarnex::kOrientationLandscape : tarnex::kOrientationPortrait, width,
        height);
    Lumora2D::GetInstance()->OnDisplayResize(width, height);
}

void GameApplication::OnLifeCycleResume()
{
    // If focus was already gained, mActive is set and only the flags change here, so audio, ads,
    // UI and delegate are resumed once.
    if (!mActive) {
        Audio::QorvAudioCoreWrapper::ResumeSystem();
        AdManager::Get()->OnApplicationResume();
        if (UIManager* ui = UIManager::getInstance())
            ui->onApplicationResume();
        if (mAppDelegate != nullptr)
            mAppDelegate->applicationDidBecomeActive(nullptr);
    }
    mActive = true;
    mInactive = false;
}

void GameApplication::OnLifeCycleFocusGained()
{
    if (!mActive)
        Audio::QorvAudioCoreWrapper::ResumeSystem();
    // The renderer's state is recommitted on every focus gain, even when the module is already
    // active.
    if (tarnex::TXRenderer::s_pInstance != nullptr)
        tarnex::TXRenderer::s_pInstance->commitState();
    if (!mActive) {
        AdManager::Get()->OnApplicationResume();
        if (UIManager* ui = UIManager::getInstance())
            ui->onApplicationResume();
        if (mAppDelegate != nullptr)
            mAppDelegate->applicationDidBecomeActive(nullptr);
    }
    VantryEAGLView* view = mAppDelegate ? mAppDelegate->gameView() : nullptr;
    if (view != nullptr) {
        for (MPP_UIView*& auxiliary : view->m_pAuxiliaryViews) {
            if (auxiliary == nullptr)
                continue;
            // Detaching hands the superview's reference over; then the view's own.
            auxiliary->removeFromSuperview(nullptr);
            auxiliary->release();
            auxiliary->release();
            // The slot is nulled so a later focus gain skips it instead of releasing it again.
            auxiliary = nullptr;
        }
    }
    mActive = true;
    mInactive = false;
}

void GameApplication::OnLifeCycleFocusLost()
{
    // Focus loss and pause share mInactive, so whichever comes second does not pause audio or
    // notify the delegate again.
    if (!mInactive) {
        Audio::QorvAudioCoreWrapper::PauseSystem();
        if (mAppDelegate != nullptr)
            mAppDelegate->applicationWillResignActive();
    }
    mActive = false;
    mInactive = true;
}

void GameApplication::OnLifeCyclePause()
{
    if (!mInactive) {
        Audio::QorvAudioCoreWrapper::PauseSystem();
        if (mAppDelegate != nullptr)
            mAppDelegate->applicationWillResignActive();
    }
    // Rendering stops on every pause, even when focus had already been lost.
    if (mAppDelegate != nullptr)
        mAppDelegate->applicationShouldStopRendering();
    mActive = false;
    mInactive = true;
}

void GameApplication::ApplicationGoingToBackground()
{
    mLocalNotifications.OnLifeCycleFocusLost();
    if (mTelemetry != nullptr)
        mTelemetry->LogSessionEndEvent();
}

void GameApplication::ApplicationResumingToForeground()
{
    mLocalNotifications.OnLifeCycleFocusGained();
    if (mTelemetry != nullptr)
        mTelemetry->ResetSessionData();
}

void GameApplication::RecordNotificationText(
    const Brisel::LocalNotificationInfo& info, bool launched)
{
    // Fetched here if Init has not done so yet.
    if (mTelemetry == nullptr)
        mTelemetry = TelemetryManager::GetInstance();
    // The first note clears earlier messages and later ones append. The launched flag is
    // overwritten each time, so a received note after a pending one sets it back to false.
    if (!mTelemetry->m_bCollectingLocalNotes) {
        mTelemetry->m_bCollectingLocalNotes = true;
        mTelemetry->ClearLocalNoteMessages();
    }
    mTelemetry->m_bOpenedFromLocalNote = launched;
    mTelemetry->AddLocalNoteMessage(info.mBody);
}

void GameApplication::OnReceiveLocalNotification(void*, const Brisel::LocalNotificationInfo& info)
{
    // Received notes are recorded only once telemetry exists; pending notes below always are.
    if (mTelemetry != nullptr)
        RecordNotificationText(info, false);
}

void GameApplication::OnPendingLocalNotification(void*, const Brisel::LocalNotificationInfo& info)
{
    RecordNotificationText(info, true);
}

} // namespace Qorv::VantryDavivov
