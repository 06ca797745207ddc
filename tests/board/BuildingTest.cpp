// A house or hotel slot built from small models: its marker, its rest and
// animated nodes, the build and destroy clips and their particle effects.
#include "board/scene/Building.h"

#include "SceneParticles.h"
#include "engine/BuiltModel.h"

#include "engine/txanim/TXAnimationController.h"
#include "engine/txscene/TXGraphObject.h"

#include <memory>

namespace {

using tarnex::TXGraphObject;
using tarnex::TXVector3;

// A building's models: the classic board's house or the speed board's level-2
// hotel. The animated building's roof rises over 10 frames when built and
// sinks when destroyed.
struct BuildingModels {
    explicit BuildingModels(
        const std::string& name = "housebuild", const std::string& groupName = "housebuild_group")
    {
        // One slot model holds both markers; Building shows one of them according to its hotel
        // flag and hides the other.
        slot = EngineTest::BuildModel(R"({"nodes": [
            {"name": "HouseSlotModel", "position": [0, 0.5, 0]},
            {"name": "HotelSlotGroup", "position": [0, 0.5, 0]}]})");
        // The rest node sits at (2, 0, 3) inside the model.
        rest = EngineTest::BuildModel(
            R"({"nodes": [{"name": ")" + name + R"(", "position": [2, 0, 3]}]})");
        // The build and destroy models share this group and its roof node, and differ only in the
        // roof's keys.
        const std::string group = R"({"nodes": [{"name": ")" + groupName + R"("},
            {"name": "roof", "parent": ")"
            + groupName + R"(", "link": 7}],
            "animations": [{"node": "roof", "keys": [)";
        build = EngineTest::BuildModel(group
            + R"({"frame": 0, "position": [0, 0, 0]}, {"frame": 9, "position": [0, 1, 0]}]}]})");
        destroy = EngineTest::BuildModel(group
            + R"({"frame": 0, "position": [0, 1, 0]}, {"frame": 9, "position": [0, -1, 0]}]}]})");
    }
    std::unique_ptr<EngineTest::LoadedModel> slot, rest, build, destroy;
};

class BuildingTest : public ::testing::Test {
protected:
    BuildingTest()
    {
        // Moving the band to x = 10 puts the rest node at (12, 0, 3) on the board. That is where
        // the particle test expects the build effect to start.
        board.addChild(band);
        band->setLocalPosition(10.0f, 0.0f, 0.0f);
    }
    void add(Building& b, BuildingModels& m, bool withSlot = true)
    {
        // When withSlot is false a null slot file is passed, as for the speed board's hotel.
        b.addBuildingToScene(band, withSlot ? &m.slot->file : nullptr, &m.rest->file,
            &m.build->file, &m.destroy->file);
        // Updating the board with every bit lets the checks read transforms that are already
        // resolved.
        board.update(0.0f, TXGraphObject::kAllBits);
    }
    TXGraphObject* roof(Building& b) { return TXGraphObject::findByName(b.getRoot(), "roof"); }
    // Steps the building and then the board by 1/30 s, n times.
    void frames(Building& b, int n)
    {
        for (int i = 0; i < n; ++i) {
            b.update(1.0f / 30.0f);
            board.update(1.0f / 30.0f, TXGraphObject::kAllBits);
        }
    }

    // Records which of the three effect ids are started and where.
    BoardTest::SceneParticles particles {
        Building::kBuildEffectId, Building::kDestroyEffectId, Building::kBuiltEffectId};
    TXGraphObject board {nullptr, 0};
    TXGraphObject* band = new TXGraphObject(nullptr, 0); // owned by the board
    BuildingModels models;
};

