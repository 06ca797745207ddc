// House and hotel slots: what the build screen previews, how a commit
// turns previews into animations, and the order in which a square's slots
// then build and fall; where each slot stands on its square.
#include "board/scene/BuildingStates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Row = std::vector<BuildingState>;
// The two rule sets differ only in their first field. The second is the house limit, 4 in both.
constexpr BuildingRules kClassic {false, 4};
constexpr BuildingRules kRush {true, 4};

// Asks PlannedSlotState about each of BuildingSlotCount(rules) slots and returns the row the build
// screen would preview when going from `houses` to `target`.
Row Plan(const BuildingRules& rules, int houses, int target)
{
    Row row;
    for (int slot = 0; slot < BuildingSlotCount(rules); ++slot)
        row.push_back(PlannedSlotState(rules, houses, target, slot));
    return row;
}

// A square whose build and destroy animations last three frames; the log
// lists every change as "slot:state".
struct Square {
    static constexpr int kAnimationFrames = 3;
    BuildingRules rules;
    Row states;
    int houses;
    // Starts at 0 and is passed to StepBuildingSlot on every step together with `houses`.
    int pending = 0;
    // Sized from `states`, which works only because `states` is declared, and so initialized,
    // before this member.
    std::vector<int> framesLeft = std::vector<int>(states.size(), 0);
    std::vector<std::string> log {};

    // Any change that starts a build or destroy animation restarts that slot's three-frame
    // counter. Every change is logged with the state's numeric value; 3 is kBuildingBuilt, as the
    // final rows below show.
    void set(int slot, BuildingState state)
    {
        states[slot] = state;
        if (state == kBuildingBuilding || state == kBuildingDestroying)
            framesLeft[slot] = kAnimationFrames;
        log.push_back(std::to_string(slot) + ":" + std::to_string(state));
    }
    // Slots are stepped in index order. A change made by a lower slot is therefore seen, and may
    // be counted down, when a higher slot is stepped in the same frame.
    void frame()
    {
        for (int slot = 0; slot < static_cast<int>(states.size()); ++slot) {
            bool animating = false;
            if (states[slot] == kBuildingBuilding || states[slot] == kBuildingDestroying)
                animating = --framesLeft[slot] > 0;
            for (const BuildingChange& c :
                StepBuildingSlot(rules, states, slot, animating, houses, pending))
                set(c.slot, c.state);
        }
    }
    void run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            frame();
    }
};

TEST(BuildingStatesTest, TheBuildScreenPreviewsFromTheRulesModel)
{
    struct Case {
        const char* what;
        BuildingRules rules;
        int houses;
        int target;
        Row expected;
    };
    using B = BuildingState;
    // Short names for the states, so each expected row fits on one line.
    const B e = kBuildingEmpty, add = kBuildingPreviewAdd, rem = kBuildingPreviewRemove,
            built = kBuildingBuilt;
    const Case cases[] = {
        {"three houses bought", kClassic, 0, 3, {add, add, add, e, e}},
        {"two of three sold", kClassic, 3, 1, {built, rem, rem, e, e}},
        {"hotel sold: houses come back", kClassic, 5, 4, {add, add, add, add, rem}},
        {"hotel bought: only the hotel shows", kClassic, 4, 5, {e, e, e, e, add}},
        {"a hotel stands alone", kClassic, 5, 5, {e, e, e, e, built}},
        {"two houses unchanged", kClassic, 2, 2, {built, built, e, e, e}},
        {"speed board: the target slot previews", kRush, 1, 2, {e, add, e, e}},
        {"speed board: the built level", kRush, 2, 2, {e, built, e, e}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Plan(c.rules, c.houses, c.target), c.expected);
    }
}

TEST(BuildingStatesTest, ANegativeHouseLimitLeavesSquaresWithoutSlots)
{
    EXPECT_EQ(BuildingSlotCount({false, -1}), 0);
    EXPECT_EQ(BuildingSlotCount(kClassic), 5);
    EXPECT_EQ(BuildingSlotCount(kRush), 4);
}

TEST(BuildingStatesTest, ThreeHousesBuildOneAfterTheOtherInSlotOrder)
{
    // Three houses are planned on an empty square with a target of 3.
    Square square {kClassic, Plan(kClassic, 0, 3), 3};
    CommitBuildingPreviews(square.rules, square.states);
    EXPECT_EQ(square.states,
        (Row {kBuildingBuilding, kBuildingWaitBuild, kBuildingWaitBuild, kBuildingEmpty,
            kBuildingEmpty}));
    // CommitBuildingPreviews sets slot 0 building directly, bypassing `set`, so its counter is
    // started by hand. The same happens at the other commits below.
    square.framesLeft[0] = Square::kAnimationFrames;
    square.run(20);
    // Each house starts in the frame its neighbour is built.
    EXPECT_EQ(square.log, (std::vector<std::string> {"1:4", "0:3", "2:4", "1:3", "2:3"}));
    EXPECT_EQ(square.states,
        (Row {kBuildingBuilt, kBuildingBuilt, kBuildingBuilt, kBuildingEmpty, kBuildingEmpty}));
}

