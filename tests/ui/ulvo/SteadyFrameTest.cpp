// A steady frame of a busy control tree allocates nothing: tree metrics,
// updates (pulsing buttons, a follower, a ping-pong fade) and pointer
// dispatch over 100 frames leave the shared general heap untouched, and the
// C heap too where the sanitizer lets us watch it.
#include "ui/ulvo/animation/UlvoAnimationManager.h"

#include "support/HeapWatch.h"
#include "support/UlvoTestTree.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One frame as a screen runs it: a gesture over the tree, then the update,
// the animations and the metrics.
void Frame(TestSupport::BusyTree& tree, int n)
{
    Ulvo::UlvoControl& root = *tree.root;
    const float x = 20.0f + float(n % 40) * 25.0f, y = 20.0f + float(n % 7) * 80.0f;
    root.PumpEvent(Ulvo::UlvoControl::kPointerDown, 1, x, y);
    root.PumpEvent(Ulvo::UlvoControl::kPointerMove, 1, x + 30, y + 12);
    root.PumpEvent(n % 3 ? Ulvo::UlvoControl::kPointerUp : Ulvo::UlvoControl::kPointerCancel, 1,
        x + 31, y + 12);
    root.Update(1.0f / 30.0f);
    Ulvo::UlvoAnimationManager::GetInstance()->Update(1.0f / 30.0f);
    root.UpdateTreeMetrics({}, 1.0f);
}

TEST(SteadyFrame, AHundredFramesOfABusyTreeAllocateNothing)
{
    auto tree = TestSupport::MakeBusyTree(200);
    size_t controls = 0;
    std::function<void(const Ulvo::UlvoControl&)> count = [&](const Ulvo::UlvoControl& c) {
        ++controls;
        for (const Ulvo::UlvoControl* child : c.ChildrenRaw())
            count(*child);
    };
    count(*tree->root);
    ASSERT_EQ(controls, 200u);
    for (int n = 0; n < 10; ++n) // warm up
        Frame(*tree, n);

    TestSupport::HeapWatch watch;
    ASSERT_TRUE(watch.start());
    for (int n = 10; n < 110; ++n)
        Frame(*tree, n);
    watch.stop();
    EXPECT_EQ(watch.cHeapOperations(), 0);
    EXPECT_EQ(watch.generalOperations(), 0u);

    // The frames did real work: buttons were pressed and clicked, and the
    // fade still runs.
    EXPECT_GT(tree->presses, 0);
    EXPECT_GT(tree->releases, 0);
    EXPECT_GT(tree->clicks, 0);
    EXPECT_EQ(Ulvo::UlvoAnimationManager::GetInstance()->GetPlayerCount(), 1u);
    tree.reset();
    EXPECT_EQ(Ulvo::UlvoAnimationManager::GetInstance()->GetPlayerCount(), 0u);
}

} // namespace
