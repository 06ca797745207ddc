/*
 * Tests the vibrator module in two ways. The first uses the platform's vibrator, whose requests
 * are counted by the host vibration layer and which only vibrates while the application has focus.
 * The second uses a subclass that asks for a manual timer, so the module has to stop the vibration
 * itself on a frame update once the requested time has passed. That test replaces the tick source
 * with a variable it moves by hand and resets it at the end.
 */
#include "shell/framework/vibrator/Vibrator.h"
#include "FrameworkFixture.h"
#include "core/stdc/TickSource.h"
#include "platform/os/HostVibration.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;

// Posts a message without a body and dispatches it at once.
void Post(StartedSystem& system, unsigned id)
{
    system.Dispatcher().MessagePost(id, nullptr, 0);
    system.Dispatcher().ProcessQueue();
}

TEST(Vibrator, VibratesOnlyWithFocus)
{
    // Registers three modules; the lookups below show which ones the host creates and on which
    // properties they depend.
    StartedSystem system([] {
        RegisterVibratorModule();
        RegisterBatteryModule();
        RegisterPhysicalKeyboardModule();
    });
    ModuleManager* manager = system->GetModuleManager();
    EXPECT_EQ(manager->GetModule(1200, 0), nullptr); // a desktop is no phone
    EXPECT_EQ(manager->GetModule(200, 0), nullptr);
    EXPECT_EQ(manager->GetModule(600, 0), nullptr);
    system->GetProperties().AddProperty(kPropertyVibratorCount, "1");
    system->GetProperties().AddProperty(kPropertyPhysicalKeyboardCount, "1");
    EXPECT_EQ(manager->GetModule(600, 0), nullptr); // none on this platform either way
    // Once the vibrator count property exists, the request for 1200 that was refused above now
    // yields a module.
    auto* vibrator = static_cast<IVibrator*>(manager->GetModule(1200, 0));
    ASSERT_NE(vibrator, nullptr);
    EXPECT_FALSE(vibrator->IsSupported(IVibrator::kFeatureNone));

    // Counting from the current total keeps the check independent of requests made earlier in the
    // run.
    const unsigned before = Platform::Os::HostVibration::RequestCount();
    vibrator->Start(500);
    vibrator->Start(500);
    EXPECT_EQ(Platform::Os::HostVibration::RequestCount(), before + 2);
    // Each Start reached the host, yet IsVibrating still reports false on this module.
    EXPECT_FALSE(vibrator->IsVibrating());
    Post(system, MessageId::kRawFocusLost);
    // Without focus, Start does not reach the host; after focus returns, one more request does.
    vibrator->Start(500);
    EXPECT_EQ(Platform::Os::HostVibration::RequestCount(), before + 2);
    Post(system, MessageId::kRawFocusGained);
    vibrator->Start(500);
    EXPECT_EQ(Platform::Os::HostVibration::RequestCount(), before + 3);
    manager->ReleaseModule(vibrator);
}

// A vibrator timed by frames, for platforms whose vibration has no length.
std::vector<std::string> gNative;
// Tick value the second test installs as the tick source; each frame reads whatever value the test
// has set.
uint64_t gTicks = 0;

// Records native calls instead of vibrating; returning true from UseManualTimer makes the module
// time the vibration itself on frame updates.
class TimedVibrator : public Vibrator {
public:
    void NativeStart(unsigned milliseconds) override
    {
        gNative.push_back("start " + std::to_string(milliseconds));
    }
    void NativeStop() override { gNative.push_back("stop"); }
    bool UseManualTimer() override { return true; }
};

// Allocation entry registered for type 1201, so the module manager builds a TimedVibrator.
Module* AllocTimed(Qorv::Allocator::ICoreAllocator* allocator, ISystem*)
{
    return CoreNew<TimedVibrator>(allocator, "timed vibrator");
}

TEST(Vibrator, AManualTimerEndsOnTheFirstFrameAfterTheLimit)
{
    // Installed before the system starts, so every tick the module reads comes from gTicks.
    Qorv::StdC::SetTickSource([] { return gTicks; });
    gTicks = 1000;
    StartedSystem system([] {
        ModuleRegistry::AddEntry("Timed", ModuleRegistryEntry(AllocTimed, 1201, "Timed", "", 0));
    });
    auto* vibrator = static_cast<IVibrator*>(system->GetModuleManager()->GetModule(1201, 0));
    gNative.clear();
    vibrator->Start(20);
    // The limit in ticks: 20 milliseconds converted with the tick rate and counted from the tick
    // at Start.
    const uint64_t end = gTicks + 20 * Qorv::StdC::GetTicksPerSecond() / 1000;
    auto frame = [&] { system.Dispatcher().MessageSend(MessageId::kStdUpdate, nullptr); };
    gTicks = end; // at the limit: still vibrating
    frame();
    // The native side saw a stop and then a start of 2147483647 ms, the largest 32-bit signed
    // value, instead of the requested 20; while the tick equals the limit nothing stops it.
    EXPECT_EQ(gNative, (std::vector<std::string> {"stop", "start 2147483647"}));
    gTicks = end + 1;
    frame();
    frame(); // no longer listening for frames
    EXPECT_EQ(gNative, (std::vector<std::string> {"stop", "start 2147483647", "stop"}));
    system->GetModuleManager()->ReleaseModule(vibrator);
    // Resets the tick source so that later tests do not read gTicks.
    Qorv::StdC::SetTickSource(nullptr);
}

} // namespace
