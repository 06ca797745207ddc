#pragma once
// The display module (type 400): one screen with its main view and the
// graphics context that draws into it. It keeps the drawable size in pixels
// (less the vertical offset), the orientation and the offset, applies the
// raw display messages meant for its index, and reports each change first
// as the standard message and then to its listeners. The platform subclass
// binds it to the host's window and GL view. Main thread only.

#include "shell/framework/application/ListenerVector.h"
#include "shell/framework/display/IDisplay.h"
#include "shell/framework/messaging/IHandler.h"
#include "shell/framework/module/ParametrizedModule.h"
#include "shell/framework/util/CoreStlAllocator.h"

#include <vector>

namespace Qorv::Graphics {
class IGraphicsContext;
}

namespace Qorv::Brisel {

class Display : public ParametrizedModule<IDisplay>, public Messaging::IHandler {
public:
    static constexpr int kTypeId = 400;

    // The platform's display; null when memory ran out.
    static Display* Create(Allocator::ICoreAllocator* allocator);

    Display();
    ~Display() override;

    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    int Shutdown() override;
    bool HandleMessage(unsigned id, void* payload) override;

    void AddDisplayListener(IDisplayListener* l) override { mDisplayListeners.AddListener(l); }
    void RemoveDisplayListener(IDisplayListener* l) override
    {
        mDisplayListeners.RemoveListener(l);
    }
    void AddDisplayContextListener(IDisplayContextListener* l) override
    {
        mContextListeners.AddListener(l);
    }
    void RemoveDisplayContextListener(IDisplayContextListener* l) override
    {
        mContextListeners.RemoveListener(l);
    }
    void AddDisplayConnectionListener(IDisplayConnectionListener* l) override
    {
        mConnectionListeners.AddListener(l);
    }
    void RemoveDisplayConnectionListener(IDisplayConnectionListener* l) override
    {
        mConnectionListeners.RemoveListener(l);
    }
    IView* GetMainView() override { return mMainView; }
    void AddView(IView* view) override;
    void RemoveView(IView* view) override;
    void BringViewToFront(IView*) override { }
    bool IsNativeViewTypeSupported(NativeViewType) override { return false; }
    bool CreateView(NativeViewType) override { return false; }
    void DestroyView() override { }
    NativeViewType GetNativeViewType() const override { return mNativeViewType; }
    bool CreateGraphicsContext(
        GraphicsImplementationType type, Allocator::ICoreAllocator* allocator) override;
    GraphicsImplementationType GetGraphicsContextImplementationType() const override
    {
        return mGraphicsImplementationType;
    }
    void DestroyGraphicsContext() override;
    void* GetGraphicsInterface(const char* name) override;
    void ReleaseGraphicsInterface(void*) override { }
    unsigned GetScreenWidth() override { return GetWidth(); }
    unsigned GetScreenHeight() override { return GetHeight(); }
    unsigned GetWidth() override { return mWidth; }
    unsigned GetHeight() override { return mHeight; }
    bool GetDpi(float& x, float& y) override;
    int Resize(unsigned width, unsigned height) override;
    bool ToggleFullScreen(bool fullScreen) override { return fullScreen == mFullScreen; }
    bool IsFullScreen() override { return mFullScreen; }
    int GetViewState() override { return 0; }
    bool IsSupportedOrientation(Orientation orientation) override;
    unsigned GetSupportedOrientations() override { return 15; }
    Orientation GetOrientation() override { return mOrientation; }
    bool SetOrientation(Orientation orientation) override;
    bool SetOrientationRotationAnimated(bool, float) override { return false; }
    bool IsAutoOrientationEnabled() override { return false; }
    int GetDisplayOrientationLockState() override { return 0; }
    void SetSupportedAutoOrientationsMask(unsigned) override { }
    unsigned GetSupportedAutoOrientationsMask() override { return 0xFFFF; }
    void MakeCurrent() override { }
    void ReleaseCurrentContext() override { }
    void SwapBuffers() override { }
    int GetDisplayType() override { return mDisplayType; }
    bool IsConnected() override { return true; }
    int GetOffsetY() override { return mOffsetY; }
    void SetOffsetY(int offset) override;
    void SetUseMSAA(bool useMSAA) override { mUseMSAA = useMSAA; }

    // Platform hooks.
    virtual void OnOffsetYChanged();
    virtual void InitSizeAndOrientation();
    virtual void SetNativeOrientation(int) { }
    virtual int StdToRawOrientation(Orientation) { return 0; }
    virtual Orientation RawToStdOrientation(int) { return kOrientationUnknown; }
    virtual unsigned GetDefaultWidth() { return 0; }
    virtual unsigned GetDefaultHeight() { return 0; }
    virtual void OnRawSizeChanged(int width, int height);
    virtual void OnRawDisplayOrientationChanged(int raw);
    virtual void OnRawDisplayConnected();
    virtual void OnRawDisplayDisconnected();

    // The size rule: reports (width, height less the offset) when it differs
    // from the stored size or the size is marked dirty.
    void OnStdSizeChanged(int width, int height);

protected:
    enum class Report { kConnected, kDisconnected, kContextLost, kContextReset };

    void ReportOrientation(Orientation orientation);
    void ReportEvent(Report report);

    ListenerVector<IDisplayListener> mDisplayListeners;
    ListenerVector<IDisplayContextListener> mContextListeners;
    ListenerVector<IDisplayConnectionListener> mConnectionListeners;
    NativeViewType mNativeViewType = kNativeViewTypeNone;
    GraphicsImplementationType mGraphicsImplementationType = kGraphicsImplementationNone;
    Graphics::IGraphicsContext* mGraphicsContext = nullptr;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    Orientation mOrientation = kOrientationUnknown;
    int mDisplayType = 0;
    bool mRotationAnimated = false;
    float mRotationDuration = 0.3f;
    bool mFullScreen = true;
    int mOffsetY = 0;
    bool mSizeDirty = false;
    std::vector<IView*> mViews;
    IView* mMainView = nullptr;
    bool mUseMSAA = false;
};

// Registers "Display<index>" (type 400, made on request); the factory makes
// nothing when "sys.displayCount" does not cover the index.
void RegisterDisplayModule(unsigned index);

} // namespace Qorv::Brisel
