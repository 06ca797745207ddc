// The game view's frame and its teardown.
#include "shell/game/app/VantryEAGLView.h"

#include "board/scene/SceneManager.h"
#include "engine/tx2d/TXGraphics.h"
#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txscreen/TXLayer.h"
#include "engine/txscreen/TXTouchManager.h"
#include "flow/GameController.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "objects/runtime/dRunLoop.h"
#include "objects/runtime/dThread.h"
#include "shell/game/app/ShaderManager.h"
#include "ui/Lumora2D.h"

D_IMPLEMENT_CLASS(VantryEAGLView, "VantryEAGLView", ViewBase)

using tarnex::TXLayer;
using tarnex::TXViewStack;

void VantryEAGLView::setGameController(GameController* controller)
{
    m_pGameController = controller;
    // Only the presenter's root view controller is kept, and it is not retained;
    // UIManager::destroy in dealloc ends the presenter.
    m_pMainViewController = UIManager::instantiate(this, controller)->m_pMainViewController;
}

void VantryEAGLView::update(float dt)
{
    ticks += 0.02f;
    // Orientation changes and pending deletions are handled before the controller check, so they
    // run even before a controller is set.
    applyOrientationChange();
    deletePendingLayers();
    if (m_pGameController == nullptr)
        return;
    // For example, on the first frame the loader runs step -4 and moves to -3, which passes the
    // check below, so the black loading frame is drawn only then. From step -3 on, the count is
    // already past it.
    if (m_iLoadStep != kLoadedStep) {
        initialLoad();
        m_pGameController->processEvents();
        if (m_iLoadStep <= kFirstLoadStep + 1)
            drawLoadingFrame();
    }
    m_pGameController->update(dt);
    updateLayers(dt);
    // The draw passes, the UI presenter and touch routing all wait on the controller allowing
    // rendering; the controller and layer updates above run regardless.
    if (m_pGameController->shouldApplicationBeRendering()) {
        if (tarnex::TXRenderer::s_pInstance != nullptr)
            tarnex::TXRenderer::s_pInstance->commitState();
        drawView();
        Render();
        Qorv::VantryDavivov::Lumora2D::GetInstance()->OnUpdate(dt);
        if (UIManager* ui = UIManager::getInstance()) {
            ui->update(dt);
            ui->processEvents();
        }
        // Touches reach the layers only once m_iLoadStep has reached 59.
        if (m_iLoadStep == kLoadedStep)
            processTouches();
    }
    // The object layer's timers are checked every frame, even with rendering off, but only once a
    // controller is set, because the earlier return skips this line.
    dCocoa::dThread::mainThread()->runLoop()->checkTimers();
}

// A changed engine orientation turns the view: the presenter's orientation
// is applied when the engine accepts it (the controller is told and the
// engine's touches are dropped); the view takes the engine's screen size.
void VantryEAGLView::applyOrientationChange()
{
    // Nothing happens while the engine's orientation equals the last one applied here. When a
    // presenter exists, its orientation is used in place of the engine's.
    if (int(tarnex::TXDeviceInfo::s_orient) == m_iOrientation)
        return;
    UIManager* ui = UIManager::getInstance();
    m_iOrientation = ui ? int(ui->m_uiOrientation) : int(tarnex::TXDeviceInfo::s_orient);
    if (tarnex::TXDeviceInfo::setOrientation(tarnex::ScreenOrientation(m_iOrientation))) {
        if (m_pGameController != nullptr)
            m_pGameController->flagOrientationChanged();
        tarnex::TXTouchManager::cancelAllTouches();
    } else {
        // When the engine refuses, the view adopts the engine's current orientation, so the next
        // frame sees no difference and does not retry.
        m_iOrientation = int(tarnex::TXDeviceInfo::s_orient);
    }
    // The view's size follows the engine's screen size in both branches.
    CGRect frame = _get_frame();
    frame.size.width = float(tarnex::TXDeviceInfo::s_screenWidth);
    frame.size.height = float(tarnex::TXDeviceInfo::s_screenHeight);
    _set_frame(frame);
}

void VantryEAGLView::deletePendingLayers()
{
    if (!TXViewStack::pendingDeletions())
        return;
    // The scheduled flag is cleared before the walk. The next node is read before a layer is
    // deleted, because the node and the layer are the same object.
    TXViewStack::scheduleDeletions(false);
    for (auto* node = TXViewStack::m_viewStack.getFirst(); node != nullptr;) {
        auto* layer = static_cast<TXLayer*>(node);
        node = node->getNext();
        if (layer->pendingDelete())
            delete layer;
    }
}

// Oldest first; a layer about to go is not updated.
void VantryEAGLView::updateLayers(float dt)
{
    for (auto* node = TXViewStack::m_viewStack.getLast(); node != nullptr;
         node = node->getPrevious()) {
        auto* layer = static_cast<TXLayer*>(node);
        if (!layer->pendingDelete() && layer->isVisible())
            layer->update(dt);
    }
}

void VantryEAGLView::dealloc()
{
    // The camera goes first, then the presenter, the controller, the resources, the shaders and
    // the utilities, then the scene, the engine subsystems and finally the base class. The
    // controller is destroyed only if this view was given one, and shaders shut down only when the
    // renderer runs programs, the same test StartShaders uses.
    delete m_pFreeLookCamera;
    m_pFreeLookCamera = nullptr;
    UIManager::destroy();
    m_pMainViewController = nullptr;
    if (m_pGameController != nullptr) {
        GameController::DestroyInstance();
        m_pGameController = nullptr;
    }
    tarnex::TXResourceManager::destroy();
    tarnex::TXRenderer* renderer = tarnex::TXRenderer::s_pInstance;
    if (renderer != nullptr && renderer->hasProgrammableShaders())
        ShaderManager::shutdown();
    Utils::shutdown();
    // The scene layer goes before the graph it was built on, and the graph
    // (the environment's meshes still in it) before the buffers they use.
    delete m_pSceneManager;
    m_pSceneManager = nullptr;
    delete m_pSceneGraph;
    m_pSceneGraph = nullptr;
    tarnex::TXBufferAllocator::shutdown();
    tarnex::TXGraphics::shutdown();
    // The renderer shuts down only after the shader check above, which reads
    // TXRenderer::s_pInstance.
    tarnex::TXRenderer::shutdown();
    tarnex::TXTouchManager::shutdown();
    ViewBase::dealloc();
}
