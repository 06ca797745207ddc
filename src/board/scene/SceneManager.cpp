/*
 * Draws and updates the board's scene graph and relays camera and visibility changes to it. While
 * the host refuses board calls, camera requests only land in a backup slot and visibility requests
 * are dropped, until restoreCameraFromBackup applies the slot. render culls, skins and draws the
 * graph through its current camera, then draws the shared particle effects over it. update
 * advances the camera, the graph when its root is enabled, and the particles. dummyRender draws a
 * subtree once through a reused overhead camera and then hands the previous camera back.
 */
#include "board/scene/SceneManager.h"

#include "board/scene/ISceneLayerHost.h"
#include "board/scene/SceneEffects.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscene/TXGraphObject.h"
#include "engine/txscene/TXSceneGraph.h"

using tarnex::TXCameraController;
using tarnex::TXCameraTransition;
using tarnex::TXGraphObject;
using tarnex::TXRenderer;
using tarnex::TXRendererDefs;

// Stays landscape until the application sets the flag.
bool SceneManager::s_bPortraitDisplay = false;

SceneManager::SceneManager(tarnex::TXSceneGraph* sceneGraph)
    : m_pSceneGraph(sceneGraph)
{
    if (m_pSceneGraph != nullptr)
        m_pCamera = m_pSceneGraph->getCameraController();
}

SceneManager::~SceneManager()
{
    // The graph is not owned, so it is only forgotten here, not deleted.
    m_pSceneGraph = nullptr;
}

void SceneManager::setPrimaryCamera(TXCameraController* controller, bool transition, float duration,
    tarnex::TransitionFn function, void* userData)
{
    // Each refused call overwrites the slot, so leaving the override restores the last camera
    // requested. The current camera and the graph stay as they are.
    if (m_pGameController != nullptr && m_pGameController->refusesBoardCalls()) {
        m_pBackupCamera = controller;
        return;
    }
    m_pCamera = controller;
    // Without a graph, only the controller is recorded.
    if (m_pSceneGraph == nullptr)
        return;
    m_pSceneGraph->setCamera(controller, transition, duration, function, userData);
    // Each newly set render camera takes the display's orientation.
    if (controller != nullptr && controller->getRenderCamera() != nullptr)
        controller->getRenderCamera()->setPortraitDevice(s_bPortraitDisplay);
}

void SceneManager::restoreCameraFromBackup(
    bool transition, float duration, tarnex::TransitionFn function, void* userData)
{
    // With an empty slot, the current camera stays in place.
    if (m_pBackupCamera == nullptr)
        return;
    m_pCamera = m_pBackupCamera;
    m_pBackupCamera = nullptr;
    if (m_pSceneGraph != nullptr)
        m_pSceneGraph->setCamera(m_pCamera, transition, duration, function, userData);
}

void SceneManager::setVisible(bool visible)
{
    if (m_pGameController != nullptr && m_pGameController->refusesBoardCalls())
        return;
    m_bVisible = visible;
}

