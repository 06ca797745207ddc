/*
 * Answers the platform's rotation questions from the core configuration, which it reads afresh at
 * each call. When a rotation is allowed, it posts the raw orientation and then the main screen's
 * pixel size in its new shape. A lock or disabled auto-rotation refuses every rotation, but the
 * supported mask is still reported.
 */
#include "shell/framework/host/RootViewController.h"

#include "shell/framework/host/OrientationHelper.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/main/CoreConfiguration.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

#include <algorithm>

using namespace Qorv::Brisel;

bool RootViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    const CoreConfiguration* configuration = GetCoreConfiguration();
    if (mOrientationLocked || !configuration->mAutoRotationEnabled)
        return false;
    // Example: raw 3 maps to standard 2. With a supported mask of 3 the AND gives 2, so the
    // rotation is allowed.
    return (OrientationHelper::rawToStdOrientation(orientation)
               & configuration->mSupportedOrientations)
        != 0;
}

bool RootViewController::shouldAutorotate() const
{
    return !mOrientationLocked && GetCoreConfiguration()->mAutoRotationEnabled;
}

unsigned RootViewController::supportedInterfaceOrientations() const
{
    return OrientationHelper::stdOrientationMaskToRawOrientationMask(
        unsigned(GetCoreConfiguration()->mSupportedOrientations));
}

void RootViewController::willRotateToInterfaceOrientation(int orientation, double)
{
    if (mOrientationLocked || !GetCoreConfiguration()->mAutoRotationEnabled || mAllocator == nullptr
        || mDispatcher == nullptr)
        return;
    if (auto* message = NewMessage<MessageOrientation>(mAllocator)) {
        message->mOrientation = orientation;
        mDispatcher->MessagePost(MessageId::kRawDisplayOrientation, message, 0);
    }
    // Without a screen the bounds are zero by zero at scale 1, so the size message carries 0 and
    // 0.
    const PlatformScreen screen = mScreen ? *mScreen : PlatformScreen();
    float width = screen.mWidth;
    float height = screen.mHeight;
    // Landscape makes the longer side the width: bounds of 320 by 480 at scale 2 post 960 by 640.
    // Portrait keeps the bounds as they are.
    if (orientation == 3 || orientation == 4) {
        width = std::max(screen.mWidth, screen.mHeight);
        height = std::min(screen.mWidth, screen.mHeight);
    }
    if (auto* message = NewMessage<MessageCoord2i>(mAllocator)) {
        message->mX = int(width * screen.mScale);
        message->mY = int(height * screen.mScale);
        mDispatcher->MessagePost(MessageId::kRawDisplaySize, message, 0);
    }
}
