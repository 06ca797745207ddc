/*
 * Checks a process-wide registry of reference-counted nodes keyed by 32-bit id. GetOSGlobal finds
 * the node for an id, or creates one through the callback, and adds a reference. ReleaseOSGlobal
 * drops a reference and returns true for the last one, which unregisters the node but leaves
 * deleting it to the caller. AutoStaticOSGlobalPtr builds on this so that every holder of one id
 * shares one instance, which is destroyed with the last holder. Each test uses its own ids, since
 * the registrations are shared by the whole test process.
 */
#include "core/stdc/OSGlobal.h"
#include "core/stdc/AutoStaticOSGlobalPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::StdC;

// Atomic, because the concurrency test creates nodes from several threads.
std::atomic<int> g_created {0};

// Allocated with new, so each test deletes the node itself after the last release returns true;
// the registry sets the id and the reference count.
OSGlobalNode* CreateNode()
{
    ++g_created;
    return new OSGlobalNode;
}

// Stands for a creator that fails, which must leave the id unregistered.
OSGlobalNode* CreateNothing()
{
    return nullptr;
}

TEST(OSGlobal, LookUpCreateShareAndRelease)
{
    constexpr uint32_t kId = 0x51A7E001;
    g_created = 0;
    EXPECT_EQ(GetOSGlobal(kId, nullptr), nullptr) << "unregistered and nothing to create";
    EXPECT_EQ(GetOSGlobal(kId, CreateNothing), nullptr) << "a failed creation registers nothing";
    OSGlobalNode* first = GetOSGlobal(kId, CreateNode);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mnId, kId);
    EXPECT_EQ(first->mnRefCount, 1);
    EXPECT_EQ(GetOSGlobal(kId, CreateNode), first);
    EXPECT_EQ(GetOSGlobal(kId, nullptr), first);
    EXPECT_EQ(g_created.load(), 1) << "the creator runs once";
    // Each of the three successful lookups added one reference.
    EXPECT_EQ(first->mnRefCount, 3);
    EXPECT_FALSE(ReleaseOSGlobal(first));
    EXPECT_FALSE(ReleaseOSGlobal(first));
    EXPECT_TRUE(ReleaseOSGlobal(first)) << "the last reference";
    // The count has already reached zero and the node is unregistered; it remains valid memory
    // until deleted below.
    EXPECT_FALSE(ReleaseOSGlobal(first)) << "released once too often";
    EXPECT_FALSE(ReleaseOSGlobal(nullptr));
    EXPECT_EQ(GetOSGlobal(kId, nullptr), nullptr) << "unregistered with the last reference";
    delete first;
}

TEST(OSGlobal, OtherIdsStayRegisteredWhenOneGoes)
{
    OSGlobalNode* nodes[3];
    for (uint32_t i = 0; i < 3; ++i)
        nodes[i] = GetOSGlobal(0x51A7E010 + i, CreateNode);
    ASSERT_TRUE(ReleaseOSGlobal(nodes[1]));
    EXPECT_EQ(GetOSGlobal(0x51A7E010, nullptr), nodes[0]);
    EXPECT_EQ(GetOSGlobal(0x51A7E011, nullptr), nullptr);
    EXPECT_EQ(GetOSGlobal(0x51A7E012, nullptr), nodes[2]);
    // Each of these nodes holds two references, one from creation and one from the lookup above,
    // so the second release is the last.
    for (OSGlobalNode* node : {nodes[0], nodes[2]}) {
        ReleaseOSGlobal(node);
        ASSERT_TRUE(ReleaseOSGlobal(node));
    }
    // The middle node was released earlier and is deleted here with the others.
    for (OSGlobalNode* node : nodes)
        delete node;
}

TEST(OSGlobal, ConcurrentHoldersShareOneNode)
{
    constexpr uint32_t kId = 0x51A7E020;
    constexpr int kThreads = 8;
    g_created = 0;
    std::vector<OSGlobalNode*> seen(kThreads);
    std::atomic<int> lastReleases {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Churn on a private id alongside the shared one.
            for (int i = 0; i < 200; ++i) {
                // The private node is created fresh each time and its single reference is released
                // at once, so every iteration runs the creator; that gives 200 creations per
                // thread.
                OSGlobalNode* own = GetOSGlobal(0x51A7F000 + uint32_t(t), CreateNode);
                if (ReleaseOSGlobal(own))
                    delete own;
            }
            // Only one creation may happen for the shared id, however the threads race.
            seen[t] = GetOSGlobal(kId, CreateNode);
        });
    }
    for (auto& t : threads)
        t.join();
    for (OSGlobalNode* node : seen)
        EXPECT_EQ(node, seen[0]);
    EXPECT_EQ(seen[0]->mnRefCount, kThreads);
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { lastReleases += ReleaseOSGlobal(seen[t]) ? 1 : 0; });
    for (auto& t : threads)
        t.join();
    // Of the eight concurrent releases, exactly one sees the count reach zero.
    EXPECT_EQ(lastReleases.load(), 1);
    EXPECT_EQ(GetOSGlobal(kId, nullptr), nullptr);
    delete seen[0];
    EXPECT_EQ(g_created.load(), kThreads * 200 + 1);
}

// The destroyed counter is static, so it counts destructor runs across all instances.
struct Shared {
    static inline int destroyed = 0;
    int value = 0;
    ~Shared() { ++destroyed; }
};

TEST(AutoStaticOSGlobalPtr, HoldersOfOneIdShareOneInstance)
{
    using Holder = AutoStaticOSGlobalPtr<Shared, 0x51A7E030>;
    Shared::destroyed = 0;
    {
        Holder first;
        ASSERT_NE(first.get(), nullptr);
        first->value = 42;
        {
            Holder second;
            EXPECT_EQ(second.get(), first.get());
            EXPECT_EQ((*second).value, 42);
        }
        EXPECT_EQ(Shared::destroyed, 0) << "one holder remains";
        OSGlobalNode* node = GetOSGlobal(0x51A7E030, nullptr);
        ASSERT_NE(node, nullptr);
        // The lookup added a reference, so this release only undoes it and leaves the holder's own
        // reference in place.
        EXPECT_FALSE(ReleaseOSGlobal(node)) << "the holder still has its reference";
    }
    EXPECT_EQ(Shared::destroyed, 1);
    EXPECT_EQ(GetOSGlobal(0x51A7E030, nullptr), nullptr);
    Holder again; // a fresh instance after the last holder went
    // The instance is newly created, so the earlier value 42 is gone.
    EXPECT_EQ(again->value, 0);
}

} // namespace
