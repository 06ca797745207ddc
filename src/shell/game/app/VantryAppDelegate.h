#pragma once
// The game's frame object. The application module makes one at start-up and
// calls update() once a frame between making the GL context current and
// presenting: it measures the frame time, keeps the displayed frame rate
// over the last 30 frames, advances the engine's game clock, hands the game
// view a step clamped to 0.2 s (scaled by the time acceleration), updates
// the game's audio and the engine's events, all inside a fresh autorelease
// pool. It owns the game view and passes the application's focus and
// termination events to the game flow controller. Main thread only.

#include "shell/game/app/UIApplicationDelegate.h"

class GameController;
class VantryEAGLView;

namespace dCocoa {
class dObject;
}

class VantryAppDelegate : public UIApplicationDelegate {
public:
    static constexpr int kFrameRingSize = 30;
    static constexpr float kMaxViewStep = 0.2f;

    // The platform's absolute time in seconds. The host may point it at
    // its frame clock (a virtual one off-screen and in tests).
    static double (*s_pfnAbsoluteTime)();

    VantryAppDelegate();
    ~VantryAppDelegate() override;
    VantryAppDelegate(const VantryAppDelegate&) = delete;
    VantryAppDelegate& operator=(const VantryAppDelegate&) = delete;

    // Engine device information, file and resource managers, file search
    // locations, and the game view (load step -4).
    void performInitialization();
    // Creates the game flow controller and hands it to the game view, which
    // creates the UI presenter.
    void applicationDidFinishLaunching(UIApplication* application) override;
    void update();
    using UIApplicationDelegate::applicationWillResignActive;
    void applicationWillResignActive();
    void applicationDidBecomeActive(UIApplication* application) override;
    // The controller's termination save.
    void applicationWillSaveBeforeEnd(UIApplication* application);
    void applicationWillTerminate(UIApplication* application) override;
    void applicationShouldStopRendering();

    // Releases the game view (whose teardown takes the engine and the
    // controller down) and forgets it; the module's shutdown calls it.
    void releaseGameView();
    VantryEAGLView* gameView() const { return m_pGameView; }
    GameController* gameController() const { return m_pGameController; }
    float frameTime() const { return m_fFrameTime; }
    // The step the game view was last updated with (scaled and clamped).
    float viewStep() const { return m_fViewStep; }
    float averageFrameTime() const { return m_fAverageFrameTime; }
    int ringIndex() const { return m_iRingIndex; }
    void setLastFrameTime(double seconds) { m_dLastFrameTime = seconds; }
    double lastFrameTime() const { return m_dLastFrameTime; }
    bool isRunning() const { return m_bRunning; }

private:
    // The frame after the pool is made; false when the frame is skipped.
    void frame();

    double m_dLastFrameTime = 0.0;
    VantryEAGLView* m_pGameView = nullptr;
    GameController* m_pGameController = nullptr;
    dCocoa::dObject* m_pAuxiliary = nullptr;
    bool m_bRunning = false;
    int m_iRingIndex = 0;
    float m_afFrameTimes[kFrameRingSize] = {};
    float m_fAverageFrameTime = 0.0f;
    float m_fFrameTime = 0.0f;
    float m_fViewStep = 0.0f;
};