void SceneManager::warmUp(TXGraphObject* node, tarnex::TXMaterial* material)
{
    // A disabled node is not drawn itself, but its children are still visited and drawn when
    // enabled.
    if (node->isEnabled()) {
        if (material != nullptr)
            node->addModifierMaterial(material);
        TXRenderer::s_pInstance->clear(TXRendererDefs::kClearAll);
        node->render();
        // The extra material applies only to this node's own draw.
        if (material != nullptr)
            node->removeLastModifierMaterial();
    }
    for (TXGraphObject* child = node->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
        warmUp(child, material);
}

void SceneManager::dummyRender(TXGraphObject* root, tarnex::TXMaterial* material)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    if (m_pSceneGraph == nullptr || root == nullptr || r == nullptr)
        return;
    // Kept so that the graph's camera can be handed back at the end, even if it was null.
    TXCameraController* previous = m_pSceneGraph->getCameraController();
    // Kept by the scene: without a camera before, the graph goes on with this
    // one (and the transition back starts from it).
    if (m_pWarmUpCamera == nullptr)
        m_pWarmUpCamera = std::make_unique<TXCameraController>(-1);
    TXCameraController& overhead = *m_pWarmUpCamera;
    tarnex::TXCamera* camera = overhead.getCamera();
    // Looks straight down from 300 units above the origin.
    camera->setLocalPosition(0, 300, 0);
    camera->setTarget({0, 0, 0});
    camera->setCameraFlags(camera->getCameraFlags() | tarnex::TXCamera::kLookAt);
    camera->setProjectionParams(0.15f, 1.0f, 1000.0f);
    camera->update(0.0f, TXGraphObject::kAllBits);
    m_pSceneGraph->setCamera(&overhead, true, 0.5f, TXCameraTransition::transitionLinear, nullptr);
    overhead.getRenderCamera()->makeActive();
    r->set3DDefaults();
    r->setMatrixMode(TXRendererDefs::kProjection);
    // Both matrices are pushed and popped around the warm-up, so the renderer's matrix stacks end
    // as they began.
    r->pushMatrix();
    r->setMatrixMode(TXRendererDefs::kModel);
    r->pushMatrix();
    warmUp(root, material);
    r->setMatrixMode(TXRendererDefs::kProjection);
    r->popMatrix();
    r->setMatrixMode(TXRendererDefs::kModel);
    r->popMatrix();
    m_pSceneGraph->setCamera(previous, true, 0.5f, TXCameraTransition::transitionLinear, nullptr);
}

void SceneManager::render()
{
    TXRenderer* r = TXRenderer::s_pInstance;
    // A hidden layer draws nothing, but update still advances the scene.
    if (!m_bVisible || m_pSceneGraph == nullptr || r == nullptr)
        return;
    r->set3DDefaults();
    m_pSceneGraph->doCullingAndSorting(nullptr);
    m_pSceneGraph->doSkinning();
    TXCameraController* controller = m_pSceneGraph->getCameraController();
    // In table-top mode every seat looks at the board from its own side.
    if (controller != nullptr && controller->getRenderCamera() != nullptr)
        controller->getRenderCamera()->setApplyOrientation(
            m_pGameController != nullptr && m_pGameController->isTableTop());
    m_pSceneGraph->doRender();
    // Drawn after the graph so that effects appear over the board.
    drawParticles();
}

// The running effects, through the scene's camera, over the drawn scene.
void SceneManager::drawParticles()
{
    TXRenderer* r = TXRenderer::s_pInstance;
    tarnex::TXParticleSystem* particles = SceneEffects::particleSystem();
    // The graph is used without a check because render calls this only after checking the graph
    // and the renderer.
    TXCameraController* controller = m_pSceneGraph->getCameraController();
    if (particles == nullptr || controller == nullptr || controller->getRenderCamera() == nullptr)
        return;
    r->set3DDefaults();
    r->setMatrixMode(TXRendererDefs::kModel);
    r->pushMatrix();
    tarnex::TXCamera* camera = controller->getRenderCamera();
    // The orientation is set on both the render camera and the controller's camera on every draw.
    camera->setPortraitDevice(s_bPortraitDisplay);
    if (controller->getCamera() != nullptr)
        controller->getCamera()->setPortraitDevice(s_bPortraitDisplay);
    camera->makeActive();
    particles->draw(nullptr);
    r->setMatrixMode(TXRendererDefs::kModel);
    r->popMatrix();
}

void SceneManager::update(float dt)
{
    // The camera advances even without a graph, and the particles advance even while the graph's
    // root is disabled.
    if (m_pCamera != nullptr)
        m_pCamera->update(dt);
    if (m_pSceneGraph != nullptr && m_pSceneGraph->getRoot() != nullptr
        && m_pSceneGraph->getRoot()->isEnabled())
        m_pSceneGraph->update(dt);
    if (tarnex::TXParticleSystem* particles = SceneEffects::particleSystem())
        particles->update(dt);
}
