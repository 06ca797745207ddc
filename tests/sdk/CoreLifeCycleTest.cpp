// The core's states and passes, component registration and the server
// configuration.
#include "SdkFixture.h"

#include "sdk/KorrinBase.h"
#include "sdk/KorrinComponent.h"
#include "sdk/KorrinComponentManager.h"
#include "sdk/KorrinConstants.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

namespace {

using Korrin::Foundation::NotificationCenter;
using ::testing::HasSubstr;
using ::testing::Not;

// Records the passes it receives, and the setup-finished notification, in one list.
class Recorder : public KorrinComponent {
public:
    // The log is not owned; it must outlive the recorder, which is why the fixture's member is
    // passed.
    Recorder(std::string id, std::vector<std::string>* log)
        : mId(std::move(id))
        , mLog(log)
    {
    }
    std::string getComponentId() const override { return mId; }
    // Each pass appends "<id>.<pass>", so the shared log shows the order of passes across all
    // components.
    void setup() override { mLog->push_back(mId + ".setup"); }
    void restore() override { mLog->push_back(mId + ".restore"); }
    void suspend() override { mLog->push_back(mId + ".suspend"); }
    void resume() override { mLog->push_back(mId + ".resume"); }
    void cleanup() override { mLog->push_back(mId + ".cleanup"); }
    void teardown() override { mLog->push_back(mId + ".teardown"); }

private:
    std::string mId;
    std::vector<std::string>* mLog;
};

// A component with none of the optional steps.
class Bare : public KorrinComponent {
public:
    // Only the id is overridden, so the optional passes use the base behaviour and add nothing to
    // the log.
    std::string getComponentId() const override { return "bare"; }
};

// Joins the items with commas and no leading comma; an empty list gives "".
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}

class CoreLifeCycleTest : public SdkTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The setup-finished notification writes "posted" into the same log, so its place between
        // the setup and restore passes can be checked.
        NotificationCenter::defaultCenter().addObserver(this,
            KORRIN_NOTIFICATION_COMPONENT_INDEPENDENT_SETUP_FINISHED,
            [this](const auto&) { mLog.push_back("posted"); });
    }
    void TearDown() override
    {
        // The observer is removed before the fixture tears down, so the lambda that captures this
        // is not called afterwards.
        NotificationCenter::defaultCenter().removeObserver(this);
        Fixture::TearDown();
    }
    // A fresh core with the recorder registered last, brought to `state`.
    std::shared_ptr<KorrinBaseCore> CoreIn(int state)
    {
        std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
        // The recorder is registered after the built-in components.
        core->componentManager()->registerComponent(std::make_shared<Recorder>("r", &mLog), "r");
        // Each state is reached by its own sequence: launch alone for launched, setup for set up,
        // setup then teardown for torn down, setup then terminate for quitting, and launch then
        // terminate for dead.
        if (state == KorrinBaseCore::kStateLaunched || state == KorrinBaseCore::kStateDead)
            core->onApplicationLaunchWithOptions({});
        if (state >= KorrinBaseCore::kStateSetUp && state <= KorrinBaseCore::kStateQuitting)
            core->setup();
        if (state == KorrinBaseCore::kStateTornDown)
            core->teardown();
        if (state == KorrinBaseCore::kStateQuitting || state == KorrinBaseCore::kStateDead)
            core->onApplicationTerminate();
        EXPECT_EQ(core->state(), state);
        // The log is emptied so that only the passes caused by the event under test are compared.
        mLog.clear();
        return core;
    }

    // Shared by every Recorder and by the notification observer.
    std::vector<std::string> mLog;
};

