/*
 * Turns the host's motion notifications into orientation reports. The platform subclass installs a
 * delegate that posts raw orientation messages, and HandleMessage routes those and the focus
 * messages to the handlers below. Those handlers convert the raw value and drop repeats. When
 * enabled and the display module allows it, they send the standard message and call the listeners.
 * Focus loss stops the host's notifications and remembers the orientation; focus gain restarts
 * them and rereads the host. Init must come before Shutdown, which unregisters the handler and
 * disables it.
 */
#include "shell/framework/device/DeviceOrientationHandler.h"

#include "platform/input/HostMotion.h"
#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/main/ISystem.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

namespace {

// One list serves both registration in Init and removal in Shutdown, so the two stay matched.
constexpr unsigned kIds[]
    = {MessageId::kRawDeviceOrientation, MessageId::kStdFocusLost, MessageId::kStdFocusGained};

} // namespace

DeviceOrientationHandler* DeviceOrientationHandler::Create(Allocator::ICoreAllocator* allocator)
{
    return CoreNew<DeviceOrientationHandlerIos>(
        allocator, "QorvMCore::DeviceOrientationHandlerIos");
}

void DeviceOrientationHandler::Init(
    ISystem* system, Allocator::ICoreAllocator* allocator, IDevice* device)
{
    mAllocator = allocator;
    mDispatcher = system->GetMessageDispatcher();
    mDevice = device;
    mSystem = system;
    // GetOsDeviceOrientation is read before any handler is registered, so the first raw message is
    // compared with the real starting value rather than unknown.
    mOrientation = GetOsDeviceOrientation();
    mListeners.SetAllocator(allocator);
    for (unsigned id : kIds)
        mDispatcher->AddHandler(this, id, false, 0);
    const LifeCycle* lifeCycle = system->GetLifeCycle();
    // When focus is already held at Init, the gain path runs now to enable notifications. Its
    // reread matches mOrientation, so nothing is reported.
    if (lifeCycle && lifeCycle->GetState() == LifeCycle::kStateRunningWithFocus)
        OnLifeCycleFocusGained();
}

void DeviceOrientationHandler::Shutdown()
{
    if (mDispatcher) {
        for (unsigned id : kIds)
            mDispatcher->RemoveHandler(this, id, 0);
    }
    // This goes through the virtual SetEnabled, so the platform subclass also stops the host's
    // notifications.
    SetEnabled(false);
    mDispatcher = nullptr;
}

bool DeviceOrientationHandler::HandleMessage(unsigned id, void* payload)
{
    if (id == MessageId::kStdFocusLost)
        OnLifeCycleFocusLost();
    else if (id == MessageId::kStdFocusGained)
        OnLifeCycleFocusGained();
    else if (id == MessageId::kRawDeviceOrientation && payload)
        OnRawDeviceOrientationChange(static_cast<MessageOrientation*>(payload)->mOrientation);
    // Every message is reported as handled, including a raw orientation message with a null
    // payload.
    return true;
}

void DeviceOrientationHandler::OnLifeCycleFocusLost()
{
    // Kept so that focus gain can tell whether the device turned while notifications were off.
    mOrientationAtFocusLoss = mOrientation;
    SetEnabled(false);
}

void DeviceOrientationHandler::OnLifeCycleFocusGained()
{
    SetEnabled(true);
    const Orientation orientation = GetOsDeviceOrientation();
    // Example: portrait at loss and landscape left on return passes the change on, and
    // OnStdDeviceOrientationChange still drops it if it equals mOrientation.
    if (orientation != mOrientationAtFocusLoss)
        OnStdDeviceOrientationChange(orientation);
}

void DeviceOrientationHandler::OnRawDeviceOrientationChange(int raw)
{
    OnStdDeviceOrientationChange(RawToStdOrientation(raw));
}

