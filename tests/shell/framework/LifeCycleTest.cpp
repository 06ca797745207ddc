/*
 * Tests of LifeCycle. Raw messages posted to a started system's dispatcher drive state changes and
 * listener calls. Listener appends its name and event to a shared log and can run mOnCall inside
 * each call. StandardRecorder logs standard life-cycle messages into the same log. Together they
 * check ordering, the states reached, which transitions insert intermediate calls, and changes to
 * the listener list during a notification.
 */
#include "shell/framework/lifecycle/LifeCycle.h"
#include "FrameworkFixture.h"
#include "shell/framework/message/MessageIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;

class Listener : public ILifeCycleListener {
public:
    explicit Listener(std::vector<std::string>& log, std::string name = "")
        : mLog(log)
        , mName(std::move(name))
    {
    }
    void OnLifeCycleStart() override { Note("start"); }
    void OnLifeCycleResume() override { Note("resume"); }
    void OnLifeCycleFocusGained() override { Note("gained"); }
    void OnLifeCycleFocusLost() override { Note("lost"); }
    void OnLifeCyclePause() override { Note("pause"); }
    void OnLifeCycleExit() override { Note("exit"); }

    std::function<void()> mOnCall;

private:
    void Note(const char* event)
    {
        // The event is logged before mOnCall runs, so a hook that changes listeners or reads the
        // state does so after its own entry is logged.
        mLog.push_back(mName + event);
        if (mOnCall)
            mOnCall();
    }
    std::vector<std::string>& mLog;
    std::string mName;
};

// Records the standard life-cycle messages, so each listener call can be
// checked to follow its message.
class StandardRecorder : public Qorv::Messaging::IHandler {
public:
    explicit StandardRecorder(std::vector<std::string>& log)
        : mLog(log)
    {
    }
    bool HandleMessage(unsigned id, void*) override
    {
        // The log keeps only the upper 16 bits of the id; the test expects 4 for kStdFocusLost.
        mLog.push_back("std:" + std::to_string(id >> 16));
        return true;
    }
    std::vector<std::string>& mLog;
};

TEST(LifeCycle, StartsInsideInitBeforeAnyListener)
{
    std::vector<std::string> log;
    Listener listener(log);
    StartedSystem system([&] { system->GetLifeCycle()->AddLifeCycleListener(&listener); });
    EXPECT_EQ(system->GetLifeCycle()->GetState(), LifeCycle::kStateRunningWithFocus);
    // Start has already happened before the game's Init hook adds the listener, so the listener
    // receives no call.
    EXPECT_TRUE(log.empty());
}

TEST(LifeCycle, RawMessagesAgainstStates)
{
    using namespace MessageId;
    struct Case {
        const char* label;
        std::vector<unsigned> raw;
        std::vector<std::string> calls;
        int state;
    };
    // The state numbers come from the assertions: 5 is running with focus (the state the system
    // starts in), 4 is after focus lost, 3 is after pause, and 1 is exited. Pause from focus
    // inserts "lost", exit inserts "lost" and "pause", and focus gained while paused goes straight
    // to 5 without a resume call.
    const Case cases[] = {
        {"background and back", {kRawFocusLost, kRawPause, kRawResume, kRawFocusGained},
            {"lost", "pause", "resume", "gained"}, 5},
        {"pause from focus passes through focus lost", {kRawPause}, {"lost", "pause"}, 3},
        {"second pause calls nobody", {kRawPause, kRawPause}, {"lost", "pause"}, 3},
        {"focus gained while paused skips resume", {kRawPause, kRawFocusGained},
            {"lost", "pause", "gained"}, 5},
        {"focus gained while focused changes nothing", {kRawFocusGained}, {}, 5},
        {"resume while running changes nothing", {kRawFocusLost, kRawResume}, {"lost"}, 4},
        {"start is ignored once running", {kRawStart}, {}, 5},
        {"exit from focus", {kRawExit}, {"lost", "pause", "exit"}, 1},
        {"exit from pause", {kRawPause, kRawExit}, {"lost", "pause", "exit"}, 1},
        {"nothing after exit", {kRawExit, kRawFocusGained, kRawResume, kRawStart},
            {"lost", "pause", "exit"}, 1},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh system, so every sequence starts from running with focus.
        StartedSystem system;
        std::vector<std::string> log;
        Listener listener(log);
        LifeCycle* lifeCycle = system->GetLifeCycle();
        lifeCycle->AddLifeCycleListener(&listener);
        for (unsigned id : c.raw)
            system.Dispatcher().MessagePost(id, nullptr, 0);
        // Posted messages are handled in order, and only here.
        system.Dispatcher().ProcessQueue();
        EXPECT_EQ(log, c.calls) << c.label;
        EXPECT_EQ(lifeCycle->GetState(), c.state) << c.label;
        // The system reports itself alive in every state except exited.
        EXPECT_EQ(system->IsAlive(), c.state != LifeCycle::kStateExited) << c.label;
        lifeCycle->RemoveLifeCycleListener(&listener);
    }
}

TEST(LifeCycle, StandardMessageComesBeforeTheListenersAndSeesTheNewState)
{
    StartedSystem system;
    std::vector<std::string> log;
    StandardRecorder recorder(log);
    system.Dispatcher().AddHandler(&recorder, MessageId::kStdFocusLost, false, 0);
    Listener listener(log);
    LifeCycle* lifeCycle = system->GetLifeCycle();
    int stateSeen = -1;
    listener.mOnCall = [&] { stateSeen = lifeCycle->GetState(); };
    lifeCycle->AddLifeCycleListener(&listener);
    system.Dispatcher().MessagePost(MessageId::kRawFocusLost, nullptr, 0);
    system.Dispatcher().ProcessQueue();
    // The standard message handler runs before the listener's "lost" call, and the listener
    // already sees the new state.
    EXPECT_EQ(log, (std::vector<std::string> {"std:4", "lost"}));
    EXPECT_EQ(stateSeen, LifeCycle::kStateRunningWithoutFocus);
    system.Dispatcher().RemoveHandler(&recorder, MessageId::kStdFocusLost, 0);
}

TEST(LifeCycle, ListenersRemovedOrAddedDuringANotification)
{
    StartedSystem system;
    std::vector<std::string> log;
    Listener first(log, "first:"), second(log, "second:"), added(log, "added:");
    LifeCycle* lifeCycle = system->GetLifeCycle();
    // The first listener removes the second and adds a new one during the notification. The
    // removed listener is not called, and the added one is called in the same round. Clearing
    // mOnCall makes this change happen only once.
    first.mOnCall = [&] {
        lifeCycle->RemoveLifeCycleListener(&second);
        lifeCycle->AddLifeCycleListener(&added);
        first.mOnCall = nullptr;
    };
    lifeCycle->AddLifeCycleListener(&first);
    lifeCycle->AddLifeCycleListener(&second);
    system.Dispatcher().MessagePost(MessageId::kRawFocusLost, nullptr, 0);
    system.Dispatcher().ProcessQueue();
    EXPECT_EQ(log, (std::vector<std::string> {"first:lost", "added:lost"}));
}

} // namespace
