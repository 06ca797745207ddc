// Lights of a built scene: the stacks of the light manager given to the
// meshes of a subtree, and a directional light set up along its node.
#include "engine/txlight/TXLight.h"
#include "engine/BuiltModel.h"
#include "engine/EngineGl.h"
#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txscene/TXG3DUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex;

class TXLightTest : public EngineTest::RecordingRendererTest {
protected:
    void SetUp() override
    {
        RecordingRendererTest::SetUp();
        TXBufferAllocator::init(20000, 20000, 20000, TXBufferObject::kGLBuffers, 1);
    }
    void TearDown() override
    {
        delete root;
        TXLightManager::destroyInstance();
        TXResourceManager::destroy();
        TXBufferAllocator::shutdown();
        RecordingRendererTest::TearDown();
    }
    TXGraphObject* node(const char* name) const { return TXGraphObject::findByName(root, name); }

    TXGraphObject* root = new TXGraphObject(nullptr, 0);
};

TEST_F(TXLightTest, MeshesGetTheLightsOfTheAskedStack)
{
    auto model = EngineTest::BuildModel(R"({
      "nodes": [
        {"name": "Room"}, {"name": "Lamp", "parent": "Room", "light": {}},
        {"name": "Outside"},
        {"name": "Sky", "parent": "Outside", "rotation": [0, 90, 0], "light": {"type": "directional"}},
        {"name": "Table"},
        {"name": "Cup", "parent": "Table", "mesh": {"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0], "faces": [0, 1, 2]}}
      ]})");
    ASSERT_NE(model, nullptr);
    TXG3DUtil::buildFromScene(root, &model->file);
    root->update(0.0f, TXGraphObject::kAllBits);
    TXLightManager* lights = TXLightManager::createInstance(3);
    lights->setupLightStack(node("Room"), 0);
    lights->setupLightStack(node("Outside"), 2);
    lights->applyLights(node("Table"), true, 2);
    auto* cup = static_cast<TXMesh*>(node("Cup"));
    ASSERT_EQ(cup->getLightCount(), 1);
    EXPECT_EQ(cup->getLight(0), node("Sky")) << "stack 2, as asked";

    // The directional light shines along -Z of its node: turned a quarter
    // about Y its Z axis is +X, so it comes from -X.
    cup->getLight(0)->setupLight(0);
    const TXVector4& p = renderer().getVirtualGLES20State().getLightPosition(0);
    EXPECT_NEAR(p.x, -1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
    EXPECT_EQ(p.w, 0.0f);
    EXPECT_TRUE(renderer().getVirtualGLES20State().isLightOn(0));
}

} // namespace
