// Pointer events routed down a control tree: hits, capture, pre-events,
// handled events and the touch-area scale.
#include "UlvoProbes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Ulvo::UlvoControl;
using UlvoTest::Probe;
using Action = UlvoControl::PointerAction;

constexpr Action kDown = UlvoControl::kPointerDown;
constexpr Action kMove = UlvoControl::kPointerMove;
constexpr Action kUp = UlvoControl::kPointerUp;
constexpr Action kCancel = UlvoControl::kPointerCancel;

// A 100 x 100 root R with two overlapping 40 x 40 children: A at (10, 10)
// and B, in front of it, at (30, 30); and a 10 x 10 child C at (70, 70).
struct Tree {
    // Declared before root so that it is built before the probes that append to it and, since
    // members are destroyed in reverse order, outlives them.
    std::vector<std::string> log;
    std::unique_ptr<Probe> root
        = std::make_unique<Probe>(log, "R", Ulvo::UlvoPoint {}, Ulvo::UlvoSize {100, 100});
    // The children are kept as raw pointers so that the set-up lambdas and the capture check can
    // name them; the constructor attaches each one to root.
    Probe* a = new Probe(log, "A", {10, 10}, {40, 40});
    Probe* b = new Probe(log, "B", {30, 30}, {40, 40});
    Probe* c = new Probe(log, "C", {70, 70}, {10, 10});

    Tree()
    {
        // Adding order sets stacking. B is added after A, so it lies in front and wins where the
        // two overlap, as the first case shows.
        root->AddToChildren(a);
        root->AddToChildren(b);
        root->AddToChildren(c);
    }
    // Recomputes the tree's metrics with an identity matrix and scale 1 before every event, so
    // set-up changes such as SetScale or BringToFront reach the hit test. Every event here uses
    // pointer id 1.
    void Pump(Action action, float x, float y)
    {
        root->UpdateTreeMetrics(Ulvo::UlvoMatrix(), 1.0f);
        root->PumpEvent(action, 1, x, y);
    }
};

struct Step {
    Action action;
    float x, y;
};

struct DispatchCase {
    const char* name;
    std::function<void(Tree&)> setUp;
    std::vector<Step> gesture;
    std::vector<std::string> log;
    char capturedAfter; // the root's captured child at the end: 'A', 'B', 'C' or 0
};

