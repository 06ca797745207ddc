/*
 * Tests keep-awake handling by logging every kStdKeepAwakeChanged state and checking the idle
 * inhibitor after each frame. A frame posts raw focus messages and then processes the queue once.
 * Further tests cover the period rounding of the frame-rate limiter and the directories and hooks
 * from the framework services.
 */
#include "FrameworkFixture.h"
#include "platform/os/IdleInhibitor.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/power/FpsLimiter.h"
#include "shell/framework/power/FrameworkServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;
using Platform::Os::IdleInhibitor;

// Records each posted keep-awake state as it is delivered.
class KeepAwakeLog : public Qorv::Messaging::IHandler {
public:
    bool HandleMessage(unsigned, void* payload) override
    {
        // The payload is taken to be a MessageToggle.
        mStates.push_back(static_cast<MessageToggle*>(payload)->mValue);
        return true;
    }
    std::vector<bool> mStates;
};

class PowerManagerFixture : public ::testing::Test {
protected:
    // The handler is added before any frame runs and removed in the destructor body, which runs
    // before mSystem is destroyed.
    PowerManagerFixture()
    {
        mSystem.Dispatcher().AddHandler(&mLog, MessageId::kStdKeepAwakeChanged, false, 0);
    }
    ~PowerManagerFixture() override
    {
        mSystem.Dispatcher().RemoveHandler(&mLog, MessageId::kStdKeepAwakeChanged, 0);
    }
    // Posts each raw id with no payload, then processes the queue once, so every state change from
    // these ids is delivered together.
    void Frame(std::initializer_list<unsigned> raw = {})
    {
        for (unsigned id : raw)
            mSystem.Dispatcher().MessagePost(id, nullptr, 0);
        mSystem.Dispatcher().ProcessQueue();
    }

    StartedSystem mSystem;
    KeepAwakeLog mLog;
};

TEST_F(PowerManagerFixture, AwakeAfterStartUpAndAfterRegainingFocus)
{
    EXPECT_TRUE(mSystem->IsKeepAwakeEnabled());
    // The first frame delivers the start-up state, true, which was queued before any frame ran.
    Frame();
    EXPECT_EQ(mLog.mStates, (std::vector<bool> {true}));
    EXPECT_TRUE(IdleInhibitor::IsInhibited());

    // Losing focus turns keep-awake off and regaining it turns it back on, so two new states are
    // logged in one frame.
    Frame({MessageId::kRawFocusLost, MessageId::kRawFocusGained});
    EXPECT_EQ(mLog.mStates, (std::vector<bool> {true, false, true}));
    EXPECT_TRUE(IdleInhibitor::IsInhibited());

    Frame({MessageId::kRawFocusLost});
    EXPECT_FALSE(IdleInhibitor::IsInhibited());
}

TEST_F(PowerManagerFixture, DisabledKeepAwakeStaysOffAcrossFocusChanges)
{
    Frame();
    // Once disabled, a focus gain does not turn it back on, so only one false is logged.
    mSystem->SetKeepAwakeEnabled(false);
    Frame({MessageId::kRawFocusLost, MessageId::kRawFocusGained});
    EXPECT_EQ(mLog.mStates, (std::vector<bool> {true, false}));
    EXPECT_FALSE(IdleInhibitor::IsInhibited());

    // Enabling twice logs a single true, so a repeat with the same value posts nothing new.
    mSystem->SetKeepAwakeEnabled(true);
    mSystem->SetKeepAwakeEnabled(true);
    Frame();
    EXPECT_EQ(mLog.mStates, (std::vector<bool> {true, false, true}));
}

TEST(FpsLimiter, PeriodIsWholeMilliseconds)
{
    struct Case {
        unsigned fps;
        uint64_t period;
        unsigned reported;
    };
    // The period is 1000 divided by fps, with the remainder dropped, and the reported limit is
    // 1000 divided by that period. For 60 fps, 1000/60 gives 16 ms and 1000/16 gives 62. For 0
    // fps, the period is 1000 ms and the limit 1.
    for (const Case& c :
        {Case {30, 33, 30}, Case {20, 50, 20}, Case {60, 16, 62}, Case {0, 1000, 1}}) {
        FpsLimiter limiter(c.fps);
        EXPECT_EQ(limiter.GetPeriodMilliseconds(), c.period) << c.fps;
        EXPECT_EQ(limiter.GetFpsLimit(), c.reported) << c.fps;
    }
}

TEST(FrameworkServices, DirectoriesAndHooks)
{
    FrameworkTest::TempBundle bundle;
    // The bundled resource directory is the temporary bundle's path with a trailing slash.
    EXPECT_EQ(std::string(GetAppBundledResourceDirectory().c_str()), bundle.Path().string() + "/");
    const std::string data = GetAppDataDirectory().c_str();
    EXPECT_FALSE(data.empty());
    EXPECT_EQ(data.back(), '/');
    EXPECT_EQ(GetOSHook(kOSHookApplicationDelegate), nullptr);
    // The returned label has the same text as the one passed in.
    EXPECT_STREQ(MemoryLogger::AddLabel("label"), "label");
}

} // namespace