TEST_F(CoreLifeCycleTest, EveryEventInEveryStateDoesWhatTheStateTableSays)
{
    using Core = KorrinBaseCore;
    const std::function<void(Core&)> launch = [](Core& c) { c.onApplicationLaunchWithOptions({}); };
    const std::function<void(Core&)> setup = [](Core& c) { c.setup(); };
    const std::function<void(Core&)> teardown = [](Core& c) { c.teardown(); };
    const std::function<void(Core&)> background = [](Core& c) { c.onApplicationBackground(); };
    const std::function<void(Core&)> foreground = [](Core& c) { c.onApplicationForeground(); };
    const std::function<void(Core&)> terminate = [](Core& c) { c.onApplicationTerminate(); };
    const std::function<void(Core&)> restart = [](Core& c) { c.restartWithConfiguration(2); };
    // Bringing a core up logs the setup pass, then the notification, then the restore pass;
    // winding it down logs cleanup then teardown.
    const std::string up = "r.setup,posted,r.restore";
    const std::string down = "r.cleanup,r.teardown";
    const char* multipleSetup = "Multiple setupKorrin() calls without teardownKorrin().";
    const char* earlyTeardown = "Cannot teardownKorrin() before setupKorrin().";
    const char* multipleTeardown = "Multiple teardownKorrin() calls without setupKorrin().";
    const char* earlyQuit = "No app start before app quit, something must be wrong.";
    const char* doubleQuit = "Double app quit, something must be wrong.";
    const char* inactive = "Should not happen, getInstance should ensure active instance";
    const char* quitting = "Cannot restart Korrin when app is quiting";
    struct Case {
        const char* event;
        // Refers to the function objects declared above, which stay alive for the whole loop.
        const std::function<void(Core&)>& run;
        int from;
        int to;
        std::string passes;
        const char* fatal; // null: none
    };
    // States 0 to 5 run from created through launched, set up, torn down and quitting to dead. For
    // example, terminate while launched winds down and dies, while terminate after setup only
    // moves to quitting; teardown while quitting then finishes to dead.
    const Case cases[] = {
        {"launch", launch, 0, 1, up, nullptr},
        {"launch", launch, 1, 1, "", nullptr},
        {"launch", launch, 2, 2, "", nullptr},
        {"launch", launch, 3, 3, "", nullptr},
        {"launch", launch, 4, 4, "", nullptr},
        {"launch", launch, 5, 5, "", nullptr},
        {"setup", setup, 0, 2, up, nullptr},
        {"setup", setup, 1, 2, "", nullptr},
        {"setup", setup, 2, 2, "", multipleSetup},
        {"setup", setup, 3, 2, up, nullptr},
        {"setup", setup, 4, 4, "", multipleSetup},
        {"setup", setup, 5, 5, "", multipleSetup},
        {"teardown", teardown, 0, 0, "", earlyTeardown},
        {"teardown", teardown, 1, 1, "", earlyTeardown},
        {"teardown", teardown, 2, 3, down, nullptr},
        {"teardown", teardown, 3, 3, "", multipleTeardown},
        {"teardown", teardown, 4, 5, "", nullptr},
        {"teardown", teardown, 5, 5, "", multipleTeardown},
        {"background", background, 0, 0, "", nullptr},
        {"background", background, 1, 1, "r.suspend", nullptr},
        {"background", background, 2, 2, "r.suspend", nullptr},
        {"background", background, 3, 3, "", nullptr},
        {"background", background, 4, 4, "", nullptr},
        {"background", background, 5, 5, "", nullptr},
        {"foreground", foreground, 0, 0, "", nullptr},
        {"foreground", foreground, 1, 1, "r.resume", nullptr},
        {"foreground", foreground, 2, 2, "r.resume", nullptr},
        {"foreground", foreground, 3, 3, "", nullptr},
        {"foreground", foreground, 4, 4, "", nullptr},
        {"foreground", foreground, 5, 5, "", nullptr},
        {"terminate", terminate, 0, 0, "", earlyQuit},
        {"terminate", terminate, 1, 5, down, nullptr},
        {"terminate", terminate, 2, 4, "", nullptr},
        {"terminate", terminate, 3, 3, "", nullptr},
        {"terminate", terminate, 4, 4, "", doubleQuit},
        {"terminate", terminate, 5, 5, "", doubleQuit},
        {"restart", restart, 0, 0, "", inactive},
        {"restart", restart, 1, 1, down + "," + up, nullptr},
        {"restart", restart, 2, 2, down + "," + up, nullptr},
        {"restart", restart, 3, 3, "", inactive},
        {"restart", restart, 4, 4, "", quitting},
        {"restart", restart, 5, 5, "", inactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " in state " + std::to_string(c.from));
        // The core is revived before each case, so a case that ended dead does not leave the next
        // without an instance.
        KorrinBaseCore::revive();
        const std::shared_ptr<KorrinBaseCore> core = CoreIn(c.from);
        // Fatal messages go to stdout with the "KRN_FATAL> " prefix, and each expected one must
        // appear exactly once.
        testing::internal::CaptureStdout();
        c.run(*core);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(core->state(), c.to);
        EXPECT_EQ(Joined(mLog), c.passes);
        if (c.fatal != nullptr)
            EXPECT_EQ(SdkTest::Occurrences(output, std::string("KRN_FATAL> ") + c.fatal), 1)
                << output;
        else
            EXPECT_THAT(output, Not(HasSubstr("KRN_FATAL"))) << output;
        const bool destroyed = c.to == KorrinBaseCore::kStateDead;
        // getInstance returns null exactly when the case ends in the dead state.
        EXPECT_EQ(KorrinBaseCore::getInstance() == nullptr, destroyed);
    }
}

