// The two frame-driven motions of a control: following the pointer, and the
// scale-and-move animations, stepped once per frame (1/30 s).
#include "ui/ulvo/MemberFunctor.h"
#include "ui/ulvo/UlvoControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Ulvo::UlvoControl;
constexpr float kFrame = 1.0f / 30.0f;

// Each Drag call moves the control a fifth of the way from where it is to the target. The first
// call goes 0 + 100 / 5 = 20, and the second goes 20 + (100 - 20) / 5 = 36. A target only 4 units
// away counts as reached, so the control stays put and is not moving.
TEST(ControlMotion, DragStepsAFifthOfTheWayUntilItIsClose)
{
    UlvoControl control({0, 0}, {10, 10}, 9);
    control.Drag(100, 0);
    EXPECT_FLOAT_EQ(control.GetPosition().x, 20);
    EXPECT_FLOAT_EQ(control.GetPosition().y, 0);
    control.Drag(100, 0);
    EXPECT_FLOAT_EQ(control.GetPosition().x, 36); // a fifth of the remaining 80

    UlvoControl near({0, 0}, {10, 10}, 9);
    near.Drag(4, 0);
    EXPECT_EQ(near.GetPosition().x, 0);
    EXPECT_FALSE(near.IsMoving());
    // Diagonal: a fifth of the distance along the line.
    UlvoControl diagonal({0, 0}, {10, 10}, 9);
    // The distance to (30, 40) is 50, so a fifth of it is 10. That 10 is split in the 3 : 4 ratio
    // of the line, giving 6 and 8.
    diagonal.Drag(30, 40);
    EXPECT_FLOAT_EQ(diagonal.GetPosition().x, 6);
    EXPECT_FLOAT_EQ(diagonal.GetPosition().y, 8);
}

// A control set to follow the pointer takes the pointer position as its target while the pointer
// is down. On release it heads back to its home position. Both moves step by a fifth per Update.
TEST(ControlMotion, AFollowerChasesThePointerAndReturnsHome)
{
    UlvoControl root({0, 0}, {400, 400}, 9);
    auto* follower = new UlvoControl({50, 50}, {20, 20}, 9);
    root.AddToChildren(follower);
    follower->SetFollowPointer(true);
    follower->SetHomePosition({50, 50});
    // The tree metrics are brought up to date before events are pumped. The pointer-down at (55,
    // 55) falls inside the follower's 20 x 20 area at (50, 50).
    root.UpdateTreeMetrics({}, 1);
    root.PumpEvent(UlvoControl::kPointerDown, 1, 55, 55);
    // The move sets the follower's target straight to the pointer position. The follower itself
    // has not moved yet.
    root.PumpEvent(UlvoControl::kPointerMove, 1, 250, 50);
    EXPECT_TRUE(follower->IsMoving());
    EXPECT_EQ(follower->GetTarget().x, 250);
    // One frame covers a fifth of the 200 units to the target: 50 + 40 = 90.
    root.Update(kFrame);
    EXPECT_FLOAT_EQ(follower->GetPosition().x, 90); // 50 + 200 / 5
    // Sixty more frames bring it close enough that it stops moving. It ends within 5 units of the
    // pointer.
    for (int i = 0; i < 60; ++i)
        root.Update(kFrame);
    EXPECT_FALSE(follower->IsMoving());
    EXPECT_NEAR(follower->GetPosition().x, 250, 5);

    // The metrics are refreshed again because the follower has moved since the last update.
    root.UpdateTreeMetrics({}, 1);
    // Releasing the pointer starts the return towards the home position (50, 50) set earlier.
    root.PumpEvent(UlvoControl::kPointerUp, 1, 250, 50);
    EXPECT_TRUE(follower->IsReturning());
    // While it returns, moves do not retarget it.
    for (int i = 0; i < 60; ++i)
        root.Update(kFrame);
    EXPECT_FALSE(follower->IsReturning());
    EXPECT_NEAR(follower->GetPosition().x, 50, 5);
    // A hidden control does not move.
    follower->SetVisible(false);
    follower->Drag(300, 300);
    const float x = follower->GetPosition().x;
    follower->Update(kFrame);
    EXPECT_EQ(follower->GetPosition().x, x);
}

// The shared step counter tags each log entry, so a test can see on which ScaleAndMoveAnimate call
// a handler fired.
struct Events {
    std::vector<std::string> log;
    int step = 0;
    void Trigger(UlvoControl*) { log.push_back("trigger " + std::to_string(step)); }
    void Loaded(UlvoControl*) { log.push_back("loaded " + std::to_string(step)); }
    void Unloaded(UlvoControl*) { log.push_back("unloaded " + std::to_string(step)); }
};

// Binds the three handlers to member functions of events. Events must outlive every call the
// control makes through them.
void Listen(UlvoControl& control, Events& events)
{
    using Binder = Ulvo::MemberFunctor1<Events, UlvoControl*>;
    control.SetLoadTriggerHandler(UlvoControl::ControlHandler(Binder(&events, &Events::Trigger)));
    control.SetLoadFinishedHandler(UlvoControl::ControlHandler(Binder(&events, &Events::Loaded)));
    control.SetUnloadFinishedHandler(
        UlvoControl::ControlHandler(Binder(&events, &Events::Unloaded)));
}

