// Scenes drawn on Mesa: a procedural cube with explicit matrices, a skinned
// strip bent at its joint, and an authored scene flown through by an
// animated camera (frames written to engine-flythrough/ in the build
// folder, for looking at).
#include "engine/BuiltModel.h"
#include "engine/EngineGl.h"
#include "engine/EngineTestSupport.h"
#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txlight/TXLight.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txmesh/TXSkinData.h"
#include "engine/txscene/TXG3DUtil.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "platform/gl/PngFrameWriter.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace tarnex;
using Defs = TXRendererDefs;

// Every test here draws into a 96 x 64 headless frame.
class TXSceneRenderTest : public EngineTest::HeadlessRendererTest {
protected:
    TXSceneRenderTest()
        : HeadlessRendererTest(96, 64)
    {
    }
    void SetUp() override
    {
        HeadlessRendererTest::SetUp();
        // When headless rendering is unavailable the test is skipped, and none of the engine setup
        // below runs.
        if (IsSkipped())
            return;
        TXDeviceInfo::s_orient = kOrientationLandscape;
        // The ratio 1.5 is 96 / 64, matching the target size set on the next lines.
        TXDeviceInfo::s_screenRatio = 1.5f;
        TXDeviceInfo::s_screenWidthL = 96;
        TXDeviceInfo::s_screenHeightL = 64;
        // The buffer allocator must be set up before any model loads, since the teardown returns
        // mesh segments to it.
        TXBufferAllocator::init(200000, 650000, 600000, TXBufferObject::kGLBuffers, 1);
        renderer().set3DDefaults();
        renderer().setViewport(TXRect {0, 0, 96, 64});
        // The clear red of 0.1 scales to 25.5 of 255, which the cube test reads back as 26 in the
        // corner.
        renderer().setClearColor({0.1f, 0.1f, 0.15f, 1.0f}, TXColor::kReplace, TXColor::kAll);
        renderer().clear(Defs::kClearColorDepth);
    }
    void TearDown() override
    {
        // Only a fixture whose setup ran tears down the engine singletons; the device statics
        // below are reset in every case.
        if (!IsSkipped()) {
            // Cached mesh data gives its segments back before the buffers go.
            TXResourceManager::destroy();
            TXBufferAllocator::shutdown();
            TXFileManager::shutdown();
        }
        TXDeviceInfo::s_orient = kOrientationUnset;
        TXDeviceInfo::s_screenRatio = 0.0f;
        TXDeviceInfo::s_screenWidthL = TXDeviceInfo::s_screenHeightL = 0;
        HeadlessRendererTest::TearDown();
    }
};

// A cube of 24 vertices (four per face, each face its own normal), coloured
// by a one-pass material.
ModelTool::Model proceduralCube()
{
    ModelTool::Model model;
    ModelTool::Material material;
    // Material id 1 is the id the cube's mesh lists as its material.
    material.id = 1;
    material.key = 0xC0BE;
    material.name = "Paint";
    ModelTool::MaterialPass pass;
    pass.hasColor = true;
    // This red of 230 is what the test expects at the centre pixel.
    pass.color = {230, 120, 40};
    material.passes.push_back(pass);
    model.materials.push_back(material);

    ModelTool::Node cube;
    cube.name = "Cube";
    cube.localId = 1;
    cube.mesh.materials.push_back(1);
    EngineTest::MakeBoxMesh(cube, 1.0f, 1.0f, 1.0f);
    model.nodes.push_back(cube);
    return model;
}

