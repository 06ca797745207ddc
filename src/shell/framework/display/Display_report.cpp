// Raw display messages, the size and orientation rules and their reports.
#include "shell/framework/display/Display.h"

#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

namespace Qorv::Brisel {

// Every id returns true, unknown ones included. forThisDisplay needs a payload whose target index
// equals this module's index. Size, orientation, connect and disconnect need that match. Context
// lost and reset also act on a null payload, so a bare event reaches every display that handles
// it.
bool Display::HandleMessage(unsigned id, void* payload)
{
    const auto* message = static_cast<const Message*>(payload);
    // The null test comes first, so a null payload is never dereferenced and only counts as not
    // targeted.
    const bool forThisDisplay = message && unsigned(message->mTargetIndex) == GetModuleIndex();
    switch (id) {
    case MessageId::kRawDisplaySize:
        if (forThisDisplay) {
            // The same payload is read as a MessageCoord2i, so a sender of this id must build that
            // type.
            const auto* size = static_cast<const MessageCoord2i*>(payload);
            OnRawSizeChanged(size->mX, size->mY);
        }
        break;
    case MessageId::kRawDisplayOrientation:
        if (forThisDisplay)
            OnRawDisplayOrientationChanged(
                static_cast<const MessageOrientation*>(payload)->mOrientation);
        break;
    case MessageId::kRawDisplayContextLost:
        if (forThisDisplay || message == nullptr)
            ReportEvent(Report::kContextLost);
        break;
    case MessageId::kRawDisplayContextReset:
        if (forThisDisplay || message == nullptr)
            ReportEvent(Report::kContextReset);
        break;
    case MessageId::kRawDisplayConnected:
        if (forThisDisplay)
            OnRawDisplayConnected();
        break;
    case MessageId::kRawDisplayDisconnected:
        if (forThisDisplay)
            OnRawDisplayDisconnected();
        break;
    default:
        break;
    }
    return true;
}

void Display::OnRawSizeChanged(int width, int height)
{
    OnStdSizeChanged(width, height);
}

// The stored height is the raw height less mOffsetY: raw 1024x768 with offset 20 stores 1024x748.
// A report is skipped when both figures match unless SetOffsetY marked the size dirty.
void Display::OnStdSizeChanged(int width, int height)
{
    if (unsigned(width) == mWidth && unsigned(height - mOffsetY) == mHeight && !mSizeDirty)
        return;
    // The dirty flag is cleared before reporting, so one offset change forces exactly one report.
    mSizeDirty = false;
    mWidth = unsigned(width);
    mHeight = unsigned(height - mOffsetY);
    MessageCoord2i message(nullptr, kTargetAny, int(GetModuleIndex()));
    message.mX = int(mWidth);
    message.mY = int(mHeight);
    if (mDispatcher)
        mDispatcher->MessageSend(MessageId::kStdDisplaySize, &message);
    IDisplay* source = this;
    // The sizes are copied into the lambda, so every listener gets the values of this report.
    const unsigned width2 = mWidth, height2 = mHeight;
    mDisplayListeners.Notify(
        [=](IDisplayListener* listener) { listener->OnDisplayResize(source, width2, height2); });
}

void Display::OnRawDisplayOrientationChanged(int raw)
{
    const Orientation orientation = RawToStdOrientation(raw);
    // Only a real change is reported, so repeated raw messages with the same orientation stay
    // silent.
    if (orientation != mOrientation)
        ReportOrientation(orientation);
}

void Display::ReportOrientation(Orientation orientation)
{
    // mOrientation is stored before the message and the listeners, so any GetOrientation call made
    // from them sees the new value.
    mOrientation = orientation;
    MessageOrientation message(nullptr, kTargetAny, int(GetModuleIndex()));
    message.mOrientation = orientation;
    if (mDispatcher)
        mDispatcher->MessageSend(MessageId::kStdDisplayOrientation, &message);
    IDisplay* source = this;
    mDisplayListeners.Notify([=](IDisplayListener* listener) {
        listener->OnDisplayOrientationChange(source, orientation);
    });
}

void Display::OnRawDisplayConnected()
{
    ReportEvent(Report::kConnected);
}

void Display::OnRawDisplayDisconnected()
{
    ReportEvent(Report::kDisconnected);
}

// Connect and disconnect carry the current size and go to the connection listeners with the
// display type. Any other report goes to the context listeners and counts as a reset unless it is
// kContextLost.
void Display::ReportEvent(Report report)
{
    IDisplay* source = this;
    const int type = mDisplayType;
    if (report == Report::kConnected || report == Report::kDisconnected) {
        MessageCoord2i message(nullptr, kTargetAny, int(GetModuleIndex()));
        message.mX = int(mWidth);
        message.mY = int(mHeight);
        const bool connected = report == Report::kConnected;
        if (mDispatcher)
            mDispatcher->MessageSend(
                connected ? MessageId::kStdDisplayConnected : MessageId::kStdDisplayDisconnected,
                &message);
        mConnectionListeners.Notify([=](IDisplayConnectionListener* listener) {
            if (connected)
                listener->OnDisplayConnected(source, type);
            else
                listener->OnDisplayDisconnected(source, type);
        });
        return;
    }
    Message message(nullptr, kTargetAny, int(GetModuleIndex()));
    const bool lost = report == Report::kContextLost;
    if (mDispatcher)
        mDispatcher->MessageSend(
            lost ? MessageId::kStdDisplayContextLost : MessageId::kStdDisplayContextReset,
            &message);
    mContextListeners.Notify([=](IDisplayContextListener* listener) {
        if (lost)
            listener->OnDisplayContextLost(source);
        else
            listener->OnDisplayContextReset(source);
    });
}

bool Display::SetOrientation(Orientation orientation)
{
    // When refused, nothing changes: no native call and no report.
    if (IsAutoOrientationEnabled() || !IsSupportedOrientation(orientation))
        return false;
    // The native orientation is set even when it equals the current one; only the report depends
    // on a change.
    SetNativeOrientation(StdToRawOrientation(orientation));
    if (orientation != mOrientation)
        ReportOrientation(orientation);
    return true;
}

void Display::SetOffsetY(int offset)
{
    mOffsetY = offset;
    // Marking the size dirty makes the next size report go out even if width and height end up
    // unchanged.
    mSizeDirty = true;
    OnOffsetYChanged();
}

void Display::OnOffsetYChanged()
{
    // The default size goes back through the raw-size path, so the new offset is subtracted there.
    Resize(GetDefaultWidth(), GetDefaultHeight());
}

void Display::InitSizeAndOrientation()
{
    // The result is ignored: with auto-orientation on or landscape-right unsupported, the
    // orientation stays as it was and the size is still reported.
    SetOrientation(kOrientationLandscapeRight);
    OnStdSizeChanged(int(GetDefaultWidth()), int(GetDefaultHeight()));
}

// The message is handled at once through HandleMessage, not posted. The AddRef and Release pair
// holds a reference across that call. The result is 0 in every case, including a failed
// allocation.
int Display::Resize(unsigned width, unsigned height)
{
    // Applied at once (not posted): the raw size rule for this display.
    MessageCoord2i* message = NewMessage<MessageCoord2i>(mAllocator);
    if (message == nullptr)
        return 0;
    message->mX = int(width);
    message->mY = int(height);
    message->AddRef();
    HandleMessage(MessageId::kRawDisplaySize, message);
    message->Release();
    return 0;
}

} // namespace Qorv::Brisel
