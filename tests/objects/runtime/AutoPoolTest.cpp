/*
 * Tests the autorelease pool. Opening a pool makes it the current one, and each autoreleased
 * object gets one pending release. Releasing the pool applies those releases, and an outer pool
 * drains any inner pool first. When no pool is open, a static top pool is current. Each test
 * starts with an empty probe event log and must end with no live probes.
 */
#include "ProbeObject.h"

#include "objects/runtime/dAutoPool.h"

#include <gtest/gtest.h>

namespace {

using dCocoa::dAutoPool;
using dCocoa::dProbe;

// The new pool becomes current as soon as init returns, as the first test checks.
dAutoPool* OpenPool()
{
    return dAutoPool::_alloc_impl()->init();
}

class AutoPoolTest : public ::testing::Test {
protected:
    void SetUp() override { dProbe::events().clear(); }
    void TearDown() override { EXPECT_EQ(dProbe::live(), 0); }
};

TEST_F(AutoPoolTest, AnAutoreleasedObjectLivesUntilItsPoolIsReleased)
{
    dAutoPool* pool = OpenPool();
    EXPECT_EQ(dAutoPool::currentPool(), pool);
    dProbe* probe = NewProbe("p")->autorelease();
    // Autorelease leaves the count unchanged; the drop to zero happens only when the pool is
    // released.
    EXPECT_EQ(probe->_get_retainCount(), 1);
    EXPECT_EQ(dProbe::live(), 1);
    pool->release();
    EXPECT_EQ(dProbe::live(), 0);
    EXPECT_NE(dAutoPool::currentPool(), pool);
}

TEST_F(AutoPoolTest, AutoreleasingTwiceReleasesTwice)
{
    dAutoPool* pool = OpenPool();
    dProbe* probe = NewProbe("p");
    probe->retain();
    probe->autorelease();
    probe->autorelease();
    // Two references: one from NewProbe and one from retain. Each autorelease queues one release,
    // and both run at pool release, taking the count from 2 to 0.
    EXPECT_EQ(probe->_get_retainCount(), 2);
    pool->release();
    EXPECT_EQ(dProbe::live(), 0);
}

TEST_F(AutoPoolTest, ObjectsBeyondAChunkAreReleasedInInsertionOrder)
{
    dAutoPool* pool = OpenPool();
    for (int i = 0; i < 513; ++i) {
        NewProbe(std::to_string(i).c_str())->autorelease();
    }
    pool->release();
    // Each probe logs two events, dealloc then destroy, so event 2*i must be the dealloc of the
    // i-th probe inserted.
    ASSERT_EQ(dProbe::events().size(), 2u * 513);
    for (int i = 0; i < 513; ++i) {
        EXPECT_EQ(dProbe::events()[2 * i], "dealloc " + std::to_string(i));
    }
}

TEST_F(AutoPoolTest, ReleasingAnOuterPoolDrainsTheInnerOneFirst)
{
    dAutoPool* before = dAutoPool::currentPool();
    dAutoPool* outer = OpenPool();
    NewProbe("outer")->autorelease();
    dAutoPool* inner = OpenPool();
    EXPECT_EQ(dAutoPool::currentPool(), inner);
    NewProbe("inner")->autorelease();
    outer->release(); // also releases `inner`, consuming its creator's reference
    // The inner pool's object and the inner pool itself go first, then the outer pool's object,
    // then the outer pool.
    EXPECT_EQ(dProbe::events(),
        (std::vector<std::string> {
            "dealloc inner", "destroy inner", "dealloc outer", "destroy outer"}));
    EXPECT_EQ(dAutoPool::currentPool(), before);
}

TEST_F(AutoPoolTest, WithoutAnOpenPoolTheStaticPoolIsCurrent)
{
    // Asked twice to show that querying the current pool never opens a new one.
    dAutoPool* top = dAutoPool::topPool();
    EXPECT_EQ(dAutoPool::currentPool(), top);
    EXPECT_EQ(dAutoPool::currentPool(), top);
    dAutoPool* pool = OpenPool();
    pool->release();
    EXPECT_EQ(dAutoPool::currentPool(), top);
}

} // namespace
