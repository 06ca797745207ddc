// Property animations: eases, animation objects, players and the manager's
// walk, played on controls through PlayAnimation.
#include "ui/gamecontrols/AnimationEases.h"
#include "ui/ulvo/MemberFunctor.h"
#include "ui/ulvo/UlvoControl.h"
#include "ui/ulvo/animation/UlvoAnimatable.h"
#include "ui/ulvo/animation/UlvoAnimationManager.h"
#include "ui/ulvo/animation/UlvoAnimationPlayer.h"
#include "ui/ulvo/animation/UlvoByAnimation.h"
#include "ui/ulvo/animation/UlvoControlAnimation.h"
#include "ui/ulvo/animation/UlvoSequenceAnimation.h"
#include "ui/ulvo/animation/UlvoToAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ulvo::UlvoAnimatable;
using Ulvo::UlvoAnimationBase;
using Ulvo::UlvoAnimationManager;
using Ulvo::UlvoAnimationPlayer;
using Ulvo::UlvoControl;
using Ulvo::UlvoPoint;
namespace Eases = Qorv::VantryDavivov::AnimationEases;

// All tests share the one process-wide manager. Each Update call advances its running players by
// the given frame time.
UlvoAnimationManager& Manager()
{
    return *UlvoAnimationManager::GetInstance();
}

// Records the players whose animation finished, and may run an action then.
struct Finish {
    Finish(std::vector<std::string>* log, std::string name)
        : log(log)
        , name(std::move(name))
    {
    }
    // A null log skips the record, so a Finish can serve only to run its action.
    std::vector<std::string>* log;
    std::string name;
    // An optional action run after the name is logged. It lets a handler start or destroy other
    // animations while the manager is mid-walk.
    std::function<void()> then;
    void Done(UlvoAnimationPlayer*)
    {
        if (log)
            log->push_back(name);
        if (then)
            then();
    }
    // Binds Done to this object, so a Finish must stay in place and outlive every player given its
    // handler.
    UlvoControl::AnimationHandler Handler()
    {
        return UlvoControl::AnimationHandler(
            Ulvo::MemberFunctor1<Finish, UlvoAnimationPlayer*>(this, &Finish::Done));
    }
};

// Every test leaves the process-wide manager as it found it: empty.
class PropertyAnimationTest : public ::testing::Test {
protected:
    // A player left behind would still be in the shared manager during the next test. Each test
    // must therefore end or stop its animations and let an Update free them.
    void TearDown() override { EXPECT_EQ(Manager().GetPlayerCount(), 0u); }
};

