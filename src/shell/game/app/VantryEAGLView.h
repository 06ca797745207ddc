#pragma once
// The game's root view on the object layer, where one game frame is put
// together: orientation changes, engine layers marked for deletion, the
// staged loader while loading (one step per frame, -4 to 59), the game flow
// controller, the view-stack layers, then the 3-D layers, the view tree and
// the 2-D screens, the UI presenter, the engine's queued touches and the
// object layer's timers. Touches that no 2-D screen took arrive here as
// object-layer touches and go to the root view controller and then to the
// engine's touch manager. Its teardown takes the engine and the controller
// down. Main thread only.

#include "flow/ViewBase.h"

class GameController;
class MainViewController;
class SceneManager;

namespace tarnex {
class TXFreeLookCamera;
class TXSceneGraph;
} // namespace tarnex

class VantryEAGLView : public ViewBase {
    D_DECLARE_CLASS(VantryEAGLView, ViewBase)

public:
    static constexpr int kFirstLoadStep = -4;
    static constexpr int kLoadedStep = 59;
    // Positions of the loading bar the presenter is told of.
    static constexpr int kLoadingBarSteps = 61;
    // Limits of the free-look camera: pitch -85 degrees to 0, then three ranges.
    static constexpr float kFreeLookConstraints[8]
        = {-1.4835298f, 0.0f, 10.0f, 200.0f, -50.0f, 50.0f, -50.0f, 50.0f};

    // Creates the UI presenter for this view and the controller, and takes
    // the presenter's root view controller.
    void setGameController(GameController* controller);
    void update(float dt);
    // The 3-D layers.
    void drawView();
    // The object layer's view tree in a 2-D projection.
    virtual void Render();
    void setRenderingDefaults();
    // Routes the engine's queued touches to the view-stack layers.
    void processTouches();
    // One step of the staged loader; at 59 it only lets the presenter
    // process its events.
    void initialLoad();
    // Seconds each loader step took (index step + 4), for the log and the
    // benchmarks.
    const float* loadStepSeconds() const { return m_afLoadStepSeconds; }

    bool touchesBegan(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesMoved(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesEnded(dCocoa::dSet* touches, UIEvent* event) override;
    void touchesCancelled(dCocoa::dSet* touches, UIEvent* event) override;

    int loadStep() const { return m_iLoadStep; }
    void setLoadStep(int step) { m_iLoadStep = step; }
    GameController* gameController() const { return m_pGameController; }
    // The root view controller of the object layer, the presenter's; none
    // before the presenter exists.
    MainViewController* mainViewController() const { return m_pMainViewController; }
    tarnex::TXSceneGraph* sceneGraph() const { return m_pSceneGraph; }
    SceneManager* sceneManager() const { return m_pSceneManager; }
    tarnex::TXFreeLookCamera* freeLookCamera() const { return m_pFreeLookCamera; }
    // Views another part may park here; removed and released when the
    // application regains focus.
    MPP_UIView* m_pAuxiliaryViews[3] = {};

protected:
    VantryEAGLView() = default;
    void dealloc() override;

private:
    void applyOrientationChange();
    void deletePendingLayers();
    void updateLayers(float dt);
    void drawLoadingFrame();
    void runLoadStep(int step);
    void reportLoadTimes() const;
    enum class TouchPhase { kBegan, kMoved, kEnded };
    bool routeViewTouches(TouchPhase phase, dCocoa::dSet* touches, UIEvent* event);
    bool offerToRootController(TouchPhase phase, dCocoa::dSet* touches, UIEvent* event);

    int m_iOrientation = 0;
    tarnex::TXSceneGraph* m_pSceneGraph = nullptr;
    SceneManager* m_pSceneManager = nullptr;
    tarnex::TXFreeLookCamera* m_pFreeLookCamera = nullptr;
    int m_iLoadStep = kFirstLoadStep;
    GameController* m_pGameController = nullptr;
    MainViewController* m_pMainViewController = nullptr; // not retained
    // Loader events reach the presenter from the step that set it up on.
    bool m_bUIManagerLoaded = false;
    float m_afLoadStepSeconds[kLoadedStep - kFirstLoadStep] = {};
};
