/*
 * Turns platform location callbacks into raw messages for the dispatcher. Both callbacks do
 * nothing until the allocator and dispatcher are set, or when no message can be allocated.
 */
#include "shell/framework/input/LocationManagerIosDelegate.h"

#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

using namespace Qorv::Brisel;

LocationManagerIosDelegate::LocationManagerIosDelegate(
    Qorv::Allocator::ICoreAllocator* allocator, Qorv::Messaging::Server* dispatcher)
    : mAllocator(allocator)
    , mDispatcher(dispatcher)
{
}

void LocationManagerIosDelegate::didUpdateToLocation(
    const PlatformLocation& location, int64_t nowNanoseconds)
{
    if (mAllocator == nullptr || mDispatcher == nullptr)
        return;
    auto* message = NewMessage<MessageLocation>(mAllocator);
    if (message == nullptr)
        return;
    message->mLatitude = location.mLatitude;
    message->mLongitude = location.mLongitude;
    message->mHorizontalAccuracy = location.mHorizontalAccuracy;
    // Integer division truncates: a fix 14.9 seconds old gives 14 and counts as recent, while 15.0
    // seconds gives 15 and is older. A future timestamp gives a negative age, which also counts as
    // recent.
    const int64_t ageSeconds = (nowNanoseconds - location.mTimestampNanoseconds) / 1000000000;
    mDispatcher->MessagePost(
        ageSeconds <= 14 ? MessageId::kRawLocationRecent : MessageId::kRawLocationOlder, message,
        0);
}

void LocationManagerIosDelegate::didFailWithError(int domain, int code)
{
    // Only a denial in the location domain is posted; every other error is dropped.
    if (domain != kErrorDomainLocation || code != kErrorDenied || mAllocator == nullptr
        || mDispatcher == nullptr)
        return;
    if (auto* message = NewMessage<MessageToggle>(mAllocator)) {
        message->mValue = false;
        mDispatcher->MessagePost(MessageId::kRawLocationDenied, message, 0);
    }
}