TEST_F(CoreLifeCycleTest, TheBuiltInsRegisterInTheirOrderAndPassesRunForwardAndBack)
{
    const std::shared_ptr<KorrinBaseCore> core = CoreIn(KorrinBaseCore::kStateCreated);
    EXPECT_EQ(core->componentManager()->componentIds(),
        (std::vector<std::string> {"com.qorv.korrin.environment.application", "com.qorv.korrin.log",
            "com.qorv.korrin.applicationlifecycle", "com.qorv.korrin.persistence",
            "com.qorv.korrin.network", "com.qorv.korrin.tessaroidmanager",
            "com.qorv.korrin.environment.tessaro", "com.qorv.korrin.tessaronetwork",
            "com.qorv.korrin.operationaltelemetrydispatch", "r"}));
    // Components cannot be looked up until the core has been set up.
    EXPECT_EQ(KorrinBase::getComponent("com.qorv.korrin.log"), nullptr) << "not active yet";
    core->componentManager()->registerComponent(std::make_shared<Recorder>("s", &mLog), "s");
    core->componentManager()->registerComponent(std::make_shared<Bare>(), "bare");
    core->onApplicationLaunchWithOptions({});
    core->onApplicationBackground();
    core->onApplicationForeground();
    core->onApplicationTerminate();
    // Setup, restore and resume run in registration order; suspend, cleanup and teardown run in
    // reverse. Bare adds nothing to the log.
    EXPECT_EQ(Joined(mLog),
        "r.setup,s.setup,posted,r.restore,s.restore,s.suspend,r.suspend,r.resume,s.resume,"
        "s.cleanup,r.cleanup,s.teardown,r.teardown");
    EXPECT_EQ(KorrinBase::getComponent("com.qorv.korrin.log"), nullptr) << "destroyed for good";
    // Once the core is dead, getInstance does not create a new one.
    EXPECT_EQ(KorrinBaseCore::getInstance(), nullptr) << "no new core either";
}

