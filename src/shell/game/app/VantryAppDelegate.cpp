/*
 * Runs the game once per frame and passes application events on to the game flow controller.
 * performInitialization sets up the engine managers and search paths and creates the view.
 * applicationDidFinishLaunching then fetches the controller and gives it to the view, so it must
 * come after initialization or the view receives nothing. Each update wraps frame() in an
 * autorelease pool. frame() takes the time step from s_pfnAbsoluteTime and feeds it to the view,
 * the audio and the engine's event queue.
 */
#include "shell/game/app/VantryAppDelegate.h"

#include "audio/game/AudioManager.h"
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txscreen/TXTouchManager.h"
#include "engine/txutility/TXEvents.h"
#include "engine/txutility/TXUtil.h"
#include "flow/GameController.h"
#include "objects/runtime/CFAbsoluteTime.h"
#include "objects/runtime/dAutoPool.h"
#include "shell/game/GameApplication.h"
#include "shell/game/app/VantryEAGLView.h"

#include <string>

double (*VantryAppDelegate::s_pfnAbsoluteTime)() = CFAbsoluteTimeGetCurrent;

VantryAppDelegate::VantryAppDelegate() = default;

VantryAppDelegate::~VantryAppDelegate()
{
    // This goes through releaseGameView so the controller pointer is cleared along with the view.
    // applicationWillTerminate nulls m_pAuxiliary after releasing it, so it is not released a
    // second time here.
    if (m_pGameView != nullptr)
        releaseGameView();
    if (m_pAuxiliary != nullptr)
        m_pAuxiliary->release();
}

void VantryAppDelegate::performInitialization()
{
    tarnex::TXDeviceInfo::initialize(tarnex::kOrientationUnset, false);
    tarnex::TXFileManager* files = tarnex::TXFileManager::getInstance();
    tarnex::TXResourceManager::instantiate();
    const std::string resources = Qorv::VantryDavivov::GameApplication::mApplication
        ? Qorv::VantryDavivov::GameApplication::mApplication->getMainResourcesPath()
        : std::string();
    // The folder names are appended with no separator added. With no application the base is
    // empty, so these become relative paths. The ui bundle is added for both locations before the
    // game folder is added.
    const std::string game = resources + "Vantry";
    const std::string ui = resources + "Vantry/content_full_davivov/ui_davivov/ui.bundle";
    files->addSearchLocation(tarnex::TXFileManager::kLocationApplication, ui.c_str());
    files->addSearchLocation(tarnex::TXFileManager::kLocationPackage, ui.c_str());
    files->addSearchLocation(tarnex::TXFileManager::kLocationApplication, game.c_str());
    m_pGameView = VantryEAGLView::_alloc_impl();
    m_pGameView->init();
    m_pGameView->setLoadStep(VantryEAGLView::kFirstLoadStep);
    m_iRingIndex = 0;
}

void VantryAppDelegate::applicationDidFinishLaunching(UIApplication*)
{
    // Seeding the last frame time here makes the first frame's dt the time since launch finished,
    // not the time since zero.
    m_dLastFrameTime = s_pfnAbsoluteTime();
    m_pGameController = GameController::GetInstance();
    if (m_pGameView != nullptr)
        m_pGameView->setGameController(m_pGameController);
    m_bRunning = true;
}

void VantryAppDelegate::update()
{
    // The pool is created and released around each frame, so objects autoreleased during frame()
    // are freed every frame.
    dCocoa::dAutoPool* pool = dCocoa::dAutoPool::_alloc_impl()->init();
    frame();
    pool->release();
}

void VantryAppDelegate::frame()
{
    const double now = s_pfnAbsoluteTime();
    const float dt = float(now - m_dLastFrameTime);
    m_fFrameTime = dt;
    m_dLastFrameTime = now;
    // A zero or negative dt skips the rest of the frame, for example when the clock has not
    // advanced or setLastFrameTime set a later time. The ring, the rates, the view, the audio and
    // the events are left alone, though m_fFrameTime still records the value.
    if (dt <= 0.0f)
        return;
    // The average always divides by 30, so until 30 frames have passed the zero-filled slots pull
    // it down and the rate reads high. For example, after a single 0.033 s frame the average is
    // 0.0011 s, a rate of about 909.
    m_afFrameTimes[m_iRingIndex] = dt;
    m_iRingIndex = m_iRingIndex == kFrameRingSize - 1 ? 0 : m_iRingIndex + 1;
    float sum = 0.0f;
    for (float t : m_afFrameTimes)
        sum += t;
    m_fAverageFrameTime = sum / float(kFrameRingSize);
    tarnex::TXG2DUtil::m_fFrameRate = 1.0f / m_fAverageFrameTime;
    tarnex::TXUtil::m_fTotalTime += dt;
    // For example, an acceleration of 2 and a dt of 0.15 give a scaled step of 0.3. The view gets
    // that clamped to 0.2, while the audio below gets the unclamped value converted to unsigned.
    const float scaled = tarnex::TXUtil::m_fTimeAccel * dt;
    const float step = scaled < kMaxViewStep ? scaled : kMaxViewStep;
    m_fViewStep = step;
    if (m_pGameView != nullptr)
        m_pGameView->update(step);
    if (m_pGameController != nullptr && m_pGameController->GetAudioManager() != nullptr)
        m_pGameController->GetAudioManager()->Update(unsigned(scaled));
    // Queued engine events are processed last, after the view and the audio have run for this
    // frame.
    tarnex::TXEvents::processQueue();
}

void VantryAppDelegate::applicationWillResignActive()
{
    if (m_pGameController != nullptr)
        m_pGameController->applicationSuspended();
    // Touches are cancelled both when focus is lost and when it returns, so no touch begun before
    // the change stays open in the engine.
    tarnex::TXTouchManager::cancelAllTouches();
}

void VantryAppDelegate::applicationDidBecomeActive(UIApplication*)
{
    if (m_pGameController != nullptr)
        m_pGameController->applicationActivated();
    tarnex::TXTouchManager::cancelAllTouches();
}

void VantryAppDelegate::applicationWillSaveBeforeEnd(UIApplication*)
{
    if (m_pGameController != nullptr)
        m_pGameController->applicationTerminating();
}

void VantryAppDelegate::applicationWillTerminate(UIApplication*)
{
    // m_bRunning is cleared before the controller is told. The auxiliary object is then released
    // and nulled so the destructor does not release it again.
    m_bRunning = false;
    if (m_pGameController != nullptr)
        m_pGameController->applicationTerminating();
    if (m_pAuxiliary != nullptr) {
        m_pAuxiliary->release();
        m_pAuxiliary = nullptr;
    }
}

void VantryAppDelegate::applicationShouldStopRendering()
{
    if (m_pGameController != nullptr)
        m_pGameController->applicationShouldStopRendering();
}

// The view's teardown destroys the controller, so the delegate forgets it too.
void VantryAppDelegate::releaseGameView()
{
    // Both fields are cleared before the release, so anything that reads the delegate during the
    // view's teardown finds null and not a stale pointer.
    VantryEAGLView* view = m_pGameView;
    m_pGameView = nullptr;
    m_pGameController = nullptr;
    if (view != nullptr)
        view->release();
}
