/*
 * Implements the platform display against the application delegate's GL view and screen for this
 * display's index. Init binds those first, so the base Init's call to InitSizeAndOrientation can
 * read the screen size. A disconnect drops them, and a connect binds and sizes again. CreateView
 * makes one main view and its renderer, and the per-frame calls go to that renderer. With
 * auto-rotation on display 0, size and orientation are computed from the screen and status bar on
 * each call instead of from the stored fields.
 */
#include "shell/framework/display/DisplayIos.h"

#include "platform/gl/GlContext.h"
#include "shell/framework/display/View.h"
#include "shell/framework/host/EAGLView.h"
#include "shell/framework/host/ES2Renderer.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/main/CoreConfiguration.h"
#include "shell/framework/util/CoreNew.h"

#include <algorithm>

namespace Qorv::Brisel {

Display* Display::Create(Allocator::ICoreAllocator* allocator)
{
    return CoreNew<DisplayIos>(allocator, "QorvMCore::DisplayIos");
}

DisplayIos::DisplayIos()
    : mCoreConfiguration(GetCoreConfiguration())
{
}

DisplayIos::~DisplayIos() = default;

void DisplayIos::BindToDelegate()
{
    IAppDelegate* delegate = PlatformApplication::Shared().GetDelegate();
    const unsigned index = GetModuleIndex();
    // With no delegate both stay null and the display reports itself disconnected.
    mGLView = delegate ? delegate->GetGLView(index) : nullptr;
    mScreen = delegate ? delegate->GetScreen(index) : nullptr;
}

int DisplayIos::Init(ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    // Set before binding, because BindToDelegate looks up GetModuleIndex.
    mModuleInfo = info;
    BindToDelegate();
    return Display::Init(system, info, allocator);
}

bool DisplayIos::IsNativeViewTypeSupported(NativeViewType type)
{
    return type == kNativeViewTypeOpenGLES2 && mGLES2Supported;
}

bool DisplayIos::CreateView(NativeViewType type)
{
    if (!IsConnected())
        return false;
    // Asking again for the current type succeeds without work, but any other type is refused once
    // a view exists.
    if (type == mNativeViewType)
        return true;
    if (mNativeViewType != kNativeViewTypeNone || !IsNativeViewTypeSupported(type))
        return false;
    auto* view = CoreNew<ViewIos>(mAllocator, "QorvMCore::ViewIos", mGLView, mAllocator);
    if (view == nullptr)
        return false;
    mMainView = view;
    view->SetDisplay(this);
    // The frame uses the current drawable size, which may already be auto-rotated.
    view->SetFrame(0, 0, GetWidth(), GetHeight());
    mRenderer = ES2Renderer::initUsingSharedContext(mGLView->layer(), true, mUseMSAA);
    if (mRenderer == nullptr) {
        // Nothing stays behind a view that has no renderer.
        CoreDelete(mAllocator, view);
        mMainView = nullptr;
        return false;
    }
    mRenderer->resizeFromLayer(mGLView);
    // The view gets the renderer only after the renderer exists, so a failed creation leaves the
    // GL view untouched.
    mGLView->setRenderer(mRenderer);
    mNativeViewType = type;
    return true;
}

void DisplayIos::DestroyView()
{
    if (mRenderer == nullptr)
        return;
    if (mGLView)
        mGLView->setRenderer(nullptr);
    // The renderer is freed with delete and the view through mAllocator, matching how CreateView
    // made each.
    delete mRenderer;
    mRenderer = nullptr;
    mNativeViewType = kNativeViewTypeNone;
    CoreDelete(mAllocator, static_cast<ViewIos*>(mMainView));
    mMainView = nullptr;
}

void DisplayIos::MakeCurrent()
{
    // Without a view, these three frame calls do nothing.
    if (mRenderer)
        mRenderer->beginRender();
}

void DisplayIos::ReleaseCurrentContext()
{
    if (mRenderer)
        mRenderer->stopRender();
}

void DisplayIos::SwapBuffers()
{
    if (mRenderer)
        mRenderer->endRender();
}

unsigned DisplayIos::GetDefaultWidth()
{
    if (!IsConnected() || mScreen == nullptr)
        return 0;
    // Screen size in points times the view's scale; for example, 375 points at scale 2 gives 750
    // pixels.
    return unsigned(float(unsigned(mScreen->mWidth)) * mGLView->contentScaleFactor());
}

unsigned DisplayIos::GetDefaultHeight()
{
    if (!IsConnected() || mScreen == nullptr)
        return 0;
    return unsigned(float(unsigned(mScreen->mHeight)) * mGLView->contentScaleFactor());
}

Orientation DisplayIos::GetOrientation()
{
    // Under auto-rotation the status bar, not mOrientation, gives the orientation.
    if (IsAutoOrientationEnabled())
        return RawToStdOrientation(PlatformApplication::Shared().GetStatusBarOrientation());
    return mOrientation;
}

unsigned DisplayIos::GetWidth()
{
    if (!IsAutoOrientationEnabled())
        return mWidth;
    const Orientation orientation = GetOrientation();
    if (orientation == kOrientationLandscapeRight || orientation == kOrientationLandscapeLeft)
        return std::max(GetDefaultWidth(), GetDefaultHeight());
    return GetDefaultWidth();
}

unsigned DisplayIos::GetHeight()
{
    if (!IsAutoOrientationEnabled())
        return mHeight;
    const Orientation orientation = GetOrientation();
    if (orientation == kOrientationLandscapeRight || orientation == kOrientationLandscapeLeft)
        return std::min(GetDefaultWidth(), GetDefaultHeight()) - unsigned(mOffsetY);
    return GetDefaultHeight() - unsigned(mOffsetY);
}

void DisplayIos::InitSizeAndOrientation()
{
    if (IsAutoOrientationEnabled())
        OnStdSizeChanged(int(GetWidth()), int(GetHeight()));
    else
        Display::InitSizeAndOrientation();
}

void DisplayIos::OnOffsetYChanged()
{
    const unsigned w = GetDefaultWidth(), h = GetDefaultHeight();
    // The size passed on is always landscape-shaped, wider than tall, whatever the current
    // orientation.
    Resize(std::max(w, h), std::min(w, h));
}

bool DisplayIos::SetOrientationRotationAnimated(bool animated, float seconds)
{
    mRotationAnimated = animated;
    mRotationDuration = seconds;
    return true;
}

bool DisplayIos::IsAutoOrientationEnabled()
{
    // Only display 0 can auto-rotate, and only when the configuration allows it.
    return mCoreConfiguration && mCoreConfiguration->mAutoRotationEnabled && GetModuleIndex() == 0;
}

void DisplayIos::SetSupportedAutoOrientationsMask(unsigned mask)
{
    if (mCoreConfiguration)
        mCoreConfiguration->mSupportedOrientations = int(mask);
}

unsigned DisplayIos::GetSupportedAutoOrientationsMask()
{
    return mCoreConfiguration ? unsigned(mCoreConfiguration->mSupportedOrientations) : 0;
}

int DisplayIos::StdToRawOrientation(Orientation orientation)
{
    // The inverse of RawToStdOrientation for the four flat orientations; every other value maps to
    // 0.
    switch (orientation) {
    case kOrientationPortrait:
        return 1;
    case kOrientationLandscapeRight:
        return 3;
    case kOrientationPortraitUpsideDown:
        return 2;
    case kOrientationLandscapeLeft:
        return 4;
    default:
        return 0;
    }
}

Orientation DisplayIos::RawToStdOrientation(int raw)
{
    switch (raw) {
    case 1:
        return kOrientationPortrait;
    case 2:
        return kOrientationPortraitUpsideDown;
    case 3:
        return kOrientationLandscapeRight;
    case 4:
        return kOrientationLandscapeLeft;
    default:
        return kOrientationUnknown;
    }
}

void DisplayIos::OnRawDisplayConnected()
{
    // Binding comes first so that the sizing reads the new screen and view.
    BindToDelegate();
    InitSizeAndOrientation();
    Display::OnRawDisplayConnected();
}

void DisplayIos::OnRawDisplayDisconnected()
{
    // With the view cleared, IsConnected turns false and the default sizes return 0.
    mGLView = nullptr;
    mScreen = nullptr;
    Display::OnRawDisplayDisconnected();
}

} // namespace Qorv::Brisel
