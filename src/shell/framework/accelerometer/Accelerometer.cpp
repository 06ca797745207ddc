/*
 * Accelerometer module, registered to load on demand and created only when the system reports at
 * least one accelerometer. Init subscribes to raw-sample, focus and display-orientation messages
 * and starts the sensor through Apply. In the platform subclass, the host's motion callback posts
 * each sample as a kRawAcceleration message. HandleMessage passes it to OnRawAcceleration, which
 * rotates it to the current orientation, keeps it as the last sample and notifies listeners. Focus
 * changes, SetEnabled, Init and Shutdown all end in Apply, which switches the sensor by IsEnabled
 * and zeroes the last sample when off.
 */
#include "shell/framework/accelerometer/Accelerometer.h"

#include "platform/input/HostMotion.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

namespace {

// The messages Init subscribes to and Shutdown unsubscribes from, kept in one list so the two
// match.
constexpr unsigned kIds[] = {MessageId::kRawAcceleration, MessageId::kStdFocusLost,
    MessageId::kStdFocusGained, MessageId::kStdDisplayOrientation};

// Factory for the registry: no module without a system or without an accelerometer.
Module* AllocAccelerometerModule(Allocator::ICoreAllocator* allocator, ISystem* system)
{
    if (system == nullptr || system->GetPropertyAsInt(kPropertyAccelerometerCount) < 1)
        return nullptr;
    return Accelerometer::Create(allocator);
}

} // namespace

Accelerometer* Accelerometer::Create(Allocator::ICoreAllocator* allocator)
{
    // The platform subclass is what gets created.
    return CoreNew<AccelerometerIos>(allocator, "QorvMCore::AccelerometerIos");
}

void RegisterAccelerometerModule()
{
    ModuleRegistry::AddEntry("Accelerometer",
        ModuleRegistryEntry(AllocAccelerometerModule, Accelerometer::kTypeId, "Accelerometer",
            "accelerometer", ModuleRegistryEntry::kOnDemand));
}

int Accelerometer::Init(
    ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    ParametrizedModule::Init(system, info, allocator);
    mListeners.SetAllocator(allocator);
    // Seeds the orientation from the module cast to IDisplay, only if it is already loaded; the
    // module is released right after.
    if (mModuleManager && mModuleManager->IsModuleLoaded(400, 0)) {
        if (auto* display = static_cast<IDisplay*>(mModuleManager->GetModule(400, 0))) {
            OnDisplayOrientationChanged(display->GetOrientation());
            mModuleManager->ReleaseModule(display);
        }
    }
    for (unsigned id : kIds)
        mDispatcher->AddHandler(static_cast<Messaging::IHandler*>(this), id, false, 0);
    // Default rate of 10 Hz, that is, a 100 ms update interval.
    SetUpdateFrequency(10.0f);
    // mRunning is set before Apply so the sensor starts now, subject to IsEnabled.
    mRunning = true;
    Apply();
    return 0;
}

int Accelerometer::Shutdown()
{
    // The sensor is stopped through Apply before unsubscribing, and the dispatcher is touched only
    // if set.
    mRunning = false;
    Apply();
    if (mDispatcher) {
        for (unsigned id : kIds)
            mDispatcher->RemoveHandler(static_cast<Messaging::IHandler*>(this), id, 0);
    }
    return ParametrizedModule::Shutdown();
}

bool Accelerometer::HandleMessage(unsigned id, void* payload)
{
    if (id == MessageId::kRawAcceleration && payload) {
        const auto* sample = static_cast<const MessageCoord3f*>(payload);
        OnRawAcceleration(sample->mX, sample->mY, sample->mZ);
    } else if (id == MessageId::kStdDisplayOrientation && payload) {
        OnDisplayOrientationChanged(
            Orientation(static_cast<const MessageOrientation*>(payload)->mOrientation));
    } else if (id == MessageId::kStdFocusGained) {
        OnLifeCycleFocusGained();
    } else if (id == MessageId::kStdFocusLost) {
        OnLifeCycleFocusLost();
    }
    // Every message counts as handled; sample and orientation messages without a payload are
    // ignored.
    return true;
}

void Accelerometer::Apply()
{
    SensorSetEnabled(IsEnabled());
    if (!IsEnabled())
        ClearAcceleration();
}

void Accelerometer::ClearAcceleration()
{
    mLast[0] = mLast[1] = mLast[2] = 0.0f;
}

void Accelerometer::GetAcceleration(float& x, float& y, float& z)
{
    x = mLast[0];
    y = mLast[1];
    z = mLast[2];
}

void Accelerometer::SetEnabled(bool enabled)
{
    mRequested = enabled;
    Apply();
}

void Accelerometer::SetUpdateFrequency(float hertz)
{
    if (hertz <= 0.0f)
        return; // no period for a frequency of zero or less
    // 1000 / hertz in whole milliseconds, truncated: 3 Hz gives 333.
    mUpdateInterval = unsigned(1000.0f / hertz);
    mUpdateFrequency = hertz;
}

