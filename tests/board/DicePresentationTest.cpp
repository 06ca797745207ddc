// The dice on the board's nodes: models take the bodies' poses, shadows follow
// them, the fade reaches the models' meshes, the particle effect of a die
// offered for a throw, and the hit test through the picking ray.
#include "DiceFixture.h"

#include "SceneParticles.h"

#include "engine/txmaterial/TXMaterial.h"
#include "engine/txscene/TXGraphObject.h"

#include <memory>

namespace {

using namespace DiceTest;
using tarnex::TXGraphObject;
using tarnex::TXVector3;

// A die's model as the board loads it: a group holding the die's mesh.
class MeshNode : public TXGraphObject {
public:
    MeshNode()
        : TXGraphObject(nullptr, 0)
    {
        setNodeType(kMesh);
    }
};

struct DieModel {
    DieModel() { group.addChild(mesh); }
    TXGraphObject group {nullptr, 0};
    MeshNode* mesh = new MeshNode; // owned by the group
    TXGraphObject shadow {nullptr, 0};
};

class DicePresentationTest : public DiceFixture {
protected:
    DicePresentationTest()
    {
        dice.setDiceModels(&models[0].group, &models[1].group, &models[2].group);
        dice.setDiceShadows(&models[0].shadow, &models[1].shadow, &models[2].shadow);
    }
    DieModel models[3];
};

TEST_F(DicePresentationTest, ModelsAndShadowsFollowTheBodies)
{
    for (const DieModel& m : models)
        EXPECT_EQ(m.shadow.getRenderOrder(), -1);
    dice.rollDice(false);
    ASSERT_GT(runToRest(), 0.0f);
    TXVector3 pos[3];
    dice.getDiePos(pos[0], pos[1], pos[2]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TXVector3 body = dice.getDie(i)->getPosition();
        EXPECT_EQ(models[i].group.getLocalPosition(), body);
        EXPECT_EQ(pos[i], body);
        TXVector3 shadowAt;
        float scale = 0.0f;
        DiceManager::getShadowPlacement(body, shadowAt, scale);
        EXPECT_EQ(models[i].shadow.getLocalPosition(), shadowAt);
        EXPECT_EQ(models[i].shadow.getLocalScale(), TXVector3(scale, scale, scale));
    }
}

TEST(DiceWithoutModelsTest, LeaveTheirPositionsAndMissTouches)
{
    FakeHost host;
    DiceManager dice;
    dice.setHost(&host);
    dice.init(false);
    TXVector3 kept[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    dice.getDiePos(kept[0], kept[1], kept[2]);
    EXPECT_EQ(kept[2], TXVector3(7, 8, 9));
    EXPECT_FALSE(dice.touchActivatesDice(300, 300, anyCamera()));
}

TEST_F(DicePresentationTest, TheFadeIsLaidOverTheMeshesOnce)
{
    dice.setDiceModels(&models[0].group, &models[1].group, &models[2].group); // a second load
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(models[i].group.getModifierMaterialCount(), 0u) << "a group is never drawn";
        ASSERT_EQ(models[i].mesh->getModifierMaterialCount(), 1u);
    }
}

// The hit test's plane lies at die 1's model height; the fixture's ray looks
// straight down, pixel (x, y) over (x / 10 - 30, y / 10 - 30).
TEST_F(DicePresentationTest, ATouchHitsTheDiceAreaAtTheModelsHeight)
{
    models[0].group.setLocalPosition(0.0f, 5.0f, 0.0f);
    const TXVector3 c = dice.getGroupCentre();
    const auto px = [](float world) { return int((world + 30.0f) * 10.0f); };
    struct Case {
        float dx, dz;
        bool hit;
    };
    for (const Case& k : {Case {0, 0, true}, Case {5.3f, 0, true}, Case {0, 3.6f, false},
             Case {5.0f, 2.5f, false}, Case {-5.0f, 1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << k.dx << ", " << k.dz);
        EXPECT_EQ(dice.touchActivatesDice(px(c.x + k.dx), px(c.z + k.dz), anyCamera()), k.hit);
    }
}

class DiceEffectTest : public DicePresentationTest {
protected:
    ~DiceEffectTest() override { dice.playParticleEffect(false); }
    int running() const { return particles.running(); }

    BoardTest::SceneParticles particles {Die::kTouchEffectId};
    tarnex::TXParticleSystem& system = particles.system;
};

TEST_F(DiceEffectTest, EachDieInPlayPlaysTheEffectUntilTurnedOff)
{
    dice.playParticleEffect(true);
    EXPECT_EQ(running(), 2) << "the speed die is not in play";
    tarnex::TXRunningParticleEffect* first = dice.getDie(0)->getRunningEffect();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), &models[0].group);
    dice.playParticleEffect(true);
    EXPECT_EQ(first->elapsed, -1) << "a second start ends the first";
    tarnex::TXRunningParticleEffect* second = dice.getDie(0)->getRunningEffect();
    dice.playParticleEffect(false);
    dice.playParticleEffect(false);
    EXPECT_EQ(second->elapsed, -1);
    EXPECT_EQ(dice.getDie(0)->getRunningEffect(), nullptr);
}

TEST_F(DiceEffectTest, AnEffectTheSystemEndedIsNotEndedAgain)
{
    dice.playParticleEffect(true);
    tarnex::TXRunningParticleEffect* old = dice.getDie(0)->getRunningEffect();
    system.resetSystem(); // e.g. the board unloads: every effect ends
    EXPECT_EQ(dice.getDie(0)->getRunningEffect(), nullptr);
    // Someone else's effect lands in the slot the die's effect had.
    tarnex::TXRunningParticleEffect* other = nullptr;
    for (int i = 0; i < 100 && other != old; ++i)
        other = system.startEffect({}, {}, Die::kTouchEffectId, nullptr);
    ASSERT_EQ(other, old);
    dice.playParticleEffect(false);
    EXPECT_TRUE(other->inUse);
    EXPECT_NE(other->elapsed, -1) << "the other effect keeps running";
}

} // namespace
