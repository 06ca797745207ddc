// The engine helpers of the display utilities over real scene nodes: the
// shared particle system, modifier materials and a camera made from a node.
#include "flow/Utils.h"

#include "engine/tx2d/TXBitmapFont.h"
#include "engine/txcamera/TXCamera.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txparticle/TXParticleSystem.h"
#include "engine/txscene/TXGraphObject.h"
#include "shell/content/ContentManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tarnex::TXCamera;
using tarnex::TXGraphObject;
using tarnex::TXMaterial;
using tarnex::TXParticleSystem;
using tarnex::TXVector3;

TEST(UtilsParticles, OneSharedSystemForTheContentManagerUntilShutdown)
{
    // The three font pointers start empty, and nothing in this test makes them.
    EXPECT_FALSE(Utils::s_spFontMain);
    EXPECT_FALSE(Utils::s_spFontMainS);
    EXPECT_FALSE(Utils::s_spFontDark);

    // With null arguments a system is still made: room for 1024 particles, definitions 0 to 63 but
    // none at 64, start by id and depth test on, depth write off.
    Utils::initParticleSystem(nullptr, nullptr);
    TXParticleSystem* system = Utils::s_pParticleSystem;
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getCapacity(), 1024);
    EXPECT_NE(system->getDefinition(63), nullptr);
    EXPECT_EQ(system->getDefinition(64), nullptr);
    EXPECT_EQ(system->flags & TXParticleSystem::kStartById, TXParticleSystem::kStartById);
    EXPECT_EQ(system->flags & TXParticleSystem::kDepthWrite, 0u);
    EXPECT_EQ(system->flags & TXParticleSystem::kDepthTest, TXParticleSystem::kDepthTest);
    // After init this function pointer is set and returns the shared system, which is how the
    // content manager reaches it.
    ASSERT_NE(ContentManager::sGetParticleSystem, nullptr);
    EXPECT_EQ(ContentManager::sGetParticleSystem(), system);

    // Made again, the first system is freed (the leak check of the sanitizer
    // build sees it) and the content manager gets the new one.
    Utils::initParticleSystem(nullptr, nullptr);
    // The content manager now sees the replacement, not the freed first system.
    EXPECT_EQ(ContentManager::sGetParticleSystem(), Utils::s_pParticleSystem);

    // Shutdown clears both the shared pointer and what the content manager sees; a second shutdown
    // with nothing left must also get through.
    Utils::shutdown();
    EXPECT_EQ(Utils::s_pParticleSystem, nullptr);
    EXPECT_EQ(ContentManager::sGetParticleSystem(), nullptr);
    Utils::shutdown();
    // The pointer is cleared so later tests in the process start without it.
    ContentManager::sGetParticleSystem = nullptr;
}

// A node of the mesh type without mesh data; only its type matters here.
class MeshNode : public TXGraphObject {
public:
    MeshNode()
        : TXGraphObject(nullptr, 0)
    {
        // The mesh type is what the only-meshes option checks.
        setNodeType(kMesh);
    }
};

class UtilsMaterials : public ::testing::Test {
protected:
    UtilsMaterials()
    {
        // Each material starts with one reference held by the fixture, so every count above 1 is
        // held by a node.
        for (TXMaterial* m : {&base, &modifier})
            m->addRef(); // held by the test
    }
    // The node's materials in drawing order, its own left out.
    static std::vector<TXMaterial*> modifiersOf(TXGraphObject& node)
    {
        // The list is static and shared; clearing it before and after keeps other pushes out of
        // this node's result.
        TXGraphObject::s_renderingMaterials.clear();
        node.pushMaterialsForRendering(0);
        std::vector<TXMaterial*> list;
        for (const auto& info : TXGraphObject::s_renderingMaterials)
            list.push_back(info.material);
        TXGraphObject::s_renderingMaterials.clear();
        return list;
    }

    TXMaterial base;
    TXMaterial modifier;
};