void Accelerometer::OnLifeCycleFocusLost()
{
    mRunning = false;
    Apply();
}

void Accelerometer::OnLifeCycleFocusGained()
{
    // Reissues the stored frequency before the sensor restarts.
    SetUpdateFrequency(mUpdateFrequency);
    mRunning = true;
    Apply();
}

void Accelerometer::OnDisplayOrientationChanged(Orientation orientation)
{
    Orientation mapped = kOrientationUnknown;
    switch (orientation) {
    // The two landscape values swap, portrait values map to themselves, and anything else becomes
    // unknown.
    case kOrientationPortrait:
        mapped = kOrientationPortrait;
        break;
    case kOrientationLandscapeRight:
        mapped = kOrientationLandscapeLeft;
        break;
    case kOrientationPortraitUpsideDown:
        mapped = kOrientationPortraitUpsideDown;
        break;
    case kOrientationLandscapeLeft:
        mapped = kOrientationLandscapeRight;
        break;
    default:
        break;
    }
    // An unchanged orientation keeps the last sample.
    if (mapped == mDisplayOrientation)
        return;
    mDisplayOrientation = mapped;
    // The stale sample is zeroed only when the display orientation is the one in use; an override
    // keeps its own frame.
    if (mOrientationOverride == kFollowDisplay)
        ClearAcceleration();
}

Orientation Accelerometer::GetOrientation()
{
    // kFollowDisplay means no override.
    return mOrientationOverride != kFollowDisplay ? mOrientationOverride : mDisplayOrientation;
}

void Accelerometer::SetOrientation(Orientation orientation)
{
    if (orientation == mOrientationOverride)
        return;
    // Zeroed because the last sample was rotated for the old orientation.
    ClearAcceleration();
    mOrientationOverride = orientation;
}

void Accelerometer::OnRawAcceleration(float x, float y, float z)
{
    // Converted first, then rotated in the screen plane, and z is never changed. For landscape
    // right, a raw (1, 0) becomes (0, -1).
    RawToStdAcceleration(x, y, z);
    const float rawX = x, rawY = y;
    switch (GetOrientation()) {
    case kOrientationLandscapeRight:
        x = rawY;
        y = -rawX;
        break;
    case kOrientationPortraitUpsideDown:
        x = -rawX;
        y = -rawY;
        break;
    case kOrientationLandscapeLeft:
        x = -rawY;
        y = rawX;
        break;
    default:
        break;
    }
    // A sample arriving while disabled is dropped, leaving the zeroed values Apply set.
    if (!IsEnabled())
        return;
    mLast[0] = x;
    mLast[1] = y;
    mLast[2] = z;
    // Listeners receive copies of the values and this module as the source.
    IAccelerometer* source = this;
    mListeners.Notify(
        [=](IAccelerationListener* listener) { listener->OnAcceleration(source, x, y, z); });
}

AccelerometerIos::~AccelerometerIos()
{
    // Stops host updates so the motion callback no longer posts samples.
    Platform::Input::HostMotion::StopAccelerometerUpdates();
}

int AccelerometerIos::Init(
    ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    // The delegate's state: the allocator and dispatcher it posts samples with.
    mAllocator = allocator;
    // Set before the base Init because that Init calls Apply, whose SensorSetEnabled captures
    // these two values for the motion callback.
    mDispatcher = system->GetMessageDispatcher();
    return Accelerometer::Init(system, info, allocator);
}

void AccelerometerIos::SetUpdateFrequency(float hertz)
{
    // The host takes seconds, so 10 Hz gives 0.1. Non-positive rates reach only the base, which
    // ignores them.
    if (hertz > 0.0f)
        Platform::Input::HostMotion::SetAccelerometerUpdateInterval(1.0 / hertz);
    Accelerometer::SetUpdateFrequency(hertz);
}

void AccelerometerIos::SensorSetEnabled(bool enabled)
{
    using Platform::Input::HostMotion;
    if (!enabled) {
        HostMotion::StopAccelerometerUpdates();
        return;
    }
    // An active sensor is not started a second time, so only one callback is installed.
    if (HostMotion::IsAccelerometerActive())
        return;
    // Runs on the motion thread: only allocates a payload and posts it.
    Messaging::Server* dispatcher = mDispatcher;
    Allocator::ICoreAllocator* allocator = mAllocator;
    HostMotion::StartAccelerometerUpdates([dispatcher, allocator](float x, float y, float z) {
        // A failed allocation drops that sample.
        if (auto* sample = NewMessage<MessageCoord3f>(allocator)) {
            sample->mX = x;
            sample->mY = y;
            sample->mZ = z;
            dispatcher->MessagePost(MessageId::kRawAcceleration, sample, 0);
        }
    });
}

} // namespace Qorv::Brisel