TEST_F(CoreLifeCycleTest, ALateRegistrationCatchesUpAndAReplacedOneWindsDown)
{
    struct Case {
        int stage;
        const char* passes;
    };
    // Replacing the component under "x" winds the old one back from the manager's current stage
    // and brings the new one up to that stage. For example, when suspended, the old one resumes,
    // cleans up and tears down, and the new one sets up, restores and suspends.
    const Case cases[] = {
        {KorrinComponentManager::kStageNone, ""},
        {KorrinComponentManager::kStageSetUp, "old.teardown,new.setup"},
        {KorrinComponentManager::kStageRestored, "old.cleanup,old.teardown,new.setup,new.restore"},
        {KorrinComponentManager::kStageSuspended,
            "old.resume,old.cleanup,old.teardown,new.setup,new.restore,new.suspend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // A stand-alone manager, so the stage changes only through the calls in this loop.
        KorrinComponentManager manager;
        manager.registerComponent(std::make_shared<Recorder>("first", &mLog), "first");
        manager.registerComponent(std::make_shared<Recorder>("old", &mLog), "x");
        manager.registerComponent(std::make_shared<Recorder>("last", &mLog), "last");
        if (c.stage >= KorrinComponentManager::kStageSetUp)
            manager.setup();
        if (c.stage >= KorrinComponentManager::kStageRestored)
            manager.restore();
        if (c.stage == KorrinComponentManager::kStageSuspended)
            manager.suspend();
        mLog.clear();
        auto replacement = std::make_shared<Recorder>("new", &mLog);
        manager.registerComponent(replacement, "x");
        EXPECT_EQ(Joined(mLog), c.passes);
        // The replacement keeps the old component's place in the order, and the manager's stage is
        // unchanged.
        EXPECT_EQ(manager.componentIds(), (std::vector<std::string> {"first", "x", "last"}));
        EXPECT_EQ(manager.getComponent("x"), replacement);
        EXPECT_EQ(manager.stage(), c.stage);
    }
}

TEST_F(CoreLifeCycleTest, InvalidRegistrationsAreRefusedWithAFatalMessage)
{
    KorrinBaseCore::getInstance(); // the log writes once a core configured it
    KorrinComponentManager manager;
    testing::internal::CaptureStdout();
    // An empty id, a null component and an unknown class name are all refused, and none is added.
    manager.registerComponent(std::make_shared<Bare>(), "");
    manager.registerComponent(nullptr, "none");
    manager.registerComponentClass("NoSuchClass", "com.qorv.example");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(manager.componentIds().empty());
    EXPECT_THAT(output, HasSubstr("Cannot register component without valid componentId"));
    EXPECT_THAT(output, HasSubstr("Try to register invalid component with id: none"));
    EXPECT_THAT(output, HasSubstr("Cannot find class with name NoSuchClass"));
}

TEST_F(CoreLifeCycleTest, ComponentListsByPrefixFollowRegistrationOrder)
{
    const std::shared_ptr<KorrinBaseCore> core = CoreIn(KorrinBaseCore::kStateLaunched);
    auto s2s = std::make_shared<Recorder>("s2s", &mLog);
    auto tessaro = std::make_shared<Recorder>("tessaro", &mLog);
    KorrinBase::registerComponent(tessaro, "com.qorv.korrin.trackingimpl.tessaro");
    KorrinBase::registerComponent(std::make_shared<Bare>(), "com.qorv.korrin.tracking");
    KorrinBase::registerComponent(s2s, "com.qorv.korrin.trackingimpl.s2s");
    // Only ids that start with the prefix are returned, in registration order;
    // "com.qorv.korrin.tracking" itself does not match.
    EXPECT_EQ(KorrinBase::getComponentList("com.qorv.korrin.trackingimpl"),
        (std::vector<std::shared_ptr<KorrinComponent>> {tessaro, s2s}));
    // An empty prefix matches everything: the 9 built-ins, "r" and the three added here make 13.
    EXPECT_EQ(KorrinBase::getComponentList("").size(), 13u);
    EXPECT_EQ(KorrinBase::getComponent("com.qorv.korrin.trackingimpl.s2s"), s2s);
}

TEST_F(CoreLifeCycleTest, SetupBeforeLaunchLeavesTheLaunchNothingToDoAndQuitWaitsForTeardown)
{
    KorrinBaseCore::getInstance()->componentManager()->registerComponent(
        std::make_shared<Recorder>("r", &mLog), "r");
    // Setting up before launch leaves the launch itself nothing to do, so the passes appear only
    // once.
    KorrinBase::setupKorrin();
    const std::shared_ptr<KorrinBaseCore> core = Launch();
    EXPECT_EQ(Joined(mLog), "r.setup,posted,r.restore");
    EXPECT_EQ(core->state(), KorrinBaseCore::kStateSetUp);
    core->onApplicationTerminate();
    EXPECT_EQ(core->state(), KorrinBaseCore::kStateQuitting);
    // Quitting keeps components active until teardownKorrin finishes the core off.
    EXPECT_NE(KorrinBase::getComponent("r"), nullptr) << "still active while quitting";
    KorrinBase::teardownKorrin();
    EXPECT_EQ(core->state(), KorrinBaseCore::kStateDead);
    EXPECT_EQ(KorrinBaseCore::getInstance(), nullptr);
    testing::internal::CaptureStdout();
    // Another teardown on the dead core reports the multiple-teardown message.
    core->teardown();
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
        HasSubstr("Multiple teardownKorrin() calls without setupKorrin()."));
}