TEST_F(UtilsMaterials, PushesOntoTheNodeUnlessOnlyMeshesExcludeIt)
{
    struct Case {
        const char* what;
        bool mesh;
        bool onlyMeshes;
        bool overBase;
        bool withBase;
        std::vector<TXMaterial*> expected;
    };
    // A plain node takes the modifier unless only meshes are allowed; over the base pushes the
    // node's own material first, then the modifier; with no own material only the modifier goes
    // on.
    const Case cases[] = {
        {"plain node, any node", false, false, false, true, {&modifier}},
        {"mesh, only meshes", true, true, false, true, {&modifier}},
        {"plain node, only meshes: unchanged", false, true, false, true, {}},
        {"over the base", true, true, true, true, {&base, &modifier}},
        {"over the base without one", false, false, true, false, {&modifier}},
        {"over the base, plain node, only meshes: unchanged", false, true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            MeshNode mesh;
            TXGraphObject plain(nullptr, 0);
            TXGraphObject& node = c.mesh ? static_cast<TXGraphObject&>(mesh) : plain;
            if (c.withBase)
                node.setOwnMaterial(&base);
            node.update(0.0f, TXGraphObject::kAllBits); // clears the dirty bits
            // Read after setOwnMaterial, so the node's own reference to base is already counted.
            const uint16_t baseRefs = base.getRefCount();

            const bool done = c.overBase
                ? Utils::pushModifierMaterialOverBase(&node, &modifier, c.onlyMeshes)
                : Utils::pushModifierMaterial(&node, &modifier, c.onlyMeshes);
            // The call reports success even when the only-meshes option leaves the node unchanged.
            EXPECT_TRUE(done);
            EXPECT_EQ(modifiersOf(node), c.expected);
            const bool changed = !c.expected.empty();
            // Materials are marked dirty only when a modifier was pushed.
            EXPECT_EQ(node.getDirtyFlags() & TXGraphObject::kDirtyMaterials,
                changed ? TXGraphObject::kDirtyMaterials : 0u);
            // A pushed modifier holds a second reference besides the fixture's.
            EXPECT_EQ(modifier.getRefCount(), changed ? 2 : 1);
            // Base gains one reference only when it is pushed as a modifier, in the over-base
            // case.
            EXPECT_EQ(base.getRefCount(), baseRefs + (c.expected.size() == 2 ? 1 : 0));
        }
        // The nodes gave their references back.
        EXPECT_EQ(modifier.getRefCount(), 1);
        EXPECT_EQ(base.getRefCount(), 1);
    }
}

TEST_F(UtilsMaterials, NullNodeOrMaterialIsRefused)
{
    TXGraphObject node(nullptr, 0);
    // Each null argument returns false and leaves the node without modifiers.
    EXPECT_FALSE(Utils::pushModifierMaterial(nullptr, &modifier, false));
    EXPECT_FALSE(Utils::pushModifierMaterial(&node, nullptr, false));
    EXPECT_FALSE(Utils::pushModifierMaterialOverBase(nullptr, &modifier, false));
    EXPECT_FALSE(Utils::pushModifierMaterialOverBase(&node, nullptr, false));
    EXPECT_EQ(node.getModifierMaterialCount(), 0u);
}

class UtilsCamera : public ::testing::Test {
protected:
    UtilsCamera()
    {
        // Owned by root once it is added as a child.
        camera = new TXCamera;
        camera->setName("CamOverview");
        root.setName("BoardModel");
        root.addChild(camera);
        // Updating root computes the camera's world transform before any test reads it.
        root.update(0.0f, TXGraphObject::kAllBits);
    }
    // Places the camera at `position` with forward `d` and up `u` (square).
    void place(TXGraphObject& node, TXVector3 position, TXVector3 d, TXVector3 u)
    {
        node.setLocalPosition(position);
        node.setLocalDirection(d, u);
    }

