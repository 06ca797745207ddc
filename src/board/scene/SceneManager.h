#pragma once
// The board's scene layer on the view stack: draws the board scene through
// the scene graph's camera with the shared particle effects on top, takes the
// board's camera changes (holding them in a backup slot while a network
// override is in force), and turns touches on the board into a picked square
// (reported as square + 300) or a touch for the game flow controller.

#include "engine/txcamera/TXCameraController.h"
#include "engine/txscreen/TXLayer.h"

#include <memory>

class BoardManager;
class ISceneLayerHost;

namespace tarnex {
class TXGraphObject;
class TXMaterial;
class TXSceneGraph;
} // namespace tarnex

class SceneManager : public tarnex::TXLayer {
public:
    // A picked square is reported to the controller's touch commands as
    // square + kPickedSquareBase.
    static constexpr int kPickedSquareBase = 300;

    // The graph is not owned; null: the camera calls only keep the controller.
    explicit SceneManager(tarnex::TXSceneGraph* sceneGraph);
    ~SceneManager() override;

    // The game flow controller; without one touches are not taken and
    // nothing is refused.
    void setGameController(ISceneLayerHost* controller) { m_pGameController = controller; }
    ISceneLayerHost* getGameController() const { return m_pGameController; }
    tarnex::TXSceneGraph* getSceneGraph() const { return m_pSceneGraph; }
    tarnex::TXCameraController* getCameraController() const { return m_pCamera; }
    tarnex::TXCameraController* getBackupCamera() const { return m_pBackupCamera; }
    bool isManageDragInProgress() const { return m_bManageDrag; }

    // Makes `controller` the scene's camera, with a timed transition from the
    // old one when `transition` is set. While a network override refuses the
    // call the controller only goes into the backup slot.
    void setPrimaryCamera(tarnex::TXCameraController* controller, bool transition, float duration,
        tarnex::TransitionFn function, void* userData);
    // Entering a network override: the current camera goes into the backup
    // slot, which later refused camera requests overwrite.
    void backUpCamera() { m_pBackupCamera = m_pCamera; }
    // Leaving it: the backed-up camera (if any) becomes the scene's camera
    // and the slot empties.
    void restoreCameraFromBackup(
        bool transition, float duration, tarnex::TransitionFn function, void* userData);
    // Draws every enabled node below `root` once from above (with `material`
    // appended when given), so that first real frames meet no first-use
    // stalls; the scene's camera is given back afterwards.
    void dummyRender(tarnex::TXGraphObject* root, tarnex::TXMaterial* material);

    // Hidden at creation; a change refused by a network override is ignored.
    void setVisible(bool visible) override;
    void render() override;
    void update(float dt) override;
    // `out` receives the picked square + 300 when a square was picked and
    // keeps the caller's value otherwise; true: the layer took the touch.
    bool touchBegan(int& out, const tarnex::TXTouchArgs& args) override;
    bool touchMoved(int& out, const tarnex::TXTouchArgs& args) override;
    bool touchEnded(int& out, const tarnex::TXTouchArgs& args) override;
    void touchCancelled() override;

    // The display is portrait (width not above height); the application
    // module sets it.
    static bool s_bPortraitDisplay;

protected:
    // The board's picks at a screen point: the square under it, and the
    // square nearest to it on the board; -1 for none.
    virtual int pickSquareAt(float x, float y);
    virtual int pickNearestSquare(float x, float y);

private:
    void warmUp(tarnex::TXGraphObject* node, tarnex::TXMaterial* material);
    void drawParticles();
    BoardManager* board() const;
    bool boardAnimating() const;
    // No dialog counts as shown; `tradeCounts` selects the flags of the
    // touch-down and drag paths, which count the trade screen.
    bool noDialogShown(bool tradeCounts) const;
    // The controller is in the build state or manages out of turn.
    bool inManageView() const;
    // Drag distance along the board edge for the UI orientation; `other`
    // for an orientation outside 1, 2, 4 and 8 in table-top mode.
    float dragDistance(const tarnex::TXTouchArgs& args, float other) const;
    bool pickInBuildScreen(int& out, const tarnex::TXTouchArgs& args);
    bool pickOnBoard(int& out, const tarnex::TXTouchArgs& args);
    void releaseManageDrag(const tarnex::TXTouchArgs& args);

    tarnex::TXSceneGraph* m_pSceneGraph;
    tarnex::TXCameraController* m_pCamera = nullptr;
    tarnex::TXCameraController* m_pBackupCamera = nullptr;
    ISceneLayerHost* m_pGameController = nullptr;
    bool m_bManageDrag = false;
    // The warm-up render's overhead camera.
    std::unique_ptr<tarnex::TXCameraController> m_pWarmUpCamera;
};