TEST_F(CoreLifeCycleTest, RestartOutsideTheConfigurationsChangesNothingButTheBanner)
{
    const std::shared_ptr<KorrinBaseCore> core = CoreIn(KorrinBaseCore::kStateLaunched);
    // 0 and 5 are outside the named configurations 1 to 4.
    for (int configuration : {0, 5}) {
        testing::internal::CaptureStdout();
        KorrinBase::restartWithConfiguration(configuration);
        const std::string output = testing::internal::GetCapturedStdout();
        // Each call prints a banner framed by two lines of 70 '>' characters, runs no passes and
        // keeps the live configuration.
        EXPECT_EQ(SdkTest::Occurrences(output, std::string(70, '>')), 2);
        EXPECT_THAT(output, HasSubstr("This function is for QA testing purposes."));
        EXPECT_TRUE(mLog.empty());
        EXPECT_EQ(core->configuration(), kKorrinConfigurationLive);
    }
}

TEST_F(CoreLifeCycleTest, TheConfigurationComesFromTheInformationFileOrIsLiveWithOneWarning)
{
    struct Case {
        const char* entry; // the "KorrinConfiguration" member, or none
        int configuration;
        int warnings;
    };
    // Only the exact lowercase "int", "stage" and "live" are taken from the file. Anything else,
    // including "custom", another case, an empty string, a number or a missing member, falls back
    // to live with one warning.
    const Case cases[] = {
        {R"("KorrinConfiguration": "int")", kKorrinConfigurationInt, 0},
        {R"("KorrinConfiguration": "stage")", kKorrinConfigurationStage, 0},
        {R"("KorrinConfiguration": "live")", kKorrinConfigurationLive, 0},
        {R"("KorrinConfiguration": "custom")", kKorrinConfigurationLive, 1},
        {R"("KorrinConfiguration": "CUSTOM")", kKorrinConfigurationLive, 1},
        {R"("KorrinConfiguration": "Live")", kKorrinConfigurationLive, 1},
        {R"("KorrinConfiguration": "")", kKorrinConfigurationLive, 1},
        {R"("KorrinConfiguration": 2)", kKorrinConfigurationLive, 1},
        {R"("Other": "stage")", kKorrinConfigurationLive, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The core is revived so that getInstance reads the newly written information file.
        KorrinBaseCore::revive();
        WriteBundleFile("Info", std::string("{") + c.entry + "}");
        testing::internal::CaptureStdout();
        const std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(core->configuration(), c.configuration);
        EXPECT_EQ(SdkTest::Occurrences(
                      output, "Cannot find valid KorrinConfiguration from main info plist"),
            c.warnings);
    }
}

TEST_F(CoreLifeCycleTest, ConfigurationNamesAreExact)
{
    struct Case {
        const char* name;
        int value;
    };
    const Case cases[] = {
        {"int", 1}, {"stage", 2}, {"live", 3}, {"custom", 4}, {"Live", 0}, {"unknown", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KorrinBase::configurationFromName(c.name), c.value) << c.name;
    for (int value : {1, 2, 3, 4})
        EXPECT_EQ(KorrinBase::configurationFromName(KorrinBase::configurationToName(value)), value);
    // Values without a name, such as 0 and 9, print as "unknown".
    EXPECT_EQ(KorrinBase::configurationToName(0), "unknown");
    EXPECT_EQ(KorrinBase::configurationToName(9), "unknown");
}

} // namespace