    TXGraphObject root {nullptr, 0};
    TXCamera* camera = nullptr; // owned by root
};

void ExpectNear(const TXVector3& actual, const TXVector3& expected)
{
    // Tolerance of 1e-4 per component.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(UtilsCamera, LooksAtTheGroundAsFarAsItIsAboveIt)
{
    struct Case {
        TXVector3 position;
        TXVector3 d, u;
        TXVector3 target; // position + height x normalised (u x d)
    };
    const Case cases[] = {
        // 10 above the ground, tilted: u x d = (0, -0.8, -0.6).
        {{3, 10, -2}, {0, -0.6f, 0.8f}, {1, 0, 0}, {3, 2, -8}},
        // 4 below the ground: the height counts unsigned.
        {{1, -4, 1}, {0, -0.6f, 0.8f}, {1, 0, 0}, {1, -7.2f, -1.4f}},
        // A target component under 0.0001 becomes exactly 0.
        {{0.00005f, 5, 2}, {0, -0.6f, 0.8f}, {1, 0, 0}, {0, 1, -1}},
    };
    // Case two: u x d = (0, -0.8, -0.6) and the height |-4| = 4, so the offset is (0, -3.2, -2.4)
    // and the target (1, -7.2, -1.4). Case three: height 5 gives (0, -4, -3), so x would stay
    // 0.00005 and is set to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.y);
        place(*camera, c.position, c.d, c.u);
        // Flags cleared so that kLookAt being set afterwards shows the call set it.
        camera->setCameraFlags(0);

        Utils::addCameraFromRoot(&root, "CamOverview");

        ExpectNear(camera->getTarget(), c.target);
        // Checked exactly because the 1e-4 tolerance alone would accept 0.00005.
        EXPECT_EQ(camera->getTarget().x == 0.0f, c.target.x == 0.0f);
        const TXVector3 offset = camera->getTarget() - c.position;
        // The distance to the target equals the absolute height.
        EXPECT_NEAR(offset.length(), std::fabs(c.position.y), 1e-4f);
        // The camera now looks at its target, with the world's up.
        ExpectNear(camera->getLocalDirection().normalized(), offset.normalized());
        ExpectNear(camera->getUp(), {0, 1, 0});
        ExpectNear(camera->getDirection(), {1, 0, 0});
        EXPECT_EQ(camera->getCameraFlags() & TXCamera::kLookAt, TXCamera::kLookAt);
        // The camera keeps its place; only where it looks changes.
        ExpectNear(camera->getWorldPosition(), c.position);
    }
}

TEST_F(UtilsCamera, AMissingNameOrANodeThatIsNoCameraChangesNothing)
{
    // Owned by root after addChild.
    auto* plain = new TXGraphObject(nullptr, 0);
    plain->setName("PlainMarker");
    root.addChild(plain);
    place(*plain, {3, 10, -2}, {0, -0.6f, 0.8f}, {1, 0, 0});
    place(*camera, {3, 10, -2}, {0, -0.6f, 0.8f}, {1, 0, 0});
    camera->setCameraFlags(0);

    // A missing name, a node that is no camera, a null name and a null root each leave both nodes
    // as placed, the camera's flags at 0 and its target at the origin.
    Utils::addCameraFromRoot(&root, "NoSuchNode");
    Utils::addCameraFromRoot(&root, "PlainMarker");
    Utils::addCameraFromRoot(&root, nullptr);
    Utils::addCameraFromRoot(nullptr, "CamOverview");

    for (TXGraphObject* node : {static_cast<TXGraphObject*>(camera), plain}) {
        ExpectNear(node->getLocalDirection(), {0, -0.6f, 0.8f});
        ExpectNear(node->getLocalUp(), {1, 0, 0});
        ExpectNear(node->getLocalPosition(), {3, 10, -2});
    }
    EXPECT_EQ(camera->getCameraFlags(), 0u);
    ExpectNear(camera->getTarget(), {0, 0, 0});
}

} // namespace
