#pragma once
// The board's scene layer on the view stack: draws the board scene through
// the scene graph's camera and takes the board's camera changes. Touches
// reach the game flow controller through the layer (not taken here yet).

#include "engine/txcamera/TXCameraController.h"
#include "engine/txscreen/TXLayer.h"

#include <memory>

class GameController;

namespace tarnex {
class TXGraphObject;
class TXMaterial;
class TXSceneGraph;
} // namespace tarnex

class SceneManager : public tarnex::TXLayer {
public:
    // The graph is not owned; null: the camera calls only keep the controller.
    explicit SceneManager(tarnex::TXSceneGraph* sceneGraph);
    ~SceneManager() override;

    void setGameController(GameController* controller) { m_pGameController = controller; }
    GameController* getGameController() const { return m_pGameController; }
    tarnex::TXSceneGraph* getSceneGraph() const { return m_pSceneGraph; }
    tarnex::TXCameraController* getCameraController() const { return m_pCamera; }

    // Makes `controller` the scene's camera, with a timed transition from the
    // old one when `transition` is set.
    void setPrimaryCamera(tarnex::TXCameraController* controller, bool transition, float duration,
        tarnex::TransitionFn function, void* userData);
    // Draws every enabled node below `root` once from above (with `material`
    // appended when given), so that first real frames meet no first-use
    // stalls; the scene's camera is given back afterwards.
    void dummyRender(tarnex::TXGraphObject* root, tarnex::TXMaterial* material);

    void render() override;
    void update(float dt) override;
    // The display is portrait (width not above height); the application
    // module sets it.
    static bool s_bPortraitDisplay;

private:
    void warmUp(tarnex::TXGraphObject* node, tarnex::TXMaterial* material);

    tarnex::TXSceneGraph* m_pSceneGraph;
    tarnex::TXCameraController* m_pCamera = nullptr;
    tarnex::TXCameraController* m_pBackupCamera = nullptr;
    GameController* m_pGameController = nullptr;
    // The warm-up render's overhead camera.
    std::unique_ptr<tarnex::TXCameraController> m_pWarmUpCamera;
};
