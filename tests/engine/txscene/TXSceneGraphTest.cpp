// The scene graph's culling against the camera's frustum and the order of
// its render lists.
#include "engine/txscene/TXSceneGraph.h"
#include "engine/EngineGl.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txscene/TXBounds.h"
#include "engine/txscene/TXGraphObject.h"
#include "engine/txscreen/TXDeviceInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace tarnex;
using Node = TXGraphObject;

// A camera at (0, 0, 10) looking down -Z (near 2: the near plane is z = 8),
// over a GL ES 2.0 renderer (recording GL), whose opaque order is by distance.
class TXSceneGraphTest : public EngineTest::RecordingRendererTest {
protected:
    void SetUp() override
    {
        RecordingRendererTest::SetUp();
        TXDeviceInfo::s_orient = kOrientationLandscape;
        TXDeviceInfo::s_screenRatio = 1.5f;
        scene.init();
        controller = std::make_unique<TXCameraController>(0);
        controller->getCamera()->setProjectionParams(0.4f, 2.0f, 100.0f);
        controller->getCamera()->setLocalPosition(0, 0, 10);
        controller->getCamera()->setTarget({0, 0, 0});
        controller->update(0.0f);
    }
    void TearDown() override
    {
        scene.reset();
        glass = nullptr;
        TXDeviceInfo::s_orient = kOrientationUnset;
        TXDeviceInfo::s_screenRatio = 0.0f;
        RecordingRendererTest::TearDown();
    }

    // A renderable box of half size `half` at `at` below `parent` (the root when null).
    Node* box(
        const TXVector3& at, float half = 0.5f, Node* parent = nullptr, bool transparent = false)
    {
        auto* n = new Node(nullptr, 0);
        n->setFlags(n->getFlags() | Node::kRenderable);
        if (transparent) {
            // A blending first pass makes the material, and the node, transparent.
            if (glass.get() == nullptr) {
                glass = new TXMaterial;
                auto* pass = new TXMaterial::Pass;
                pass->addProperty(new TXAlphaBlendProperty(
                    TXRendererDefs::kBlendSrcAlpha, TXRendererDefs::kBlendOneMinusSrcAlpha));
                glass->addPass(pass);
            }
            n->setOwnMaterial(glass.get());
        }
        n->setLocalAABB(TXAABB({-half, -half, -half}, {half, half, half}));
        n->setLocalPosition(at);
        (parent != nullptr ? parent : scene.getRoot())->addChild(n);
        return n;
    }
    void cull()
    {
        scene.update(0.0f);
        scene.doCullingAndSorting(nullptr);
    }
    std::vector<Node*> opaque() const
    {
        std::vector<Node*> list;
        for (int i = 0; i < scene.getOpaqueCount(); ++i)
            list.push_back(scene.getOpaque(i));
        return list;
    }

    TXSceneGraph scene;
    std::unique_ptr<TXCameraController> controller;
    TXSmartPointer<TXMaterial> glass;
};

TEST_F(TXSceneGraphTest, NothingIsListedWithoutACamera)
{
    box({0, 0, 0});
    cull();
    EXPECT_EQ(scene.getOpaqueCount(), 0);
}

TEST_F(TXSceneGraphTest, FrustumCullingKeepsWhatTouchesTheView)
{
    scene.setCamera(controller.get(), false, 0.0f, nullptr, nullptr);
    Node* inside = box({0, 0, 0});
    box({1000, 0, 0}); // far to the side
    box({0, 0, 8.5001f}); // just in front of the near plane
    Node* touching = box({0, 0, 8.5f}); // its face lies on the near plane
    Node* group = box({0, 0, -5});
    box({0, 0, -6}, 0.5f, group);
    group->setEnabled(false);
    cull();
    const std::vector<Node*> list = opaque();
    EXPECT_EQ(list.size(), 2u);
    EXPECT_NE(std::find(list.begin(), list.end(), inside), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), touching), list.end());
}

TEST_F(TXSceneGraphTest, OpaqueFarToNearAlphaByRenderOrderFirst)
{
    scene.setCamera(controller.get(), false, 0.0f, nullptr, nullptr);
    Node* nearest = box({0, 0, 4});
    Node* middle = box({0, 0, 0});
    Node* farthest = box({0, 0, -20});
    EXPECT_EQ(scene.getRoot()->getFirstChild(), nearest);
    Node* nearGlass = box({0, 0, 5}, 0.5f, nullptr, true);
    Node* farGlass = box({0, 0, -10}, 0.5f, nullptr, true);
    nearGlass->setRenderOrder(0, 0);
    farGlass->setRenderOrder(1, 0);
    cull();
    EXPECT_EQ(opaque(), (std::vector<Node*> {farthest, middle, nearest}));
    ASSERT_EQ(scene.getAlphaCount(), 2);
    EXPECT_EQ(scene.getAlpha(0), nearGlass) << "render order 0 before 1, whatever the distance";
    EXPECT_EQ(scene.getAlpha(1), farGlass);
}

} // namespace
