/*
 * Exercises the application module through a test subclass registered under the application's
 * registry name. The fixture fetches it and counts kStdUpdate messages with a handler. Frame
 * drives one frame by posting kRawUpdate and draining the queue, and Post does the same for any
 * other message id. The tests cover when updates run, listener lists edited during an update,
 * low-memory delivery, back-key exit and a repeated Init.
 */
#include "shell/framework/application/Application.h"
#include "FrameworkFixture.h"
#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;
using Qorv::Allocator::ICoreAllocator;

// Lets a test choose whether the back key is consumed: returning true keeps the system alive.
class TestApplication : public Application {
public:
    bool OnBackPressed() override { return mTakeBackKey; }
    bool mTakeBackKey = false;
};

Module* AllocTestApplication(ICoreAllocator* allocator, ISystem*)
{
    return CoreNew<TestApplication>(allocator, "test application");
}

// Uses the same number the fixture passes to GetModule, so the fixture receives this subclass.
void RegisterTestApplication()
{
    ModuleRegistry::AddEntry("GameApplication",
        ModuleRegistryEntry(AllocTestApplication, 1000000, "GameApplication", "Game Application",
            ModuleRegistryEntry::kAutomatic));
}

// Appends its name to a shared log on each update, then runs an optional hook that tests use to
// edit the listener list mid-update.
class Updates : public IUpdateListener {
public:
    Updates(std::vector<std::string>& log, std::string name)
        : mLog(log)
        , mName(std::move(name))
    {
    }
    void OnUpdate(void*) override
    {
        mLog.push_back(mName);
        if (mOnUpdate)
            mOnUpdate();
    }
    std::function<void()> mOnUpdate;

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

// Counts the kStdUpdate messages the application sends for each raw frame.
class StdUpdates : public Qorv::Messaging::IHandler {
public:
    bool HandleMessage(unsigned, void*) override
    {
        ++mCount;
        return true;
    }
    int mCount = 0;
};

class ApplicationFixture : public ::testing::Test {
protected:
    ApplicationFixture()
        : mSystem(RegisterTestApplication)
    {
        mApplication = static_cast<TestApplication*>(
            static_cast<IApplication*>(mSystem->GetModuleManager()->GetModule(1000000, 0)));
        mSystem.Dispatcher().AddHandler(&mStd, MessageId::kStdUpdate, false, 0);
    }
    ~ApplicationFixture() override
    {
        mSystem.Dispatcher().RemoveHandler(&mStd, MessageId::kStdUpdate, 0);
        mSystem->GetModuleManager()->ReleaseModule(mApplication);
    }
    // The tests expect each frame to produce one kStdUpdate and one round of listener updates.
    void Frame()
    {
        mSystem.Dispatcher().MessagePost(MessageId::kRawUpdate, nullptr, 0);
        mSystem.Dispatcher().ProcessQueue();
    }
    void Post(unsigned id)
    {
        mSystem.Dispatcher().MessagePost(id, nullptr, 0);
        mSystem.Dispatcher().ProcessQueue();
    }

    StartedSystem mSystem;
    TestApplication* mApplication = nullptr;
    StdUpdates mStd;
    std::vector<std::string> mLog;
};

TEST_F(ApplicationFixture, UpdatesRunWithoutFocusButNotWhilePaused)
{
    ASSERT_NE(mApplication, nullptr);
    Updates listener(mLog, "u");
    mApplication->AddUpdateListener(&listener);
    // Adding the same listener twice still yields one call per frame.
    mApplication->AddUpdateListener(&listener);
    Frame();
    EXPECT_EQ(mLog.size(), 1u);
    EXPECT_EQ(mStd.mCount, 1);

    // Losing focus does not stop updates; the next frame still runs both the listener and
    // kStdUpdate.
    Post(MessageId::kRawFocusLost);
    Frame();
    EXPECT_EQ(mLog.size(), 2u);
    EXPECT_EQ(mStd.mCount, 2);

    // Pause stops both, so the counts stay at 2.
    Post(MessageId::kRawPause);
    Frame();
    EXPECT_EQ(mLog.size(), 2u);
    EXPECT_EQ(mStd.mCount, 2);
    mApplication->RemoveUpdateListener(&listener);
}

TEST_F(ApplicationFixture, ListenersChangingTheListInsideOnUpdate)
{
    Updates once(mLog, "once"), adder(mLog, "adder"), added(mLog, "added");
    once.mOnUpdate = [&] { mApplication->RemoveUpdateListener(&once); };
    adder.mOnUpdate = [&] {
        mApplication->AddUpdateListener(&added);
        // Clearing its own hook makes adder register the other listener on the first frame only.
        adder.mOnUpdate = nullptr;
    };
    mApplication->AddUpdateListener(&once);
    mApplication->AddUpdateListener(&adder);
    Frame();
    // once removes itself yet finishes its call, and added, registered during the pass, is called
    // in the same frame.
    EXPECT_EQ(mLog, (std::vector<std::string> {"once", "adder", "added"}));
    mLog.clear();
    Frame();
    // once is gone from the second frame on.
    EXPECT_EQ(mLog, (std::vector<std::string> {"adder", "added"}));
    mApplication->RemoveUpdateListener(&adder);
    mApplication->RemoveUpdateListener(&added);
}

TEST_F(ApplicationFixture, LowMemoryReachesListenersInAnyState)
{
    struct Memory : IMemoryListener {
        void OnLowMemory(void* application) override { mSeen.push_back(application); }
        std::vector<void*> mSeen;
    } listener;
    mApplication->AddMemoryListener(&listener);
    Post(MessageId::kRawPause);
    // Low memory is delivered even while paused, and the listener receives the application's
    // IApplication pointer.
    Post(MessageId::kRawLowMemory);
    ASSERT_EQ(listener.mSeen.size(), 1u);
    EXPECT_EQ(listener.mSeen[0], static_cast<IApplication*>(mApplication));
    mApplication->RemoveMemoryListener(&listener);
}

TEST_F(ApplicationFixture, BackKeyExitsOnlyWhenFocusedAndNotTaken)
{
    mApplication->mTakeBackKey = true;
    // Taken by the application: the system stays alive.
    Post(MessageId::kStdBackKey);
    EXPECT_TRUE(mSystem->IsAlive());

    mApplication->mTakeBackKey = false;
    Post(MessageId::kRawFocusLost);
    // Not taken, but without focus the back key is ignored.
    Post(MessageId::kStdBackKey);
    EXPECT_TRUE(mSystem->IsAlive());

    Post(MessageId::kRawFocusGained);
    Post(MessageId::kStdBackKey);
    // Focused and not taken: the system stops with exit code 0.
    EXPECT_FALSE(mSystem->IsAlive());
    EXPECT_EQ(mSystem->GetExitCode(), 0);
}

TEST_F(ApplicationFixture, InitTwiceKeepsOneSetOfHandlers)
{
    // A second Init with the same arguments must not register its handlers again: one frame still
    // yields a single kStdUpdate.
    mApplication->Init(&*mSystem, mApplication->GetModuleInfo(), mSystem->GetMemoryAllocator());
    Frame();
    EXPECT_EQ(mStd.mCount, 1);
    EXPECT_STRNE(mApplication->GetVersion(), "");
    EXPECT_EQ(mApplication->GetVersionCode(), -1);
}

} // namespace