TEST(BuildingStatesTest, SellingAHotelRemovesItAndRebuildsTheHousesInTurn)
{
    Square square {kClassic, Plan(kClassic, 5, 4), 4};
    CommitBuildingPreviews(square.rules, square.states);
    EXPECT_EQ(square.states,
        (Row {kBuildingWaitBuild, kBuildingWaitBuild, kBuildingWaitBuild, kBuildingWaitBuild,
            kBuildingEmpty}));
    square.run(30);
    // Slot 0 starts here through `set`, unlike the direct commits above. After that, each slot
    // starts when the one before it finishes, and is logged just before that one becomes built.
    EXPECT_EQ(square.log,
        (std::vector<std::string> {"0:4", "1:4", "0:3", "2:4", "1:3", "3:4", "2:3", "3:3"}));
    EXPECT_EQ(square.states,
        (Row {kBuildingBuilt, kBuildingBuilt, kBuildingBuilt, kBuildingBuilt, kBuildingEmpty}));
}

TEST(BuildingStatesTest, SoldHousesFallFromTheOuterOneInwards)
{
    // Starts from three houses with a target of one.
    Square square {kClassic, Plan(kClassic, 3, 1), 1};
    CommitBuildingPreviews(square.rules, square.states);
    EXPECT_EQ(square.states,
        (Row {kBuildingBuilt, kBuildingWaitDestroy, kBuildingDestroying, kBuildingEmpty,
            kBuildingEmpty}));
    square.framesLeft[2] = Square::kAnimationFrames;
    square.run(20);
    // The outer slot 2 falls first. Slot 1 changes state while it is still falling and becomes
    // empty only after slot 2 is gone, leaving just slot 0 built.
    EXPECT_EQ(square.log, (std::vector<std::string> {"1:6", "2:0", "1:0"}));
    EXPECT_EQ(square.states,
        (Row {kBuildingBuilt, kBuildingEmpty, kBuildingEmpty, kBuildingEmpty, kBuildingEmpty}));
}

TEST(BuildingStatesTest, TheSpeedBoardPreviewHoldsUntilCommitted)
{
    Square square {kRush, Plan(kRush, 1, 2), 2};
    // Before the commit, stepping leaves the rush board's preview as it is.
    square.run(10);
    EXPECT_EQ(square.states[1], kBuildingPreviewAdd) << "no frame step leaves a preview";
    EXPECT_TRUE(square.log.empty());
    CommitBuildingPreviews(square.rules, square.states);
    square.framesLeft[1] = Square::kAnimationFrames;
    square.run(10);
    EXPECT_EQ(square.log, (std::vector<std::string> {"1:3"}));
}

TEST(BuildingStatesTest, SlotMarkersFollowTheTargetAndTheHouseCount)
{
    // While managing: house slots below a hotel target, the hotel slot for it.
    EXPECT_TRUE(PlannedSlotMarker(kClassic, 3, 0));
    EXPECT_FALSE(PlannedSlotMarker(kClassic, 3, 4));
    EXPECT_FALSE(PlannedSlotMarker(kClassic, 4, 0));
    EXPECT_TRUE(PlannedSlotMarker(kClassic, 4, 4));
    EXPECT_TRUE(PlannedSlotMarker(kRush, 2, 1));
    EXPECT_FALSE(PlannedSlotMarker(kRush, 2, 2));
    // The group's slot layer.
    EXPECT_TRUE(SlotLayerMarker(kClassic, 3, false, true));
    EXPECT_FALSE(SlotLayerMarker(kClassic, 4, false, true));
    EXPECT_TRUE(SlotLayerMarker(kClassic, 4, true, true));
    EXPECT_FALSE(SlotLayerMarker(kClassic, 3, true, true));
    EXPECT_TRUE(SlotLayerMarker(kRush, 0, true, true));
    EXPECT_FALSE(SlotLayerMarker(kClassic, 0, false, false));
}

TEST(BuildingStatesTest, SlotsStandAlongTheColourBandOfEachSide)
{
    // A square at (10, 20), 4 wide and 6 deep; spacing 4.0929 / 4.
    const float s = 4.0928998f / 4;
    struct Case {
        BuildingRules rules;
        int side;
        int slot;
        bool hotel;
        BuildingPlacement expected;
    };
    // Houses step by s from s/2 along the band, offset 0.11 from its edge. The hotel stands at the
    // middle of the square: 10 + 4/2 = 12 on side 1, and 20 + 6/2 = 23 on side 4. Side 3 counts
    // from the far end, and sides 1 to 4 face 0, 3π/2, π and π/2.
    const Case cases[] = {
        {kClassic, 1, 1, false, {0.11f + 10 + s / 2 + s, 0.317f, 20.85f, 0}},
        {kClassic, 2, 0, false, {13.15f, 0.317f, 0.11f + 20 + s / 2, 4.712389f}},
        {kClassic, 3, 0, false, {10 + s / 2 + 3 * s - 0.11f, 0.317f, 25.15f, 3.14159265f}},
        {kClassic, 4, 3, false, {10.85f, 0.317f, 20 + s / 2 - 0.11f, 1.5707964f}},
        {kClassic, 1, 4, true, {0.11f + 12, 0.317f, 20.85f, 0}},
        {kRush, 4, 2, true, {10.85f, 0.317f, 23, 1.5707964f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " slot " << c.slot);
        const BuildingPlacement p
            = PlaceBuildingSlot(c.rules, c.side, 10, 20, 4, 6, c.slot, c.hotel);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
        EXPECT_NEAR(p.yaw, c.expected.yaw, 1e-5f);
    }
}

} // namespace