TEST(PointerDispatch, RoutesEachGestureAlongItsCapturedPath)
{
    // Each log line gives the control's name, the action (prefixed "pre" for a pre-event) and the
    // point in that control's own space. A down at (35, 35) reaches B, placed at (30, 30), as 5 5,
    // and the root's own handler logs after the child's.
    const DispatchCase cases[] = {
        {"the later of two overlapping siblings is hit", [](Tree&) {},
            {{kDown, 35, 35}, {kMove, 60, 60}, {kUp, 61, 61}},
            {"B down 5 5", "R down 35 35", "B move 30 30", "R move 60 60", "B up 31 31",
                "R up 61 61"},
            0},
        {"BringToFront changes the winner", [](Tree& t) { t.root->BringToFront(t.a); },
            {{kDown, 35, 35}}, {"A down 25 25", "R down 35 35"}, 'A'},
        {"SendToBack changes the winner", [](Tree& t) { t.root->SendToBack(t.b); },
            {{kDown, 35, 35}}, {"A down 25 25", "R down 35 35"}, 'A'},
        {"a disabled child blocks the ones behind it and is not captured",
            [](Tree& t) { t.b->SetEnabled(false); }, {{kDown, 35, 35}, {kMove, 36, 36}},
            {"R down 35 35", "R move 36 36"}, 0},
        {"a hidden child is transparent", [](Tree& t) { t.b->SetVisible(false); },
            {{kDown, 35, 35}}, {"A down 25 25", "R down 35 35"}, 'A'},
        {"a child that ignores touches is transparent",
            [](Tree& t) { t.b->SetIgnoreTouches(true); }, {{kDown, 35, 35}},
            {"A down 25 25", "R down 35 35"}, 'A'},
        {"a down on no child reaches the root alone, and so does the rest", [](Tree&) {},
            {{kDown, 90, 5}, {kMove, 35, 35}, {kUp, 35, 35}},
            {"R down 90 5", "R move 35 35", "R up 35 35"}, 0},
        {"a handled down skips the parent's own handler", [](Tree& t) { t.b->handles = {kDown}; },
            {{kDown, 35, 35}}, {"B down 5 5"}, 'B'},
        {"unless the parent takes handled post events",
            [](Tree& t) {
                // B reports the down as handled, so without the next line the root's post handler
                // would be skipped.
                t.b->handles = {kDown};
                t.root->acceptsHandledPost = true;
            },
            {{kDown, 35, 35}}, {"B down 5 5", "R down 35 35"}, 'B'},
        {"a pre-event handled up keeps the capture",
            [](Tree& t) {
                // With pre-events on, the root sees each event before its children. An up it
                // handles there goes no further, so B never receives it and stays captured.
                t.root->acceptsPre = true;
                t.root->handlesInPre = {kUp};
            },
            {{kDown, 35, 35}, {kUp, 35, 35}},
            {"R pre down 35 35", "B down 5 5", "R down 35 35", "R pre up 35 35"}, 'B'},
        {"an up that is not handled early ends the capture",
            [](Tree& t) { t.root->acceptsPre = true; }, {{kDown, 35, 35}, {kUp, 35, 35}},
            {"R pre down 35 35", "B down 5 5", "R down 35 35", "R pre up 35 35", "B up 5 5",
                "R up 35 35"},
            0},
        {"a cancel ends the capture", [](Tree&) {}, {{kDown, 35, 35}, {kCancel, 0, 0}},
            {"B down 5 5", "R down 35 35", "B cancel -30 -30", "R cancel 0 0"}, 0},
        {"a touch-area scale of 2 widens the hit about the centre",
            [](Tree& t) {
                // C spans 70 to 80. Scaled 2 about its centre 75, its touch area spans 65 to 85,
                // so a down at (65, 84.5) hits it at local (-5, 14.5). B ends at y 70, so it does
                // not contain that point.
                t.c->m_touchAreaScaleX = 2;
                t.c->m_touchAreaScaleY = 2;
            },
            {{kDown, 65, 84.5f}}, {"C down -5 14.5", "R down 65 84.5"}, 'C'},
        {"a control scaled 0 is never hit",
            [](Tree& t) {
                // A zero x scale makes B's transform singular, so the down falls through to A
                // behind it, at local (25, 25).
                t.b->SetScale({0, 1});
            },
            {{kDown, 35, 35}}, {"A down 25 25", "R down 35 35"}, 'A'},
    };
    // Each case builds a fresh tree, so set-up and capture from one case cannot carry into the
    // next. SCOPED_TRACE tags any failure with the case name.
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        c.setUp(tree);
        for (const Step& step : c.gesture)
            tree.Pump(step.action, step.x, step.y);
        EXPECT_EQ(tree.log, c.log);
        // Maps the case's letter to the expected captured child; 0 means no capture remains after
        // the gesture.
        const Ulvo::UlvoControl* expected = c.capturedAfter == 'A' ? tree.a
            : c.capturedAfter == 'B'                               ? tree.b
            : c.capturedAfter == 'C'                               ? tree.c
                                                                   : nullptr;
        EXPECT_EQ(tree.root->GetCapturedChild(), expected);
    }
}

TEST(PointerDispatch, PumpEventMapsIntoTheRootAndReportsHandled)
{
    Tree tree;
    // Moving the root to (100, 200) makes screen point (135, 235) root point (35, 35), which is
    // B's (5, 5). The metrics are recomputed after the move so that PumpEvent sees it.
    tree.root->SetPosition({100, 200});
    tree.b->handles = {kDown};
    tree.root->UpdateTreeMetrics(Ulvo::UlvoMatrix(), 1.0f);
    // Returns true because B handles the down, and the root's own handler is then skipped, so R
    // logs no down.
    EXPECT_TRUE(tree.root->PumpEvent(kDown, 7, 135, 235));
    // The up still reaches captured B and then the root's post handler, as the log below shows.
    EXPECT_FALSE(tree.root->PumpEvent(kUp, 7, 135, 235)); // B does not handle ups
    EXPECT_EQ(tree.log, (std::vector<std::string> {"B down 5 5", "B up 5 5", "R up 35 35"}));

    // A hidden, disabled or singular root takes nothing.
    for (const auto& spoil :
        std::vector<std::function<void(UlvoControl&)>> {[](UlvoControl& r) { r.SetVisible(false); },
            [](UlvoControl& r) { r.SetEnabled(false); },
            [](UlvoControl& r) {
                // A zero y scale leaves the root's transform singular, so no point can be mapped
                // into it.
                r.SetScale({1, 0});
            }}) {
        Tree other;
        other.root->handles = {kDown};
        spoil(*other.root);
        other.root->UpdateTreeMetrics(Ulvo::UlvoMatrix(), 1.0f);
        // Each spoiled root returns false and logs nothing, even though it handles downs.
        EXPECT_FALSE(other.root->PumpEvent(kDown, 1, 50, 50));
        EXPECT_TRUE(other.log.empty());
    }
}

