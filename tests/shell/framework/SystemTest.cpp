/*
 * Tests the system as a whole. The game hook runs before modules exist, the configuration file is
 * read before modules start, and modules stop while the life cycle and dispatcher still exist. The
 * tests cover which configuration file and which section wins, host-derived properties, language
 * and locale taken from the environment, and the checks on URIs before they go to the host. They
 * also cover copied launch properties, exit taking effect when the queue is processed, time that
 * never goes backwards, and the core configuration singleton.
 */
#include "FrameworkFixture.h"
#include "platform/os/Environment.h"
#include "platform/os/UriLauncher.h"
#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/main/CoreConfiguration.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/module/ParametrizedModule.h"
#include "shell/framework/util/CoreNew.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;
using FrameworkTest::TempBundle;
using Qorv::Allocator::ICoreAllocator;

// Shared by every test in this file through a function-local static, and cleared before use.
std::vector<std::string>& Seen()
{
    static std::vector<std::string> seen;
    return seen;
}

// Notes which services exist when it starts and when it stops.
class ProbeModule : public ParametrizedModule<IModule> {
public:
    int Init(ISystem* system, const ModuleInfo* info, ICoreAllocator* allocator) override
    {
        ParametrizedModule::Init(system, info, allocator);
        // Reads the version code during Init, which shows the configuration file has already been
        // loaded by then.
        Seen().push_back(std::string("module init, version code ")
            + std::to_string(system->GetPropertyAsInt(kPropertyApplicationVersionCode)));
        return 0;
    }
    int Shutdown() override
    {
        // Both services must still exist at shutdown for this to log "up".
        const bool servicesUp = mSystem->GetLifeCycle() && mSystem->GetMessageDispatcher();
        Seen().push_back(std::string("module shutdown, services ") + (servicesUp ? "up" : "gone"));
        return ParametrizedModule::Shutdown();
    }
};

Module* AllocProbe(ICoreAllocator* allocator, ISystem*)
{
    return CoreNew<ProbeModule>(allocator, "probe");
}

TEST(System, StartsInItsFixedOrderAndStopsInReverse)
{
    Seen().clear();
    {
        StartedSystem system(
            [&] {
                ISystem& s = *system;
                // When the hook runs, the life cycle is already running with focus and keep-awake
                // is on, but there is no module manager yet.
                const bool ready = s.GetLifeCycle()
                    && s.GetLifeCycle()->GetState() == LifeCycle::kStateRunningWithFocus
                    && s.IsKeepAwakeEnabled() && s.GetModuleManager() == nullptr;
                Seen().push_back(
                    ready ? "game hook after life cycle and power manager" : "game hook too early");
                // Registered from the hook, so the probe is in the registry before modules are
                // started.
                ModuleRegistry::AddEntry(
                    "Probe", ModuleRegistryEntry(AllocProbe, 7, "Probe", "", 1));
            },
            nullptr, "[default]\nsys.applicationVersionCode = 42\n");
        Seen().push_back("running");
    }
    // The probe stops while the services are still up, after "running" and before the system is
    // gone.
    EXPECT_EQ(Seen(),
        (std::vector<std::string> {"game hook after life cycle and power manager",
            "module init, version code 42", "running", "module shutdown, services up"}));
    EXPECT_EQ(ModuleRegistry::GetEntry("Probe"), nullptr); // the registry went too
}

TEST(System, ConfigurationFileNamesAndPrecedence)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> files;
        const char* touchScreens;
    };
    const Case cases[] = {
        {"no file: the host's value", {}, "1"},
        {"lower-case name is read", {{"qorvmcore.ini", "[default]\nsys.touchScreenCount=4\n"}},
            "4"},
        {"mixed-case name wins",
            {{"qorvmcore.ini", "[default]\nsys.touchScreenCount=4\n"},
                {"QorvMCore.ini", "[default]\nsys.touchScreenCount=5\n"}},
            "5"},
        {"platform section for this host",
            {{"QorvMCore.ini",
                "[default]\nsys.touchScreenCount=5\n[platform: LINUX]\nsys.touchScreenCount=6\n"}},
            "6"},
    };
    // Each case gets a fresh temporary bundle and its own SystemIos, started and shut down by
    // hand. The mixed-case file name overrides the lower-case one, and a [platform: LINUX] section
    // overrides [default].
    for (const Case& c : cases) {
        TempBundle bundle;
        for (const auto& [name, text] : c.files)
            bundle.Write(name, text);
        SystemIos system;
        system.PreInit(nullptr);
        system.Init();
        EXPECT_STREQ(system.GetPropertyAsString(kPropertyTouchScreenCount), c.touchScreens)
            << c.label;
        system.Shutdown();
    }
}

TEST(System, HostPropertiesAndDefaults)
{
    StartedSystem system;
    // On this host the operating system id is 3, and the processor architecture string is the same
    // as the device model.
    EXPECT_STREQ(system->GetPropertyAsString(kPropertyOsStdName), "Linux");
    EXPECT_STRNE(system->GetPropertyAsString(kPropertyDeviceModel), "");
    EXPECT_STREQ(
        system->GetProcessorArchitecture(), system->GetPropertyAsString(kPropertyDeviceModel));
    EXPECT_STREQ(system->GetPropertyAsString(kPropertyDisplayCount), "1");
    EXPECT_STREQ(system->GetPropertyAsString(kPropertyVibratorCount), "0");
    EXPECT_STREQ(system->GetPropertyAsString(kPropertySystemTotalRam), "-1");
    EXPECT_TRUE(system->IsHardwareFloatingPointSupported());
    EXPECT_STREQ(system->GetPropertyAsString("no.such.key"), "");
    EXPECT_EQ(system->GetOperatingSystemId(), 3);
    EXPECT_EQ(system->GetLaunchOptions(), nullptr);
}