TEST_F(TXSceneRenderTest, ProceduralCubeWithExplicitMatrices)
{
    // Writing the model to file bytes and loading them back sends the cube through the model file
    // reader.
    auto model = EngineTest::LoadModel(ModelTool::WriteModelFile(proceduralCube()));
    ASSERT_NE(model, nullptr);
    TXMesh cube(model->file.getNodes()[0], 1);
    cube.setLocalScale(0.5f, 0.5f, 0.5f);
    TXVector4 turn {0.2f, 0.3f, 0.0f, 0.93f};
    // The rotation quaternion is normalised before use, since its components as written are not of
    // unit length.
    turn.quaternionNormalize();
    cube.setLocalRotation(turn);
    // Updating with all bits computes the cube's transform before it is drawn.
    cube.update(0.0f, TXGraphObject::kAllBits);

    TXMatrix44 projection, view;
    // The frustum is 1.5 wide and 1 high at the near plane 1, giving the same 1.5 aspect as the 96
    // x 64 frame.
    TXMatrix44::createPerspectiveProjection(projection, -0.75f, 0.75f, -0.5f, 0.5f, 1.0f, 10.0f);
    // Translating the view by -3 on Z places the origin, and the cube, 3 units in front of the
    // eye.
    view.setTranslate({0, 0, -3});
    TXRenderer& r = renderer();
    r.setMatrixMode(Defs::kProjection);
    r.loadMatrix(projection);
    r.setMatrixMode(Defs::kView);
    r.loadMatrix(view);
    r.setMatrixMode(Defs::kModel);
    r.loadIdentity();
    cube.render();
    const Platform::Gl::FrameImage frame = ReadFrame();
    // Pixel (48, 32) is the centre of the 96 x 64 frame.
    EXPECT_EQ(frame.Pixel(48, 32)[0], 230) << "the cube's colour in the middle";
    EXPECT_EQ(frame.Pixel(1, 1)[0], 26) << "the clear colour in the corner";
    EXPECT_TRUE(TestSupport::MatchesGolden(frame, "engine/procedural_cube.png", 2));
}

TEST_F(TXSceneRenderTest, SkinnedStripBendsAtItsJoint)
{
    // The bottom four strip vertices are weighted wholly to Bone0 and the top two wholly to Bone1,
    // so only the upper segment should follow the bend.
    auto model = EngineTest::BuildModel(R"({
      "materials": [{"name": "Skin", "color": [0.9, 0.9, 0.3]}],
      "nodes": [
        {"name": "Bone0", "position": [0, -1, 0]},
        {"name": "Bone1", "parent": "Bone0", "position": [0, 1, 0]},
        {"name": "Strip", "position": [0, -1, 0], "mesh": {"material": "Skin", "culling": 0,
          "positions": [[-0.2, 0, 0], [0.2, 0, 0], [-0.2, 1, 0], [0.2, 1, 0], [-0.2, 2, 0], [0.2, 2, 0]],
          "faces": [[0, 1, 2], [2, 1, 3], [2, 3, 4], [4, 3, 5]]}}
      ],
      "skins": [{"mesh": "Strip", "joints": [
        {"joint": "Bone0", "weights": [[0, 1], [1, 1], [2, 1], [3, 1]]},
        {"joint": "Bone1", "weights": [[4, 1], [5, 1]]}]}]
    })");
    ASSERT_NE(model, nullptr);
    TXSceneGraph scene;
    scene.init();
    TXG3DUtil::buildFromScene(scene.getRoot(), &model->file);
    TXSkeleton skeleton(&model->file);
    auto* skins = new TXSkinData(&model->file);
    // The local reference is held across skinMeshes and dropped once the call returns.
    skins->addRef();
    TXG3DUtil::skinMeshes(scene.getRoot(), skins, &skeleton);
    skins->release();
    TXGraphObject* strip = TXGraphObject::findByName(scene.getRoot(), "Strip");
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(static_cast<TXMesh*>(strip)->getSkinner(), nullptr);
    // Lighting is disabled at the root with priority 1, which the lighting test shows children of
    // lower priority inherit.
    scene.getRoot()->setLightingEnabled(false, 1);

    // The joint is reached through the node's animation link id, which the skeleton maps to a
    // joint index.
    TXJoint& bone1 = skeleton.getJoint(static_cast<size_t>(skeleton.getJointIndexById(
        TXGraphObject::findByName(scene.getRoot(), "Bone1")->getAnimationLinkId())));
    // A quaternion holds half the rotation angle, so a 45-degree turn about Z uses pi / 8 in (0,
    // 0, sin, cos).
    const float half = 3.14159265f / 8; // a 45-degree bend
    bone1.setBase({0, 1, 0}, {0, 0, std::sin(half), std::cos(half)}, {1, 1, 1});
    // The base pose is blended in with full weight 1 before the skeleton update uses it.
    bone1.preBlend(0);
    bone1.postBlend(0, TXAnimator::kWeighted, 1.0f);
    skeleton.update();

    TXCameraController controller(0);
    controller.getCamera()->setProjectionParams(0.5f, 0.5f, 20.0f);
    controller.getCamera()->setLocalPosition(0, 0, 4);
    controller.getCamera()->setTarget({0, 0, 0});
    controller.update(0.0f);
    scene.setCamera(&controller, false, 0.0f, nullptr, nullptr);
    scene.update(0.0f);
    // Culling and sorting fill the skinned list that must hold the strip before doSkinning and
    // doRender run.
    scene.doCullingAndSorting(nullptr);
    ASSERT_EQ(scene.getSkinnedCount(), 1);
    scene.doSkinning();
    scene.doRender();
    const Platform::Gl::FrameImage frame = ReadFrame();
    EXPECT_TRUE(TestSupport::MatchesGolden(frame, "engine/skinned_strip.png", 2));
    scene.reset();
}

