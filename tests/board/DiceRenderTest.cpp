// A thrown pair of dice drawn on Mesa from above the table, frame by frame
// (written to dice-throw/ in the build folder, for looking at).
#include "DiceFixture.h"

#include "engine/BuiltModel.h"
#include "engine/EngineGl.h"
#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txscene/TXG3DUtil.h"
#include "engine/txscene/TXGraphObject.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "platform/gl/PngFrameWriter.h"

#include <memory>
#include <string>

namespace {

using namespace tarnex;
using Defs = TXRendererDefs;

// Builds a named box node with half extents hx, hy, hz and a single material; localId keeps the
// nodes apart.
ModelTool::Node box(const char* name, uint32_t id, uint32_t material, float hx, float hy, float hz)
{
    ModelTool::Node node;
    node.name = name;
    node.localId = id;
    node.mesh.materials.push_back(material);
    EngineTest::MakeBoxMesh(node, hx, hy, hz);
    return node;
}

ModelTool::Material paint(uint32_t id, std::array<uint8_t, 3> colour)
{
    ModelTool::Material m;
    m.id = id;
    // The key follows the id, so the felt and the dice paints get distinct keys.
    m.key = 0xD1CE0000u + id;
    m.name = "Paint" + std::to_string(id);
    ModelTool::MaterialPass pass;
    pass.hasColor = true;
    pass.color = colour;
    m.passes.push_back(pass);
    return m;
}

// The felt (its top at the table's height) and two dice.
ModelTool::Model tableAndDice()
{
    ModelTool::Model model;
    // Green felt and near-white dice, so the final red-and-green-above-200 count picks out dice
    // pixels, not felt.
    model.materials = {paint(1, {40, 110, 60}), paint(2, {235, 235, 225})};
    const float h = Die::kSize / 2;
    model.nodes.push_back(box("Felt", 1, 1, 18.4f, 0.5f, 18.4f));
    // The felt's half height is 0.5, so its centre sits 0.5 below kTableHeight and its top lies
    // level with the table.
    model.nodes.back().position = {0, DiceManager::kTableHeight - 0.5f, 0};
    // Half extents of Die::kSize / 2 make each box the size of a die.
    model.nodes.push_back(box("Die1", 2, 2, h, h, h));
    model.nodes.push_back(box("Die2", 3, 2, h, h, h));
    return model;
}

class DiceRenderTest : public EngineTest::HeadlessRendererTest {
protected:
    static constexpr unsigned kWidth = 160, kHeight = 120;
    DiceRenderTest()
        : HeadlessRendererTest(kWidth, kHeight)
    {
    }
    void SetUp() override
    {
        HeadlessRendererTest::SetUp();
        // On a skipped run, SetUp returns before touching the device statics or the allocator.
        // TearDown checks IsSkipped in the same way.
        if (IsSkipped())
            return;
        // Declares a 160x120 landscape screen, ratio 1.333, for the renderer and camera.
        TXDeviceInfo::s_orient = kOrientationLandscape;
        TXDeviceInfo::s_screenRatio = float(kWidth) / kHeight;
        TXDeviceInfo::s_screenWidthL = kWidth;
        TXDeviceInfo::s_screenHeightL = kHeight;
        TXBufferAllocator::init(200000, 650000, 600000, TXBufferObject::kGLBuffers, 1);
        renderer().set3DDefaults();
        renderer().setViewport(TXRect {0, 0, int(kWidth), int(kHeight)});
        renderer().setClearColor({0.1f, 0.1f, 0.15f, 1.0f}, TXColor::kReplace, TXColor::kAll);
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            // The scene is released before the resources and the buffer allocator it draws from
            // are shut down.
            scene.reset();
            TXResourceManager::destroy();
            TXBufferAllocator::shutdown();
        }
        // These statics are reset even on skipped runs, so later tests never see this screen.
        TXDeviceInfo::s_orient = kOrientationUnset;
        TXDeviceInfo::s_screenRatio = 0.0f;
        TXDeviceInfo::s_screenWidthL = TXDeviceInfo::s_screenHeightL = 0;
        HeadlessRendererTest::TearDown();
    }
    Platform::Gl::FrameImage draw()
    {
        // Each picture advances the scene by one frame, clears colour and depth, culls and sorts,
        // renders, then reads the pixels back.
        scene.update(DiceTest::kFrame);
        renderer().clear(Defs::kClearColorDepth);
        scene.doCullingAndSorting(nullptr);
        scene.doRender();
        return ReadFrame();
    }

