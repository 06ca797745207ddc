// The game view's drawing: the 3-D layers, the view tree in a 2-D
// projection, the black loading frame and the renderer's base state.
#include "shell/game/app/VantryEAGLView.h"

#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txscreen/TXLayer.h"
#include "flow/GameController.h"
#include "flow/MainViewController.h"
#include "shell/game/GameApplication.h"
#include "ui/Lumora2D.h"

using tarnex::TXDeviceInfo;
using tarnex::TXRenderer;

namespace {

// Ambient light colour for setRenderingDefaults, with red above green above blue.
constexpr float kAmbientLight[4] = {0.5f, 0.45f, 0.4f, 1.0f};
// Far plane of the 2-D orthographic projection in Render; the near plane is 0.
constexpr float kOrthoFar = 1000.0f;

// The whole screen, with the sides swapped on a display whose natural
// orientation is portrait.
tarnex::TXRect ScreenRect()
{
    // For example, a 1024 by 768 screen on a portrait-natural display gives a rect 768 wide and
    // 1024 high.
    const auto* app = Qorv::VantryDavivov::GameApplication::mApplication;
    const bool swapped = app != nullptr && app->m_bPortraitNatural;
    const int w = TXDeviceInfo::s_screenWidth;
    const int h = TXDeviceInfo::s_screenHeight;
    return swapped ? tarnex::TXRect {0, 0, h, w} : tarnex::TXRect {0, 0, w, h};
}

} // namespace

void VantryEAGLView::drawView()
{
    TXRenderer* renderer = TXRenderer::s_pInstance;
    // Without a scene graph the 3-D pass is skipped, clear included; the loader creates the graph
    // at step -3.
    if (m_pSceneGraph == nullptr || renderer == nullptr)
        return;
    // Colour and depth writes are enabled and scissoring is turned off so the clear reaches both
    // buffers across the whole screen. Scissoring is turned back on after the layers.
    renderer->disableCap(TXRenderer::kCapScissorTest);
    renderer->colorMask(tarnex::TXColor::kAll);
    renderer->depthMask(1);
    renderer->clear(TXRenderer::kClearColorDepth);
    // Layers render from the last node back to the first, the same order updateLayers uses.
    for (auto* node = tarnex::TXViewStack::m_viewStack.getLast(); node != nullptr;
         node = node->getPrevious()) {
        auto* layer = static_cast<tarnex::TXLayer*>(node);
        if (layer->isVisible())
            layer->render();
    }
    renderer->enableCap(TXRenderer::kCapScissorTest);
}

void VantryEAGLView::Render()
{
    TXRenderer* renderer = TXRenderer::s_pInstance;
    if (renderer == nullptr)
        return;
    renderer->set2DDefaults();
    // The scissor state is saved here and restored at the end, so this pass leaves it as it found
    // it.
    const bool scissor = renderer->isCapEnabled(TXRenderer::kCapScissorTest) != 0;
    renderer->disableCap(TXRenderer::kCapScissorTest);
    renderer->setMatrixMode(TXRenderer::kModel);
    renderer->loadIdentity();
    const tarnex::TXRect screen = ScreenRect();
    renderer->setViewport(screen);
    renderer->setScissor(screen);
    // The model and view matrices are pushed and reset before the projection is pushed and
    // replaced with an orthographic one the size of the screen.
    for (TXRenderer::MatrixMode mode : {TXRenderer::kModel, TXRenderer::kView}) {
        renderer->setMatrixMode(mode);
        renderer->pushMatrix();
        renderer->loadIdentity();
    }
    renderer->setMatrixMode(TXRenderer::kProjection);
    renderer->pushMatrix();
    tarnex::TXMatrix44 projection;
    tarnex::TXMatrix44::createOrthographicProjection(projection, 0.0f,
        float(TXDeviceInfo::s_screenWidth), float(TXDeviceInfo::s_screenHeight), 0.0f, 0.0f,
        kOrthoFar);
    renderer->loadMatrix(projection);
    // This colour clear wipes the 3-D layers drawn just before, and it happens only when the
    // controller asks for the view tree. The root view controller renders in either case.
    if (m_pGameController != nullptr && m_pGameController->m_bDrawViewTree) {
        renderer->clear(TXRenderer::kClearColor);
        MPP_UIView::Render();
    }
    if (m_pMainViewController != nullptr)
        m_pMainViewController->Render();
    tarnex::TXG2DUtil::popOrthoProjectionMatrix();
    if (scissor)
        renderer->enableCap(TXRenderer::kCapScissorTest);
}

void VantryEAGLView::setRenderingDefaults()
{
    TXRenderer* renderer = TXRenderer::s_pInstance;
    if (renderer == nullptr)
        return;
    // Uses the same orientation-aware rect as Render for both the viewport and the scissor.
    const tarnex::TXRect screen = ScreenRect();
    renderer->setViewport(screen);
    renderer->setScissor(screen);
    renderer->setMatrixMode(TXRenderer::kProjection);
    renderer->loadIdentity();
    renderer->setShadeModel(TXRenderer::kSmooth);
    renderer->setFrontFace(TXRenderer::kCounterClockwise);
    // The clear colour here is opaque black; drawLoadingFrame sets transparent black instead.
    renderer->setClearColor(
        tarnex::TXColor(0.0f, 0.0f, 0.0f, 1.0f), tarnex::TXColor::kReplace, tarnex::TXColor::kAll);
    renderer->disableTexture(0);
    renderer->disableCap(TXRenderer::kCapLighting);
    renderer->enableVertexAttribArray(TXRenderer::kAttribPosition);
    renderer->setLightModelAmbient(kAmbientLight);
    for (TXRenderer::MatrixMode mode : {TXRenderer::kModel, TXRenderer::kView}) {
        renderer->setMatrixMode(mode);
        renderer->loadIdentity();
    }
}

// The first frame: black, with the 2-D front end's splash on it.
void VantryEAGLView::drawLoadingFrame()
{
    TXRenderer* renderer = TXRenderer::s_pInstance;
    if (renderer != nullptr) {
        // Unlike ScreenRect, this viewport is never swapped for portrait-natural displays.
        renderer->setViewport(
            tarnex::TXRect {0, 0, TXDeviceInfo::s_screenWidth, TXDeviceInfo::s_screenHeight});
        renderer->setClearColor(tarnex::TXColor(0.0f, 0.0f, 0.0f, 0.0f), tarnex::TXColor::kReplace,
            tarnex::TXColor::kAll);
        renderer->clear(TXRenderer::kClearColorDepth);
    }
    // The splash is drawn even when no renderer exists.
    Qorv::VantryDavivov::Lumora2D::GetInstance()->Render();
}