void DeviceOrientationHandler::OnStdDeviceOrientationChange(Orientation orientation)
{
    if (orientation == mOrientation)
        return;
    // Stored before the enabled and display checks, so GetDeviceOrientation follows the device
    // even when nothing is reported.
    mOrientation = orientation;
    ModuleManager* manager = mSystem ? mSystem->GetModuleManager() : nullptr;
    // 400 is Display::kTypeId; without display module 0 loaded, no report is made.
    if (!mEnabled || manager == nullptr || !manager->IsModuleLoaded(400, 0))
        return;
    auto* display = static_cast<IDisplay*>(manager->GetModule(400, 0));
    if (display == nullptr)
        return;
    // Any lock state other than 1 lets the report through, and the module is released on both
    // paths.
    if (display->GetDisplayOrientationLockState() != 1)
        NotifyDeviceOrientationChange(orientation);
    manager->ReleaseModule(display);
}

void DeviceOrientationHandler::NotifyDeviceOrientationChange(Orientation orientation)
{
    // The message is a local passed by address to MessageSend, unlike the allocated messages the
    // delegate posts.
    MessageOrientation message(nullptr);
    message.mOrientation = orientation;
    if (mDispatcher)
        mDispatcher->MessageSend(MessageId::kStdDeviceOrientation, &message);
    IDevice* device = mDevice;
    // Device and orientation are copied into the lambda, and each listener gets mDevice as its
    // source.
    mListeners.Notify([device, orientation](IDeviceOrientationListener* listener) {
        listener->OnDeviceOrientationChange(device, orientation);
    });
}

DeviceOrientationHandlerIos::~DeviceOrientationHandlerIos()
{
    // Clears the delegate so no further raw messages are posted once the handler is gone.
    Platform::Input::HostMotion::SetDeviceOrientationObserver(nullptr);
}

void DeviceOrientationHandlerIos::Init(
    ISystem* system, Allocator::ICoreAllocator* allocator, IDevice* device)
{
    // The delegate: each notification of the host's motion state is posted
    // as a raw orientation message, handled when the queue is next drained.
    Messaging::Server* dispatcher = system->GetMessageDispatcher();
    Platform::Input::HostMotion::SetDeviceOrientationObserver(
        [dispatcher, allocator](int orientation) {
            // Messages are made with the captured allocator; when that fails, the notification is
            // dropped.
            if (auto* message = NewMessage<MessageOrientation>(allocator)) {
                message->mOrientation = orientation;
                dispatcher->MessagePost(MessageId::kRawDeviceOrientation, message, 0);
            }
        });
    // The delegate is installed before the base Init reads the orientation and may enable
    // notifications, so a notification sent after enabling has a delegate to receive it.
    DeviceOrientationHandler::Init(system, allocator, device);
}

void DeviceOrientationHandlerIos::SetEnabled(bool enabled)
{
    using Platform::Input::HostMotion;
    // Begin and End are called only when the host's state must change, so repeating the same value
    // does not call the host again.
    if (enabled && !HostMotion::IsGeneratingDeviceOrientationNotifications())
        HostMotion::BeginGeneratingDeviceOrientationNotifications();
    else if (!enabled && HostMotion::IsGeneratingDeviceOrientationNotifications())
        HostMotion::EndGeneratingDeviceOrientationNotifications();
    DeviceOrientationHandler::SetEnabled(enabled);
}

Orientation DeviceOrientationHandlerIos::RawToStdOrientation(int raw)
{
    static constexpr Orientation kTable[] = {kOrientationUnknown, kOrientationPortrait,
        kOrientationPortraitUpsideDown, kOrientationLandscapeLeft, kOrientationLandscapeRight,
        kOrientationFaceUp, kOrientationFaceDown};
    // Example: 3 gives landscape left, while 0, 7 or a negative value give unknown.
    return raw >= 1 && raw <= 6 ? kTable[raw] : kOrientationUnknown;
}

Orientation DeviceOrientationHandlerIos::GetOsDeviceOrientation()
{
    return RawToStdOrientation(Platform::Input::HostMotion::GetDeviceOrientation());
}

} // namespace Qorv::Brisel
