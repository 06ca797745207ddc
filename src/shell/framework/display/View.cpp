/*
 * View keeps a pixel rectangle, its display and the native view object. ViewIos first stores the
 * pixel frame and then gives the platform GL view a frame in points, dividing by the main screen's
 * scale. With auto-rotation off, it also turns and repositions that view by the status-bar
 * orientation.
 */
#include "shell/framework/display/View.h"

#include "shell/framework/host/EAGLView.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/main/CoreConfiguration.h"

#include <numbers>

namespace Qorv::Brisel {

View::View(void* nativeView, Allocator::ICoreAllocator* allocator)
    : mAllocator(allocator ? allocator : Allocator::ICoreAllocator::GetDefaultAllocator())
    , mNativeView(nativeView)
{
}

void View::SetFrame(int x, int y, unsigned width, unsigned height)
{
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
}

void ViewIos::UpdateOrientation()
{
    auto* view = static_cast<EAGLView*>(mNativeView);
    if (view == nullptr)
        return;
    const float pi = std::numbers::pi_v<float>;
    // Status-bar values 2, 3 and 4 give rotations of pi, pi/2 and -pi/2; any other value gives 0.
    switch (PlatformApplication::Shared().GetStatusBarOrientation()) {
    case 2:
        view->setRotation(pi);
        break;
    case 3:
        view->setRotation(pi / 2);
        break;
    case 4:
        view->setRotation(-pi / 2);
        break;
    default:
        view->setRotation(0.0f);
        break;
    }
}

void ViewIos::SetFrame(int x, int y, unsigned width, unsigned height)
{
    View::SetFrame(x, y, width, height);
    auto* view = static_cast<EAGLView*>(mNativeView);
    if (view == nullptr)
        return;
    const PlatformScreen* screen = PlatformApplication::Shared().GetMainScreen();
    // Without a main screen the scale is 1, so points equal pixels.
    const float s = screen ? screen->mScale : 1.0f;
    // A zero size takes the display's drawable size at origin 0,0, but only when a display is set.
    // The stored View frame keeps the zeros.
    if (width == 0 && height == 0 && mDisplay) {
        width = mDisplay->GetWidth();
        height = mDisplay->GetHeight();
        x = y = 0;
    }
    // Pixels become points: x 200 at scale 2 gives 100.
    const float fx = float(x) / s, fy = float(y) / s;
    const float fw = float(width) / s, fh = float(height) / s;
    EAGLView::Frame frame {fx, fy, fw, fh};
    if (!GetCoreConfiguration()->mAutoRotationEnabled) {
        UpdateOrientation();
        const float bw = screen ? screen->mWidth : 0.0f;
        const float bh = screen ? screen->mHeight : 0.0f;
        switch (PlatformApplication::Shared().GetStatusBarOrientation()) {
        case 2:
            // Both axes are mirrored against the screen size. On a 320x480 screen at scale 2, a
            // rect at x 0 with width 200 gets fx 320 - 100 = 220.
            frame = {bw - float(x + int(width)) / s, bh - float(y + int(height)) / s, fw, fh};
            break;
        case 3:
            // In cases 3 and 4 the width and height swap, so the rectangle is laid out across the
            // turned screen.
            frame = {bw - float(y + int(height)) / s, fx, fh, fw};
            break;
        case 4:
            frame = {fy, bh - float(x + int(width)) / s, fh, fw};
            break;
        default:
            break; // portrait, and orientations the host does not define
        }
    }
    view->setFrame(frame);
    // This makes the next drawView resize the renderer from the new frame.
    view->setNeedsLayout();
}

} // namespace Qorv::Brisel
