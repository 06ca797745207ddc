#pragma once
// The platform display: display 0 is the application delegate's main GL view
// and screen. It makes the GL view's renderer in CreateView, lets it make the
// context current and present each frame, works out the drawable size from
// the screen and the view's scale, and with auto-rotation follows the
// status-bar orientation. Every caller is on the main thread on this host.

#include "shell/framework/display/Display.h"

class EAGLView;
class ES2Renderer;

namespace Qorv::Brisel {

class CoreConfiguration;
struct PlatformScreen;

class DisplayIos : public Display {
public:
    DisplayIos();
    ~DisplayIos() override;

    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    bool IsConnected() override { return mGLView != nullptr; }
    bool IsNativeViewTypeSupported(NativeViewType type) override;
    bool CreateView(NativeViewType type) override;
    void DestroyView() override;
    void MakeCurrent() override;
    void ReleaseCurrentContext() override;
    void SwapBuffers() override;
    unsigned GetDefaultWidth() override;
    unsigned GetDefaultHeight() override;
    Orientation GetOrientation() override;
    unsigned GetWidth() override;
    unsigned GetHeight() override;
    void InitSizeAndOrientation() override;
    void OnOffsetYChanged() override;
    bool SetOrientationRotationAnimated(bool animated, float seconds) override;
    bool IsAutoOrientationEnabled() override;
    void SetSupportedAutoOrientationsMask(unsigned mask) override;
    unsigned GetSupportedAutoOrientationsMask() override;
    void SetNativeOrientation(int platformOrientation) override;
    int StdToRawOrientation(Orientation orientation) override;
    Orientation RawToStdOrientation(int raw) override;
    void OnRawDisplayConnected() override;
    void OnRawDisplayDisconnected() override;

    ES2Renderer* GetRenderer() const { return mRenderer; }
    // The host's GL service makes GL ES 2.0 contexts only, so it is
    // supported unless a test says otherwise.
    bool IsGLES2Supported() const { return mGLES2Supported; }
    void SetGLES2Supported(bool supported) { mGLES2Supported = supported; }

private:
    // Takes the GL view and screen of this display's index from the delegate.
    void BindToDelegate();

    bool mGLES2Supported = true;
    EAGLView* mGLView = nullptr;
    PlatformScreen* mScreen = nullptr;
    ES2Renderer* mRenderer = nullptr;
    CoreConfiguration* mCoreConfiguration;
};

} // namespace Qorv::Brisel