    TXSceneGraph scene;
};

TEST_F(DiceRenderTest, AThrowIsDrawnUntilTheDiceRest)
{
    auto model = EngineTest::LoadModel(ModelTool::WriteModelFile(tableAndDice()));
    ASSERT_NE(model, nullptr);
    scene.init();
    TXG3DUtil::buildFromScene(scene.getRoot(), &model->file);
    // Lighting is off from the root, so the paints are drawn at their flat colours.
    scene.getRoot()->setLightingEnabled(false, 1);
    TXGraphObject* root = scene.getRoot();
    DiceTest::FakeHost host;
    // Seeding before the manager is built makes the throw repeat on every run.
    TXUtil::seedForReplay(2024, 11);
    DiceManager dice;
    dice.setHost(&host);
    dice.init(false);
    // There is no third model, and the third die is off, so only the two boxes move.
    dice.setDiceModels(
        TXGraphObject::findByName(root, "Die1"), TXGraphObject::findByName(root, "Die2"), nullptr);
    dice.setEnableThirdDie(false);

    TXCameraController camera(0);
    camera.getCamera()->setProjectionParams(0.5f, 1.0f, 200.0f);
    // The camera sits at (0, 38, 26) aimed at the origin, above and in front of the felt.
    camera.getCamera()->setLocalPosition(0, 38, 26);
    camera.getCamera()->setTarget({0, 0, 0});
    camera.update(0.0f);
    scene.setCamera(&camera, false, 0.0f, nullptr, nullptr);

    Platform::Gl::PngFrameWriter frames;
    std::string error;
    ASSERT_TRUE(frames.Open(std::string(DAVIVOV_TEST_OUTPUT_DIR) + "/dice-throw", &error)) << error;
    dice.rollDice(false);
    Platform::Gl::FrameImage previous = draw();
    int changed = 0, drawn = 0;
    bool rested = false;
    // At most 300 frames (10 s at kFrame). Every third frame is drawn (0, 3, 6 ...) plus the frame
    // at rest.
    for (int f = 0; f < 300 && !rested; ++f) {
        rested = dice.updateDice(DiceTest::kFrame) == DiceManager::kDiceAtRest;
        if (f % 3 != 0 && !rested)
            continue;
        const Platform::Gl::FrameImage image = draw();
        EXPECT_TRUE(frames.WriteImage(image, &error)) << error;
        // Counts drawn frames whose pixels differ from the previous drawn frame.
        changed += image.pixels != previous.pixels;
        ++drawn;
        previous = image;
    }
    ASSERT_TRUE(rested);
    EXPECT_GT(changed, drawn / 2) << "the dice move between most drawn frames";
    // One more frame after the rest must match exactly.
    EXPECT_EQ(draw().pixels, previous.pixels) << "at rest the picture stands still";
    int dieColoured = 0;
    // Pixels are 4 bytes apart, and the bound keeps p[3] inside the buffer.
    for (const uint8_t* p = previous.pixels.data();
         p + 3 < previous.pixels.data() + previous.pixels.size(); p += 4)
        dieColoured += p[0] > 200 && p[1] > 200;
    EXPECT_GT(dieColoured, 4) << "the white dice show on the table";
    // The scene is reset here while the loaded model and the dice are still in scope.
    scene.reset();
}

} // namespace