TEST(PointerDispatch, TouchAreaScaleAcceptsItsHalfOpenRectangle)
{
    std::vector<std::string> log;
    // P sits at the origin with size 10 x 10; IsWithinBounds takes points in P's own space.
    Probe control(log, "P", {}, {10, 10});
    control.m_touchAreaScaleX = 2;
    control.m_touchAreaScaleY = 2;
    // With scale 2 about the centre (5, 5), the touch area runs from -5 inclusive to 15 exclusive
    // on each axis. These points probe both edges.
    const struct {
        float x, y;
        bool inside;
    } points[] = {{-5, -5, true}, {14.99f, 14.99f, true}, {15, 0, false}, {0, 15, false},
        {-5.01f, 0, false}, {0, -5.01f, false}, {5, 5, true}};
    for (const auto& p : points)
        EXPECT_EQ(control.IsWithinBounds(p.x, p.y), p.inside) << p.x << ", " << p.y;
    // Back at scale 1, the area is the control's own square from 0 inclusive to 10 exclusive, so 0
    // is in while 10 and -0.01 are out.
    control.m_touchAreaScaleX = control.m_touchAreaScaleY = 1;
    EXPECT_TRUE(control.IsWithinBounds(0, 0));
    EXPECT_FALSE(control.IsWithinBounds(10, 5));
    EXPECT_FALSE(control.IsWithinBounds(-0.01f, 5));
}

TEST(PointerDispatch, ACaptureFollowsItsChildThroughATurnedParent)
{
    // The child's space is its parent's turned a quarter and scaled 2.
    std::vector<std::string> log;
    Probe root(log, "R", {}, {200, 200});
    auto* turned = new Probe(log, "T", {100, 100}, {40, 20});
    // A quarter turn in radians, held as a float. Coordinates are therefore checked with a
    // tolerance rather than exactly.
    turned->SetRotation(1.5707964f);
    turned->SetScale({2, 2});
    root.AddToChildren(turned);
    root.UpdateTreeMetrics(Ulvo::UlvoMatrix(), 1.0f);
    // Local (10, 5) lands at (100 - 2*5, 100 + 2*10).
    root.PumpEvent(kDown, 1, 90, 120);
    // This point maps to T's local (0, 0); the up is delivered to T through the capture.
    root.PumpEvent(kUp, 1, 100, 100);
    // The four lines are T's down, R's down, T's up and R's up; only T's coordinates are parsed.
    ASSERT_EQ(log.size(), 4u);
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(log[0].c_str(), "T down %f %f", &x, &y), 2);
    EXPECT_NEAR(x, 10, 1e-4);
    EXPECT_NEAR(y, 5, 1e-4);
    ASSERT_EQ(std::sscanf(log[2].c_str(), "T up %f %f", &x, &y), 2);
    EXPECT_NEAR(x, 0, 1e-4);
    EXPECT_NEAR(y, 0, 1e-4);
}

TEST(PointerDispatch, AHandlerThatRemovesItsControlLeavesNoCapture)
{
    std::vector<std::string> log;
    Probe root(log, "R", {}, {100, 100});
    // A child whose down handler deletes it. The checks below require that this also removes it
    // from root's children.
    struct Vanishing : Probe {
        using Probe::Probe;
        // The override does not call Probe's handler, so V writes no log line.
        void OnPointerDown(TouchEvent&) override { delete this; }
    };
    root.AddToChildren(new Vanishing(log, "V", {0, 0}, {50, 50}));
    root.UpdateTreeMetrics(Ulvo::UlvoMatrix(), 1.0f);
    // The root still runs its own down handler after the child is gone, and must keep no capture
    // on the deleted child.
    root.PumpEvent(kDown, 1, 10, 10);
    EXPECT_EQ(root.GetCapturedChild(), nullptr);
    EXPECT_TRUE(root.ChildrenRaw().Empty());
    // With no capture left, the up reaches the root alone.
    root.PumpEvent(kUp, 1, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string> {"R down 10 10", "R up 10 10"}));
}

} // namespace