TEST_F(BuildingTest, HousesAndHotelsShowTheirOwnMarker)
{
    struct Case {
        bool hotel;
        const char* shown;
        const char* hidden;
        float scale;
    };
    // The house marker is widened by 1.15 on x and z; the hotel marker keeps its scale.
    for (const Case& k : {Case {false, "HouseSlotModel", "HotelSlotGroup", 1.15f},
             Case {true, "HotelSlotGroup", "HouseSlotModel", 1.0f}}) {
        SCOPED_TRACE(k.shown);
        Building b;
        b.setHotel(k.hotel);
        add(b, models);
        ASSERT_NE(b.getSlotNode(), nullptr);
        EXPECT_STREQ(b.getSlotNode()->getName(), k.shown);
        EXPECT_TRUE(b.getSlotNode()->isEnabled());
        EXPECT_FALSE(TXGraphObject::findByName(b.getSlotRoot(), k.hidden)->isEnabled());
        EXPECT_EQ(b.getSlotNode()->getLocalScale(), TXVector3(k.scale, 1.0f, k.scale));
        // The marker is lowered by 0.28 from the model's height of 0.5.
        EXPECT_NEAR(b.getSlotNode()->getLocalPosition().y, 0.5f - 0.28f, 1e-6f);
        EXPECT_EQ(b.getSlotNode()->getRenderOrder(), 1);
        EXPECT_EQ(b.getSlotNode()->getModifierMaterialCount(), 1u);
        // The building stands on the band, its marker beside the band on the board.
        EXPECT_EQ(b.getRoot()->getParent(), band);
        EXPECT_EQ(b.getSlotRoot()->getParent(), &board);
        EXPECT_FALSE(b.getStaticNode()->isEnabled());
        EXPECT_FALSE(b.getAnimatedGroup()->isEnabled());
        b.showSlot(false);
        EXPECT_FALSE(b.getSlotNode()->isEnabled());
    }
}

TEST_F(BuildingTest, BuildingPlaysItsClipThenStandsAtRest)
{
    Building b;
    add(b, models);
    // Playing a clip hides the static node, shows the animated group and starts the build effect.
    b.playAnimation(Building::kClipBuild);
    EXPECT_TRUE(b.isAnimating());
    EXPECT_FALSE(b.getStaticNode()->isEnabled());
    EXPECT_TRUE(b.getAnimatedGroup()->isEnabled());
    EXPECT_EQ(particles.started(), std::vector<unsigned> {Building::kBuildEffectId});
    ASSERT_EQ(particles.effects().size(), 1u);
    EXPECT_EQ(particles.effects()[0]->position, TXVector3(12.0f, 0.0f, 3.0f))
        << "at the building's place on the board";
    frames(b, 5);
    EXPECT_GT(roof(b)->getLocalPosition().y, 0.2f);
    EXPECT_TRUE(b.isAnimating());
    // After 15 frames in all, the clip has ended and the built effect has started as well.
    frames(b, 10);
    EXPECT_FALSE(b.isAnimating());
    EXPECT_EQ(particles.started(),
        (std::vector<unsigned> {Building::kBuildEffectId, Building::kBuiltEffectId}));
    EXPECT_TRUE(b.getAnimatedGroup()->isEnabled()) << "until the board shows it at rest";
    // The switch back to the static node happens only when showStatic is called.
    b.showStatic();
    EXPECT_TRUE(b.getStaticNode()->isEnabled());
    EXPECT_FALSE(b.getAnimatedGroup()->isEnabled());
}

TEST_F(BuildingTest, DestroyingUsesTheDestroyModelsClip)
{
    Building b;
    add(b, models);
    b.playAnimation(Building::kClipDestroy);
    frames(b, 15);
    EXPECT_FALSE(b.isAnimating());
    // The roof ends at the destroy clip's last key, y = -1, and only the destroy effect starts.
    EXPECT_NEAR(roof(b)->getLocalPosition().y, -1.0f, 1e-4f);
    EXPECT_EQ(particles.started(), std::vector<unsigned> {Building::kDestroyEffectId});
}

TEST_F(BuildingTest, SpeedBoardHotelsWithoutMarker)
{
    BuildingModels hotel("hotelbuild_02", "hotelbuild_group_02");
    Building b;
    b.setHotel(true);
    // A speed-board hotel has no slot model, so no marker node is created.
    add(b, hotel, false);
    EXPECT_EQ(b.getSlotNode(), nullptr);
    b.showSlot(true); // no marker: nothing to show
    ASSERT_NE(b.getStaticNode(), nullptr);
    EXPECT_STREQ(b.getStaticNode()->getName(), "hotelbuild_02");
    EXPECT_STREQ(b.getAnimatedGroup()->getName(), "hotelbuild_group_02");
}

TEST_F(BuildingTest, FreeingLeavesAnEmptySlotThatIgnoresEverything)
{
    Building b;
    add(b, models);
    // Freeing removes the building from the band and clears its root. The calls that follow then
    // do nothing and start no effect.
    b.free();
    EXPECT_EQ(band->getFirstChild(), nullptr);
    EXPECT_EQ(b.getRoot(), nullptr);
    b.playAnimation(Building::kClipBuild);
    b.update(1.0f);
    b.showStatic();
    EXPECT_FALSE(b.isAnimating());
    EXPECT_TRUE(particles.started().empty());
}

} // namespace