// Reads the whole file into a string; a file that cannot be opened yields an empty string.
std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(TXSceneRenderTest, AnimatedCameraFliesThroughAnAuthoredScene)
{
    // The scene's source and its OBJ mesh are fixtures; the model file goes
    // to a scratch folder the file manager searches.
    const std::string folder = std::string(DAVIVOV_FIXTURES_DIR) + "/engine/flythrough";
    ModelTool::Model source;
    ModelTool::SourceReader reader;
    ASSERT_TRUE(
        reader.read(EngineTest::ParseJson(readText(folder + "/scene.json")), folder, source))
        << reader.error();
    EngineTest::ScratchDirectory scratch;
    // The source written as a model file lets loadModel find it by the name "flythrough".
    scratch.write("flythrough.txs", ModelTool::WriteModelFile(source));
    TXFileManager::getInstance()->addSearchLocation(
        TXFileManager::kLocationApplication, scratch.path().c_str());

    TXSceneGraph scene;
    scene.init();
    TX3DFile* file = TXG3DUtil::loadModel("flythrough");
    ASSERT_NE(file, nullptr);
    // A second load of the same name is expected to return the same file.
    EXPECT_EQ(TXG3DUtil::loadModel("flythrough"), file) << "cached";
    TXG3DUtil::buildFromScene(scene.getRoot(), file, "FlyCam");
    scene.update(0.0f);
    TXLightManager* lights = TXLightManager::createInstance(1);
    lights->setupLightStack(scene.getRoot(), 0);
    // The light stack is set up and applied to the built tree before the first frame renders.
    lights->applyLights(scene.getRoot(), true, 0);
    const char* files[] = {"flythrough"};
    TXAnimatedCamera camera(1, files, "FlyCam", 30.0f);
    ASSERT_TRUE(camera.isValid());
    scene.setCamera(&camera, false, 0.0f, nullptr, nullptr);
    camera.play(0, 0, false);

    Platform::Gl::PngFrameWriter frames;
    std::string error;
    ASSERT_TRUE(frames.Open(std::string(DAVIVOV_BUNDLE_DIR) + "/../engine-flythrough", &error))
        << error;
    Platform::Gl::FrameImage previous;
    int changed = 0;
    for (int f = 0; f < 25; ++f) {
        // The first frame uses a zero step so it shows the clip's start; each later frame advances
        // by 1 / 30.
        camera.update(f == 0 ? 0.0f : 1.0f / 30.0f);
        scene.update(1.0f / 30.0f);
        renderer().clear(Defs::kClearColorDepth);
        scene.doCullingAndSorting(nullptr);
        scene.doRender();
        const Platform::Gl::FrameImage image = ReadFrame();
        EXPECT_TRUE(frames.WriteImage(image, &error)) << error;
        // The previous image starts empty, so the first frame always counts as changed; each later
        // one counts only if its pixels differ from the frame before.
        changed += image.pixels != previous.pixels;
        previous = image;
    }
    EXPECT_EQ(changed, 25) << "every frame shows the scene from a new place";
    EXPECT_FALSE(camera.isPlaying()) << "the clip has ended";
    const TXVector3& end = camera.getCamera()->getWorldPosition();
    // After the final frame the camera is expected to rest at (9, 6, -6), within 1e-3.
    EXPECT_NEAR((end - TXVector3 {9, 6, -6}).length(), 0.0f, 1e-3f);
    EXPECT_TRUE(TestSupport::MatchesGolden(previous, "engine/flythrough_last.png", 3));
    scene.reset();
    // Pairs with createInstance above.
    TXLightManager::destroyInstance();
}

} // namespace
