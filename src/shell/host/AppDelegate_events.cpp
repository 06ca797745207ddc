// Host events, notifications and URLs reaching the application delegate.
#include "shell/host/AppDelegate.h"

#include "platform/notify/HostNotification.h"
#include "sdk/KorrinPushNotification.h"
#include "shell/framework/host/EAGLView.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

#include <cctype>
#include <string>

namespace Qorv::Brisel {

namespace {

// "%41b" -> "Ab"; a '%' without two hexadecimal digits stays as it is.
std::string RemovePercentEscapes(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // The bounds check requires two characters after the '%', so a trailing "%4" is copied
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size()
            && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own increment then moves past them.
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

} // namespace

void AppDelegate::Wait(Platform::Os::IFrameClock& clock, uint64_t deadline)
{
    // Wake for host events up to a millisecond before the deadline, then
    // sleep to it precisely: the window system's wait has millisecond steps.
    const uint64_t now = clock.NowNanoseconds();
    // Example: with now at 0 and the deadline at 16,000,000 ns, events are awaited for up to
    // 15,000,000 ns and the remainder is slept; with a millisecond or less left, or no event
    // source, it only sleeps.
    if (mEvents && deadline > now + 1000000)
        mEvents->WaitForEvent(deadline - now - 1000000);
    clock.SleepUntil(deadline);
}

void AppDelegate::Dispatch()
{
    Platform::Input::HostEvent event;
    // Polling stops once Terminate has run, so events still queued behind a quit are not handled.
    while (mEvents && !mTerminated && mEvents->Poll(event))
        HandleHostEvent(event);
}

void AppDelegate::HandleHostEvent(const Platform::Input::HostEvent& event)
{
    using Platform::Input::HostEvent;
    // Each touch event carries a single touch, passed on as a one-element array.
    const PlatformTouch touch {event.touchId, event.x, event.y};
    switch (event.kind) {
    case HostEvent::kTouchDown:
        mGLView->touchesBegan(&touch, 1);
        break;
    case HostEvent::kTouchMove:
        mGLView->touchesMoved(&touch, 1);
        break;
    case HostEvent::kTouchUp:
        mGLView->touchesEnded(&touch, 1);
        break;
    case HostEvent::kTouchCancel:
        mGLView->touchesCancelled();
        break;
    case HostEvent::kFocusGained:
        applicationDidBecomeActive();
        break;
    case HostEvent::kFocusLost:
        applicationWillResignActive();
        break;
    case HostEvent::kMinimized:
        applicationDidEnterBackground();
        break;
    case HostEvent::kRestored:
        applicationWillEnterForeground();
        break;
    case HostEvent::kResized:
        // For a resize, the event's x and y carry the new width and height.
        windowDidResize(event.x, event.y);
        break;
    case HostEvent::kLowMemory:
        applicationDidReceiveMemoryWarning();
        break;
    case HostEvent::kQuit:
        applicationWillTerminate();
        break;
    }
}

// The screen takes the window's size, the GL view is laid out again before
// its next frame, and the display module is told the size in pixels, as
// the root view controller tells it after a rotation.
void AppDelegate::windowDidResize(float width, float height)
{
    // The negated comparison also rejects NaN; sizes below one point, and calls before the GL view
    // exists, change nothing.
    if (!(width >= 1.0f && height >= 1.0f) || mGLView == nullptr)
        return;
    mScreen.mWidth = width;
    mScreen.mHeight = height;
    mGLView->setFrame(EAGLView::Frame {0.0f, 0.0f, width, height});
    mGLView->setNeedsLayout();
    // The screen and view are updated even when no message can be posted.
    if (mDispatcher == nullptr)
        return;
    if (auto* message = NewMessage<MessageCoord2i>(mAllocator)) {
        // Example: 400 x 300 points at scale 2 posts 800 x 600 pixels; fractions are truncated.
        message->mX = int(width * mScreen.mScale);
        message->mY = int(height * mScreen.mScale);
        mDispatcher->MessagePost(MessageId::kRawDisplaySize, message, 0);
    }
}

void AppDelegate::didReceiveRemoteNotification(const Platform::Notify::HostPushPayload* payload)
{
    // The SDK is told even for a null payload or before the dispatcher exists.
    TellSdkPushReceived(payload);
    if (mDispatcher == nullptr || payload == nullptr)
        return;
    auto* message = NewMessage<MessageNotification>(mAllocator);
    if (message == nullptr)
        return;
    // The payload is queued only once a message exists, so each queued item has a posted message
    // announcing it.
    mPushNotificationData.Push(payload);
    message->SetText(payload->description.c_str());
    mDispatcher->MessagePost(MessageId::kRawRemoteNotification, message, 0);
}

void AppDelegate::didReceiveLocalNotification(
    const Platform::Notify::HostLocalNotification* notification)
{
    if (mDispatcher == nullptr || notification == nullptr)
        return;
    auto* message = NewMessage<Message>(mAllocator);
    if (message == nullptr)
        return;
    mLocalNotificationData.Push(notification);
    mDispatcher->MessagePost(MessageId::kRawLocalNotification, message, 0);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(
    const uint8_t* token, size_t size)
{
    // The token is registered and stored even when no message can be posted.
    KorrinPushNotification::getComponent()->registerDeviceTokenWithTessaro(token, size);
    mDeviceToken.assign(token, token + size);
    if (mDispatcher == nullptr)
        return;
    auto* message = NewMessage<MessageNotification>(mAllocator);
    if (message == nullptr)
        return;
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (uint8_t byte : mDeviceToken) {
        // Each byte becomes two uppercase digits, high half first: byte 0x3A gives "3A".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    message->SetText(hex.c_str());
    // The message points at the member vector, which the next registration overwrites and
    // Terminate clears.
    message->mDeviceToken = &mDeviceToken;
    mDispatcher->MessagePost(MessageId::kRawPushTokenRegistered, message, 0);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(
    int code, const char* description)
{
    if (mDispatcher == nullptr)
        return;
    auto* message = NewMessage<MessageNotification>(mAllocator);
    if (message == nullptr)
        return;
    message->mErrorCode = code;
    message->SetText(description);
    mDispatcher->MessagePost(MessageId::kRawPushRegistrationFailed, message, 0);
}

bool AppDelegate::handleOpenURL(const Platform::Notify::HostUrl* url)
{
    // Returns true in every case, including when nothing was posted.
    if (mDispatcher == nullptr || url == nullptr)
        return true;
    auto* message = NewMessage<MessageNotification>(mAllocator);
    if (message == nullptr)
        return true;
    mOpenUrlData.Push(url);
    // Only the message text is percent-decoded; the queued URL object is unchanged.
    message->SetText(RemovePercentEscapes(url->absoluteString).c_str());
    mDispatcher->MessagePost(MessageId::kRawUrlOpened, message, 0);
    return true;
}

bool AppDelegate::openURL(
    const Platform::Notify::HostUrl* url, const char* sourceApplication, const void* annotation)
{
    // The SDK sees the URL before the framework message is posted.
    TellSdkUrlOpened(url, sourceApplication, annotation);
    return handleOpenURL(url);
}

const void* AppDelegate::DataQueue::Head()
{
    std::lock_guard<std::mutex> guard(mLock);
    // An empty queue yields null rather than failing.
    return mItems.empty() ? nullptr : mItems.front();
}

void AppDelegate::DataQueue::Pop()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mItems.empty())
        mItems.pop_front();
}

void AppDelegate::DataQueue::Push(const void* data)
{
    std::lock_guard<std::mutex> guard(mLock);
    mItems.push_back(data);
}

void AppDelegate::DataQueue::Clear()
{
    std::lock_guard<std::mutex> guard(mLock);
    mItems.clear();
}

} // namespace Qorv::Brisel
