// Turning the platform GL view to a requested orientation.
#include "shell/framework/display/DisplayIos.h"

#include "shell/framework/host/EAGLView.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

#include <cmath>
#include <numbers>

namespace Qorv::Brisel {

namespace {

// Snaps points to the pixel grid of `scale`.
float Snap(float points, float scale)
{
    // Example: 100.3 points at scale 2 become trunc(200.6) / 2 = 100.
    return std::trunc(points * scale) / scale;
}

} // namespace

void DisplayIos::SetNativeOrientation(int platformOrientation)
{
    if (mGLView == nullptr || mRenderer == nullptr)
        return;
    PlatformApplication& application = PlatformApplication::Shared();
    const PlatformScreen* main = application.GetMainScreen();
    // Without a main screen, a scale of 1 snaps to whole points.
    const float scale = main ? main->mScale : 1.0f;
    application.SetStatusBarOrientation(platformOrientation);
    const unsigned dw = GetDefaultWidth(), dh = GetDefaultHeight();
    const float bw = mScreen ? mScreen->mWidth : 0.0f;
    const float bh = mScreen ? mScreen->mHeight : 0.0f;
    mGLView->setCenter(bw * 0.5f, bh * 0.5f);
    // The status bar and the centre are set even for values outside 1 to 4; rotation, frame and
    // messages are not.
    if (platformOrientation < 1 || platformOrientation > 4)
        return;
    const float pi = std::numbers::pi_v<float>;
    // Indexed by value minus one: 1 keeps 0, 2 turns half a turn, and 3 and 4 turn a quarter turn
    // either way.
    const float rotations[] = {0.0f, pi, pi / 2, -pi / 2};
    // Values 3 and 4 are landscape, so width and height trade places.
    const bool swap = platformOrientation == 3 || platformOrientation == 4;
    // The host draws the rotation at once; an animated one would look the same at its end.
    mGLView->setRotation(rotations[platformOrientation - 1]);
    const float m = Snap(swap ? bh : bw, scale);
    const float o = Snap(swap ? bw : bh, scale);
    const float w = main ? main->mWidth : 0.0f, h = main ? main->mHeight : 0.0f;
    EAGLView::Frame frame {0.0f, 0.0f, m, o};
    // The frame is placed from the status-bar orientation read back from the host, anchored to the
    // matching corner of the main screen.
    switch (application.GetStatusBarOrientation()) {
    case 2:
        frame = {w - m, h - o, m, o};
        break;
    case 3:
        frame = {w - o, 0.0f, o, m};
        break;
    case 4:
        frame = {0.0f, h - m, o, m};
        break;
    default:
        break;
    }
    mGLView->setFrame(frame);
    if (mDispatcher == nullptr || mAllocator == nullptr)
        return;
    if (auto* message
        = NewMessage<MessageOrientation>(mAllocator, kTargetAny, int(GetModuleIndex()))) {
        message->mOrientation = platformOrientation;
        mDispatcher->MessagePost(MessageId::kRawDisplayOrientation, message, 0);
    }
    if (auto* message = NewMessage<MessageCoord2i>(mAllocator, kTargetAny, int(GetModuleIndex()))) {
        // Default sizes are swapped for landscape, so 750 by 1334 is posted as 1334 by 750.
        message->mX = int(swap ? dh : dw);
        message->mY = int(swap ? dw : dh);
        mDispatcher->MessagePost(MessageId::kRawDisplaySize, message, 0);
    }
}

} // namespace Qorv::Brisel