TEST_F(PropertyAnimationTest, EasesEndExactlyAtZeroAndOne)
{
    // Endpoints are compared exactly, not within a tolerance.
    const Ulvo::UlvoEaseBase* eases[] = {&Eases::QuadraticEaseIn, &Eases::QuadraticEaseOut,
        &Eases::BackEaseIn, &Eases::BackEaseOut, &Eases::ElasticEaseIn, &Eases::ElasticEaseOut,
        &Eases::ElasticLongEaseIn, &Eases::ElasticLongEaseOut};
    for (const Ulvo::UlvoEaseBase* ease : eases) {
        EXPECT_EQ(ease->Value(0.0f), 0.0f);
        EXPECT_EQ(ease->Value(1.0f), 1.0f);
    }
    // Quadratic in is t², giving 0.25 at half-way; quadratic out is 1 - (1 - t)², giving 0.75.
    EXPECT_FLOAT_EQ(Eases::QuadraticEaseIn.Value(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Eases::QuadraticEaseOut.Value(0.5f), 0.75f);
    // Back in is t²((s + 1)t - s) with s = 1.70158. At 0.5 that is 0.25 × (1.35079 - 1.70158),
    // about -0.0877.
    EXPECT_FLOAT_EQ(Eases::BackEaseIn.Value(0.5f), 0.25f * (2.70158f * 0.5f - 1.70158f));
    // Back out passes above 1 before settling; back in dips below 0.
    float highest = 0, lowest = 0;
    // Sampling 101 evenly spaced points from 0 to 1 is enough to catch the overshoot and the
    // undershoot.
    for (int i = 0; i <= 100; ++i) {
        highest = std::max(highest, Eases::BackEaseOut.Value(float(i) / 100));
        lowest = std::min(lowest, Eases::BackEaseIn.Value(float(i) / 100));
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(lowest, -0.05f);
    // The elastic curve: 2^(10(t-1)) sin(-2π((t-1) - p/4)/p), here at t = 0.9, p = 0.3.
    const double u = -0.1, p = 0.3;
    // Here u = t - 1 = -0.1, and the expected value is the formula above computed in double
    // precision.
    EXPECT_NEAR(Eases::ElasticEaseIn.Value(0.9f),
        std::pow(2.0, 10 * u) * std::sin(-2 * M_PI * (u - p / 4) / p), 1e-5);
}

TEST_F(PropertyAnimationTest, AnimationObjectsGiveTheirValues)
{
    // Duration 0.5, end 10. From start 2 at time 0.25 it is half-way: 2 + 8 × 0.5 = 6.
    Ulvo::UlvoToAnimation<float> to(0.5f, 10.0f);
    EXPECT_FLOAT_EQ(to.GetValue(2, 0.25f), 6);
    EXPECT_FLOAT_EQ(to.GetValue(2, -1), 2); // clamped to the duration
    EXPECT_FLOAT_EQ(to.GetValue(2, 9), 10);
    EXPECT_EQ(to.GetEndValue(2), 10);
    // A by-animation adds its delta {10, -4} to the start. With quadratic in at 0.5 the eased
    // fraction is 0.25, giving (1 + 2.5, 1 - 1).
    Ulvo::UlvoByAnimation<UlvoPoint> by(1.0f, {10, -4}, &Eases::QuadraticEaseIn);
    EXPECT_FLOAT_EQ(by.GetValue({1, 1}, 0.5f).x, 1 + 2.5f);
    EXPECT_FLOAT_EQ(by.GetValue({1, 1}, 0.5f).y, 1 - 1);
    EXPECT_FLOAT_EQ(by.GetEndValue({1, 1}).x, 11);

    // A sequence runs its children one after another from where each ended.
    Ulvo::UlvoSequenceAnimation<float> sequence(0.5f);
    // The 0.2 s by-animation adds 10 to the sequence's start. The 0.3 s to-animation then runs
    // from that end value, 10, to 40.
    sequence.AddAnimation(new Ulvo::UlvoByAnimation<float>(0.2f, 10.0f));
    sequence.AddAnimation(new Ulvo::UlvoToAnimation<float>(0.3f, 40.0f));
    // A null child is refused.
    EXPECT_FALSE(sequence.AddAnimation(nullptr));
    // At 0.25 the second child is 0.05 s in, so the value is 10 + 30 × 0.05 / 0.3 = 15. At 0.1 the
    // first child is half-way, giving 0 + 10 × 0.5 = 5.
    EXPECT_NEAR(sequence.GetValue(0, 0.25f), 10 + 30 * (0.05f / 0.3f), 1e-4);
    EXPECT_NEAR(sequence.GetValue(0, 0.1f), 5, 1e-5);
    EXPECT_EQ(sequence.GetValue(0, 2), 40);
    EXPECT_EQ(sequence.GetEndValue(0), 40);

    // Duration 0 is at its end from the start, eased or not.
    for (const Ulvo::UlvoEaseBase* ease : {static_cast<const Ulvo::UlvoEaseBase*>(nullptr),
             static_cast<const Ulvo::UlvoEaseBase*>(&Eases::BackEaseOut),
             static_cast<const Ulvo::UlvoEaseBase*>(&Eases::ElasticEaseIn)}) {
        // At time 0 a zero-length animation must already give its end value, whatever the ease: 7
        // for the to-animation, and 1 + 3 = 4 for the by-animation.
        Ulvo::UlvoToAnimation<float> instant(0.0f, 7.0f, ease);
        EXPECT_EQ(instant.GetValue(1, 0), 7);
        Ulvo::UlvoByAnimation<float> instantBy(0.0f, 3.0f, ease);
        EXPECT_EQ(instantBy.GetValue(1, 0), 4);
    }
}

TEST_F(PropertyAnimationTest, AToAnimationReachesExactlyItsEndAndFinishesOnce)
{
    // Alpha starts at 1, as the half-way check shows: linear from 1 to 0 over 0.5 s gives 0.5 at
    // 0.25 s.
    UlvoControl control({}, {10, 10}, 9);
    std::vector<std::string> log;
    Finish finish {&log, "done"};
    Ulvo::UlvoToAnimation<float> fade(0.5f, 0.0f);
    control.PlayAnimation(UlvoAnimatable::kAlpha, &fade, finish.Handler(), 0);
    Manager().Update(0.25f);
    EXPECT_FLOAT_EQ(control.GetAlpha(), 0.5f);
    Manager().Update(0.25f);
    // This frame overshoots the duration by 0.25 s, yet the value lands exactly on 0, the handler
    // runs once, and the player is gone afterwards.
    Manager().Update(0.25f);
    EXPECT_EQ(control.GetAlpha(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::string> {"done"}));
    EXPECT_EQ(control.GetAnimationPlayer(), nullptr);
    // A further frame must not report the finish again.
    Manager().Update(0.25f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(PropertyAnimationTest, LoopAndPingPongWrapTheirTime)
{
    // Rotation goes from 0 to 1 over 1 s. After 1.25 s a loop has wrapped to 0.25, while ping-pong
    // is 0.25 s into its way back, at 0.75, and is reversing.
    const struct {
        UlvoAnimationBase::RepeatMode mode;
        float at125;
        bool reversing;
    } cases[]
        = {{UlvoAnimationBase::kLoop, 0.25f, false}, {UlvoAnimationBase::kPingPong, 0.75f, true}};
    for (const auto& c : cases) {
        UlvoControl control({}, {10, 10}, 9);
        std::vector<std::string> log;
        Finish finish {&log, "stopped"};
        Ulvo::UlvoToAnimation<float> turn(1.0f, 1.0f, nullptr, c.mode);
        control.PlayAnimation(UlvoAnimatable::kRotation, &turn, finish.Handler(), 0);
        for (int i = 0; i < 5; ++i)
            Manager().Update(0.25f);
        EXPECT_FLOAT_EQ(control.GetRotation(), c.at125) << c.mode;
        EXPECT_EQ(control.GetAnimationPlayer()->IsReversing(), c.reversing);
        for (int i = 0; i < 100; ++i)
            Manager().Update(0.3f);
        EXPECT_TRUE(log.empty()); // it never ends by itself
        // For a repeating animation, stopping is the only thing that runs the finish handler, and
        // it does so within this call.
        control.StopAnimation();
        EXPECT_EQ(log, (std::vector<std::string> {"stopped"}));
        Manager().Update(0.1f); // frees the stopped player
    }
}

// A control that counts the sizes written to it.
struct SizeProbe : UlvoControl {
    SizeProbe()
        : UlvoControl({}, {10, 10}, 9)
    {
    }
    // Counts every write, including the start value that PlayAnimation applies at once.
    void SetSize(Ulvo::UlvoSize size) override
    {
        ++writes;
        UlvoControl::SetSize(size);
    }
    int writes = 0;
};

TEST_F(PropertyAnimationTest, ADelayCountsDownBeforeTheAnimationMoves)
{
    SizeProbe control;
    Ulvo::UlvoToAnimation<Ulvo::UlvoSize> grow(1.0f, {20, 10});
    // Size goes from 10 × 10 to 20 × 10 over 1 s after a 0.25 s delay, with no finish handler.
    control.PlayAnimation(UlvoAnimatable::kSize, &grow, {}, 0.25f);
    EXPECT_EQ(control.writes, 1); // the start value, at once
    UlvoAnimationPlayer* player = control.GetAnimationPlayer();
    // Each frame is taken off the delay: 0.25 - 0.1 = 0.15, then 0.05, with no size written
    // meanwhile.
    Manager().Update(0.1f);
    EXPECT_FLOAT_EQ(player->GetDelay(), 0.15f);
    Manager().Update(0.1f);
    EXPECT_FLOAT_EQ(player->GetDelay(), 0.05f);
    EXPECT_EQ(control.writes, 1);
    // The frame in which the last 0.05 s of delay runs out advances the animation by the whole 0.1
    // s: elapsed becomes 0.1 and width 10 + 10 × 0.1 = 11.
    Manager().Update(0.1f);
    EXPECT_FLOAT_EQ(player->GetElapsed(), 0.1f);
    EXPECT_FLOAT_EQ(control.GetSize().width, 11);
    EXPECT_EQ(control.writes, 2);
    // The zero-time Update below frees the stopped player, so TearDown finds the manager empty.
    control.StopAnimation();
    Manager().Update(0);
}

TEST_F(PropertyAnimationTest, ANewAnimationReplacesTheRunningOne)
{
    UlvoControl control({}, {10, 10}, 9);
    std::vector<std::string> log;
    Finish first {&log, "first"}, second {&log, "second"};
    Ulvo::UlvoToAnimation<UlvoPoint> right(1.0f, {100, 0}), down(1.0f, {0, 100});
    // After 0.5 s of the 1 s move, the control is at (50, 0).
    control.PlayAnimation(UlvoAnimatable::kPosition, &right, first.Handler(), 0);
    Manager().Update(0.5f);
    log.push_back("replacing");
    // Playing on a control that has a running animation ends the old one first, running its
    // handler inside this call.
    control.PlayAnimation(UlvoAnimatable::kPosition, &down, second.Handler(), 0);
    EXPECT_EQ(log, (std::vector<std::string> {"replacing", "first"}));
    Manager().Update(0.5f);
    EXPECT_FLOAT_EQ(control.GetPosition().x, 25); // from (50, 0) half-way to (0, 100)
    EXPECT_FLOAT_EQ(control.GetPosition().y, 50);
    // Another 0.6 s takes the new move past its 1 s, so it finishes and its player is freed.
    Manager().Update(0.6f);
    EXPECT_EQ(log, (std::vector<std::string> {"replacing", "first", "second"}));
    EXPECT_EQ(Manager().GetPlayerCount(), 0u);
}

TEST_F(PropertyAnimationTest, TheManagerWalkSurvivesPlayersEndingReplacedAndDestroyed)
{
    // Five controls in the manager's order: A and B end in the first frame;
    // A's handler replaces C's animation, B's destroys D; E runs on.
    std::vector<std::string> log;
    auto a = std::make_unique<UlvoControl>(UlvoPoint {}, Ulvo::UlvoSize {1, 1}, 9);
    auto b = std::make_unique<UlvoControl>(UlvoPoint {}, Ulvo::UlvoSize {1, 1}, 9);
    auto c = std::make_unique<UlvoControl>(UlvoPoint {}, Ulvo::UlvoSize {1, 1}, 9);
    auto d = std::make_unique<UlvoControl>(UlvoPoint {}, Ulvo::UlvoSize {1, 1}, 9);
    auto e = std::make_unique<UlvoControl>(UlvoPoint {}, Ulvo::UlvoSize {1, 1}, 9);
    // quick ends within the first 0.2 s frame; slow runs to 1 and other to 2, each over 1 s.
    Ulvo::UlvoToAnimation<float> quick(0.1f, 1.0f), slow(1.0f, 1.0f), other(1.0f, 2.0f);
    Finish fa {&log, "A"}, fb {&log, "B"}, fc {&log, "C old"}, fc2 {&log, "C new"}, fd {&log, "D"},
        fe {&log, "E"};
    // Runs mid-walk, before C's turn. C's old player ends with its handler, and the new one, from
    // rotation 0 to 2, is updated in that same pass: 2 × 0.2 = 0.4.
    fa.then = [&] { c->PlayAnimation(UlvoAnimatable::kRotation, &other, fc2.Handler(), 0); };
    // Destroys D mid-walk; its handler is never called and the walk still reaches E.
    fb.then = [&] { d.reset(); };
    a->PlayAnimation(UlvoAnimatable::kAlpha, &quick, fa.Handler(), 0);
    b->PlayAnimation(UlvoAnimatable::kAlpha, &quick, fb.Handler(), 0);
    c->PlayAnimation(UlvoAnimatable::kRotation, &slow, fc.Handler(), 0);
    d->PlayAnimation(UlvoAnimatable::kRotation, &slow, fd.Handler(), 0);
    e->PlayAnimation(UlvoAnimatable::kRotation, &slow, fe.Handler(), 0);

    Manager().Update(0.2f);
    EXPECT_EQ(log, (std::vector<std::string> {"A", "C old", "B"}));
    EXPECT_FLOAT_EQ(e->GetRotation(), 0.2f); // still updated in that frame
    EXPECT_FLOAT_EQ(c->GetRotation(), 0.4f); // the new animation ran in the same pass
    EXPECT_EQ(Manager().GetPlayerCount(), 2u); // C's new player and E's
    Manager().Update(0.2f);
    EXPECT_FLOAT_EQ(e->GetRotation(), 0.4f);
    EXPECT_FLOAT_EQ(c->GetRotation(), 0.8f);
    c.reset(); // destroying a control drops its player quietly
    // C and E are destroyed here because the animations and Finish objects were declared after the
    // controls. Scope exit would otherwise destroy those first, while these players still point at
    // them.
    e.reset();
    EXPECT_EQ(log, (std::vector<std::string> {"A", "C old", "B"}));
}

TEST_F(PropertyAnimationTest, ACompositeDrivesSeveralPropertiesTogether)
{
    UlvoControl control({0, 0}, {10, 10}, 9);
    Ulvo::UlvoToAnimation<UlvoPoint> move(1.0f, {100, 0});
    Ulvo::UlvoToAnimation<float> fade(0.5f, 0.0f);
    Ulvo::UlvoToAnimation<UlvoPoint> grow(0.25f, {2, 2});
    Ulvo::UlvoControlAnimation all;
    all.SetAnimationFor(UlvoAnimatable::kPosition, &move);
    all.SetAnimationFor(UlvoAnimatable::kAlpha, &fade);
    all.SetAnimationFor(UlvoAnimatable::kScale, &grow);
    all.SetAnimationFor(9, &move); // not a property: ignored
    // The composite's duration is that of its longest part, move's 1 s.
    EXPECT_EQ(all.GetDuration(), 1.0f);
    control.PlayAnimation(UlvoAnimatable::kComposite, &all, {}, 0);
    // At 0.75 s, move is at 75, while the 0.5 s fade and the 0.25 s grow have both ended.
    Manager().Update(0.75f);
    EXPECT_FLOAT_EQ(control.GetPosition().x, 75);
    EXPECT_EQ(control.GetAlpha(), 0.0f); // shorter parts hold their end
    EXPECT_EQ(control.GetScale().x, 2.0f);
    // 1.25 s in all passes the longest part, so the composite ends and its player is freed.
    Manager().Update(0.5f);
    EXPECT_EQ(control.GetPosition().x, 100);
    EXPECT_EQ(Manager().GetPlayerCount(), 0u);
}

TEST_F(PropertyAnimationTest, BindingsRefuseKindsAndValueTypesThatDoNotFit)
{
    UlvoControl control({3, 4}, {10, 10}, 9);
    Ulvo::UlvoToAnimation<float> number(1.0f, 5.0f);
    Ulvo::UlvoToAnimation<UlvoPoint> point(1.0f, {5, 5});
    // A binding needs a real property kind, a control, and an animation whose value type fits that
    // kind. Position takes points, not floats, and kComposite refuses a point animation.
    EXPECT_EQ(UlvoAnimatable::MakeBinding(&control, UlvoAnimatable::kNone, &number), nullptr);
    EXPECT_EQ(UlvoAnimatable::MakeBinding(&control, 12, &number), nullptr);
    EXPECT_EQ(UlvoAnimatable::MakeBinding(&control, UlvoAnimatable::kPosition, &number), nullptr);
    EXPECT_EQ(UlvoAnimatable::MakeBinding(&control, UlvoAnimatable::kComposite, &point), nullptr);
    EXPECT_EQ(UlvoAnimatable::MakeBinding(nullptr, UlvoAnimatable::kAlpha, &number), nullptr);
    // A refused animation leaves the control as it was.
    std::vector<std::string> log;
    Finish finish {&log, "done"};
    // PlayAnimation with a binding that cannot be made changes nothing and runs no handler.
    control.PlayAnimation(UlvoAnimatable::kPosition, &number, finish.Handler(), 0);
    EXPECT_EQ(control.GetAnimationPlayer(), nullptr);
    EXPECT_EQ(control.GetPosition().x, 3);
    EXPECT_TRUE(log.empty());

    // The anchor-point binding makes the anchor custom.
    Ulvo::UlvoToAnimation<UlvoPoint> anchor(0.0f, {1, 2});
    // The binding sets the anchor type at once, before any frame. A zero-duration animation ends
    // on the next Update, which also leaves the manager empty for TearDown.
    control.PlayAnimation(UlvoAnimatable::kAnchorPoint, &anchor, {}, 0);
    EXPECT_EQ(control.GetAnchorType(), UlvoControl::kAnchorCustom);
    Manager().Update(0.1f);
    EXPECT_EQ(control.GetAnchorPoint().y, 2);
}

} // namespace