// The language properties come from the locale of messages, in the form the
// string packs' language choice reads ("en-GB" picks British English).
TEST(System, LanguagePropertiesFollowTheMessagesLocale)
{
    // All three variables are saved and unset so that only LANG decides the locale. They are
    // restored, or unset again, at the end.
    const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i) {
        if (const char* value = Platform::Os::Environment::Get(names[i]))
            saved[i] = value;
        Platform::Os::Environment::Unset(names[i]);
    }
    struct Case {
        const char* lang;
        const char* language;
        const char* locale;
    };
    // The locale is the part before the dot. The language keeps the region for en-GB and es-CO but
    // is plain "en" for en_US. The C locale gives empty strings for both.
    const Case cases[] = {{"en_GB.UTF-8", "en-GB", "en_GB"}, {"en_US.UTF-8", "en", "en_US"},
        {"es_CO.UTF-8", "es-CO", "es_CO"}, {"C.UTF-8", "", ""}};
    for (const Case& c : cases) {
        Platform::Os::Environment::Set("LANG", c.lang);
        StartedSystem system;
        EXPECT_STREQ(system->GetPropertyAsString(kPropertySystemLanguage), c.language) << c.lang;
        EXPECT_STREQ(system->GetPropertyAsString(kPropertySystemLocale), c.locale) << c.lang;
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            Platform::Os::Environment::Set(names[i], saved[i]->c_str());
        else
            Platform::Os::Environment::Unset(names[i]);
    }
}

TEST(System, LaunchUriHandsWellFormedUrisToTheHost)
{
    StartedSystem system;
    std::vector<std::string> opened;
    bool accept = true;
    // The recorder stands in for the host's opener, and its return value is the host's answer.
    Platform::Os::UriLauncher::SetRecorder([&](const std::string& uri) {
        opened.push_back(uri);
        return accept;
    });
    EXPECT_EQ(system->LaunchUri("https://example.invalid/a?b=c"), 0);
    accept = false;
    // A refused URI returns 1 but still reaches the recorder.
    EXPECT_EQ(system->LaunchUri("mailto:someone%40example.invalid"), 1);
    // Malformed input never reaches the recorder: no scheme, a newline, empty text, or null all
    // return 1 at once.
    EXPECT_EQ(system->LaunchUri("no scheme here"), 1);
    EXPECT_EQ(system->LaunchUri("https://bad\nline"), 1);
    EXPECT_EQ(system->LaunchUri(""), 1);
    EXPECT_EQ(system->LaunchUri(nullptr), 1);
    Platform::Os::UriLauncher::SetRecorder(nullptr);
    EXPECT_EQ(opened,
        (std::vector<std::string> {
            "https://example.invalid/a?b=c", "mailto:someone%40example.invalid"}));
}

TEST(System, LaunchPropertiesAreCopiedAndPointersKept)
{
    Properties launch;
    int options = 0;
    // The pointer value is kept exactly, as the system's launch options. The count is read back
    // from the system's own properties.
    launch.AddProperty(kPropertyPlatformLaunchOptions, static_cast<void*>(&options));
    launch.AddProperty(kPropertyLocalNotificationCount, 1);
    StartedSystem system(nullptr, &launch);
    EXPECT_EQ(system->GetLaunchOptions(), &options);
    EXPECT_EQ(system->GetPropertyAsInt(kPropertyLocalNotificationCount), 1);
}

TEST(System, ExitTakesEffectWhenTheQueueIsProcessed)
{
    StartedSystem system;
    system->Exit(3);
    EXPECT_TRUE(system->IsAlive()); // the current frame goes on
    system.Dispatcher().ProcessQueue();
    EXPECT_FALSE(system->IsAlive());
    // The code given to Exit is what GetExitCode reports once the queue has run.
    EXPECT_EQ(system->GetExitCode(), 3);
}

TEST(System, TimeRunsFromInit)
{
    StartedSystem system;
    const uint64_t first = system->GetTimeNanoseconds();
    EXPECT_GE(system->GetTimeNanoseconds(), first);
}

TEST(CoreConfiguration, AnswersItsOwnViewsOnly)
{
    CoreConfiguration* configuration = GetCoreConfiguration();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration, GetCoreConfiguration());
    // Asking for the iOS interface returns the same object, and an unknown id returns null.
    EXPECT_EQ(configuration->AsInterface(CoreConfiguration::kIosInterfaceId), configuration);
    EXPECT_EQ(configuration->AsInterface(0x12345678), nullptr);
    // Standard mask 10 is the one the root view controller reports as raw mask 24.
    EXPECT_EQ(configuration->mSupportedOrientations, 10);
    EXPECT_FALSE(configuration->mSecondScreenEnabled);
}

} // namespace
