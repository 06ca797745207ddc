/*
 * Registers three on-demand modules and implements the vibrator. Each registry factory checks a
 * system property before it creates its module: the vibrator count for the vibrator, whether
 * battery state is readable for the battery, and the keyboard count for the physical keyboard.
 * Init subscribes the vibrator to focus messages, and focus switches `mEnabled`. Start only works
 * while `mEnabled` is set. When the vibrator has no manual timer, Start passes the length to the
 * native call. Otherwise it starts an unlimited native vibration, subscribes to update messages
 * and lets OnUpdate end it once the stopwatch limit has passed. Stop removes that subscription and
 * stops the native vibration.
 */
#include "shell/framework/vibrator/Vibrator.h"

#include "core/stdc/TickSource.h"
#include "platform/os/HostVibration.h"
#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

#include <climits>

namespace Qorv::Brisel {

namespace {

Module* AllocVibratorModule(Allocator::ICoreAllocator* allocator, ISystem* system)
{
    // With no system, or a vibrator count below 1, the factory makes nothing.
    if (system == nullptr || system->GetPropertyAsInt(kPropertyVibratorCount) < 1)
        return nullptr;
    // Create returns null when memory ran out.
    return Vibrator::Create(allocator);
}

Module* AllocBatteryModule(Allocator::ICoreAllocator* allocator, ISystem* system)
{
    if (system == nullptr || !system->GetPropertyAsBool(kPropertyBatteryStateReadable))
        return nullptr;
    // Battery::Create always returns null, so this factory never makes a module, whatever the
    // property says.
    return Battery::Create(allocator);
}

Module* AllocPhysicalKeyboardModule(Allocator::ICoreAllocator* allocator, ISystem* system)
{
    if (system == nullptr || system->GetPropertyAsInt(kPropertyPhysicalKeyboardCount) < 1)
        return nullptr;
    // PhysicalKeyboard::Create also returns null every time.
    return PhysicalKeyboard::Create(allocator);
}

void Register(const char* name, ModuleFactory factory, int typeId, const char* description)
{
    // The name is both the registry key and the entry's name; every entry uses the on-demand mode.
    ModuleRegistry::AddEntry(name,
        ModuleRegistryEntry(factory, typeId, name, description, ModuleRegistryEntry::kOnDemand));
}

} // namespace

void RegisterVibratorModule()
{
    Register("Vibrator", AllocVibratorModule, Vibrator::kTypeId, "vibrator");
}

void RegisterBatteryModule()
{
    Register("Battery", AllocBatteryModule, 200, "battery");
}

void RegisterPhysicalKeyboardModule()
{
    Register("PhysicalKeyboard", AllocPhysicalKeyboardModule, 600, "physical keyboard");
}

Vibrator* Vibrator::Create(Allocator::ICoreAllocator* allocator)
{
    // No constructor runs when the allocation fails; the VibratorIos pointer converts to its
    // Vibrator base.
    return CoreNew<VibratorIos>(allocator, "QorvMCore::VibratorIos");
}

int Vibrator::Init(ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    ParametrizedModule::Init(system, info, allocator);
    // The stopwatch counts in milliseconds, which is the unit Start's time limit is given in.
    mStopwatch = StdC::LimitStopwatch(StdC::Stopwatch::kUnitsMilliseconds);
    mDispatcher->AddHandler(
        static_cast<Messaging::IHandler*>(this), MessageId::kStdFocusLost, false, 0);
    mDispatcher->AddHandler(
        static_cast<Messaging::IHandler*>(this), MessageId::kStdFocusGained, false, 0);
    const LifeCycle* lifeCycle = system->GetLifeCycle();
    // Without this step, a vibrator created while the application already has focus would stay
    // disabled until a focus-gained message arrived.
    if (lifeCycle && lifeCycle->GetState() == LifeCycle::kStateRunningWithFocus)
        OnLifeCycleFocusGained();
    return 0;
}

int Vibrator::Shutdown()
{
    // Disabling calls Stop, which ends any vibration and drops the update subscription before the
    // focus handlers are removed.
    SetEnabled(false);
    if (mDispatcher) {
        auto* handler = static_cast<Messaging::IHandler*>(this);
        mDispatcher->RemoveHandler(handler, MessageId::kStdFocusLost, 0);
        mDispatcher->RemoveHandler(handler, MessageId::kStdFocusGained, 0);
    }
    return ParametrizedModule::Shutdown();
}

bool Vibrator::HandleMessage(unsigned id, void*)
{
    // Ids other than the three known ones are ignored, but the method still returns true.
    if (id == MessageId::kStdFocusLost)
        OnLifeCycleFocusLost();
    else if (id == MessageId::kStdFocusGained)
        OnLifeCycleFocusGained();
    else if (id == MessageId::kStdUpdate)
        OnUpdate();
    return true;
}

void Vibrator::SetEnabled(bool enabled)
{
    // Disabling stops the vibrator; enabling starts nothing.
    if (!enabled)
        Stop();
    mEnabled = enabled;
}

void Vibrator::Start(unsigned milliseconds)
{
    // Requests made without focus are dropped, not queued.
    if (!mEnabled)
        return;
    // A running vibration is ended, and its update handler removed, before the new one begins.
    Stop();
    if (!UseManualTimer()) {
        NativeStart(milliseconds);
        return;
    }
    // The native vibration is given no useful limit; the stopwatch ends it. Start(300) starts it
    // with INT_MAX, sets a 300 ms limit, and the first update past that limit calls Stop.
    NativeStart(unsigned(INT_MAX));
    mStopwatch.SetTimeLimit(milliseconds, true);
    mDispatcher->AddHandler(
        static_cast<Messaging::IHandler*>(this), MessageId::kStdUpdate, false, 0);
}

void Vibrator::Stop()
{
    if (UseManualTimer() && mDispatcher)
        mDispatcher->RemoveHandler(
            static_cast<Messaging::IHandler*>(this), MessageId::kStdUpdate, 0);
    // The native stop runs even when nothing is vibrating.
    NativeStop();
}

void Vibrator::OnUpdate()
{
    // The comparison is strict, so Stop comes on the first update whose tick count is beyond the
    // stopwatch's end.
    if (mStopwatch.GetEndTicks() < StdC::GetTicks())
        Stop();
}

void VibratorIos::NativeStart(unsigned)
{
    // The requested length is ignored. NativeStop is empty, so this fixed-length vibration cannot
    // be cut short.
    Platform::Os::HostVibration::Vibrate();
}

} // namespace Qorv::Brisel