// The load animation has ten scale entries. The trigger handler fires when half of them are used,
// on call 6. The finished handler fires on call 11, the call after the last entry. Call 12 finds
// nothing running and logs nothing.
TEST(ControlMotion, ALoadAnimationTriggersHalfWayAndFinishesAfterItsList)
{
    UlvoControl control({0, 0}, {100, 50}, 9);
    Events events;
    Listen(control, events);
    const std::vector<float> scales(10, 1.0f);
    control.SetAnimationScales(scales, scales, UlvoControl::kAnimationLoad);
    control.RunLoadAnimation(0.5f);
    // The loop variable is the counter itself, so each handler logs the number of the call that
    // fired it.
    for (events.step = 1; events.step <= 12; ++events.step)
        control.ScaleAndMoveAnimate();
    EXPECT_EQ(events.log, (std::vector<std::string> {"trigger 6", "loaded 11"}));
    EXPECT_FALSE(control.IsScaleAndMoveAnimating());
    EXPECT_EQ(control.GetScaleAndMoveType(), UlvoControl::kAnimationNone);
    // The trigger fires once in the control's life.
    events.log.clear();
    // A fraction of 0 would trigger at once, but the trigger has already fired. Only the finish is
    // logged, again on call 11.
    control.RunLoadAnimation(0.0f);
    for (events.step = 1; events.step <= 11; ++events.step)
        control.ScaleAndMoveAnimate();
    EXPECT_EQ(events.log, (std::vector<std::string> {"loaded 11"}));
}

// Each step multiplies the default scale by the entries for that step: the first list scales x and
// the second scales y. The position moves by half the unscaled size times the change in scale,
// which keeps the centre in place.
TEST(ControlMotion, ScaleAndMoveGrowsAboutTheCentre)
{
    UlvoControl control({100, 100}, {100, 50}, 9);
    control.SetDefaultScale({2, 1});
    control.SetAnimationScales({0.5f, 1.0f}, {1.0f, 2.0f}, UlvoControl::kAnimationPress);
    control.SetScaleAndMoveAnimating(true, UlvoControl::kAnimationPress);
    // The extent before the first step counts as 0.
    control.ScaleAndMoveAnimate();
    EXPECT_FLOAT_EQ(control.GetPosition().x, 100 - 50 * 2 * 0.5f);
    EXPECT_FLOAT_EQ(control.GetPosition().y, 100 - 50 * 1 * 0.5f);
    EXPECT_FLOAT_EQ(control.GetScale().x, 1);
    EXPECT_FLOAT_EQ(control.GetScale().y, 1);
    // Step 2 gives a scale of 2 in both directions, a change of 1 each. x goes 50 − 50 = 0 and y
    // goes 75 − 25 = 50.
    control.ScaleAndMoveAnimate();
    EXPECT_FLOAT_EQ(control.GetPosition().x, 50 - 50 * 2 * 0.5f);
    EXPECT_FLOAT_EQ(control.GetPosition().y, 75 - 50 * 1 * 0.5f);
    EXPECT_FLOAT_EQ(control.GetScale().x, 2);
    EXPECT_FLOAT_EQ(control.GetScale().y, 2);
    control.ScaleAndMoveAnimate(); // the list is used up; the last scale stays
    EXPECT_FALSE(control.IsScaleAndMoveAnimating());
    EXPECT_FLOAT_EQ(control.GetScale().x, 2);
}

TEST(ControlMotion, FinishedHandlersFireByTypeAndMayStartTheNextAnimation)
{
    UlvoControl control({0, 0}, {10, 10}, 9);
    Events events;
    Listen(control, events);
    // Stopping an animation calls the finished handler for its own type. Of these three stops,
    // only the unload one reaches a handler.
    control.SetScaleAndMoveAnimating(false, UlvoControl::kAnimationUnload);
    control.SetScaleAndMoveAnimating(false, UlvoControl::kAnimationPress);
    control.SetScaleAndMoveAnimating(false, UlvoControl::kAnimationNone);
    EXPECT_EQ(events.log, (std::vector<std::string> {"unloaded 0"}));

    // A load-finished handler that starts the unload animation.
    struct Chain {
        UlvoControl* control;
        void Loaded(UlvoControl*)
        {
            control->SetScaleAndMoveAnimating(true, UlvoControl::kAnimationUnload);
        }
    } chain {&control};
    // This replaces the logging load handler, so finishing the load no longer writes to the log.
    control.SetLoadFinishedHandler(UlvoControl::ControlHandler(
        Ulvo::MemberFunctor1<Chain, UlvoControl*>(&chain, &Chain::Loaded)));
    control.SetAnimationScales({1.0f}, {1.0f}, UlvoControl::kAnimationUnload);
    // No load scales were ever set here, so the first call ends the load. Its handler starts the
    // unload inside that same call, which leaves the unload running.
    control.SetScaleAndMoveAnimating(true, UlvoControl::kAnimationLoad); // empty list
    control.ScaleAndMoveAnimate();
    EXPECT_TRUE(control.IsScaleAndMoveAnimating());
    EXPECT_EQ(control.GetScaleAndMoveType(), UlvoControl::kAnimationUnload);
    events.log.clear();
    // The first call uses the single unload entry, and the second ends the unload. The step
    // counter was never advanced, so the entry reads 0.
    control.ScaleAndMoveAnimate();
    control.ScaleAndMoveAnimate();
    EXPECT_EQ(events.log, (std::vector<std::string> {"unloaded 0"}));
    // Types outside 0 to 3 are ignored by SetAnimationScales and end at once.
    control.SetAnimationScales({1.0f}, {1.0f}, UlvoControl::AnimationType(4));
    control.SetScaleAndMoveAnimating(true, UlvoControl::AnimationType(4));
    control.ScaleAndMoveAnimate();
    EXPECT_FALSE(control.IsScaleAndMoveAnimating());
}

} // namespace
