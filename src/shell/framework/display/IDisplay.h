#pragma once
// The display module's interface (module type 400): native view and GL
// context creation, named graphics interfaces, size, orientation, vertical
// offset, make-current and swap-buffers, and the listeners of size,
// orientation, context and connection changes.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/module/IModule.h"

namespace Qorv::Brisel {

// Standard orientation, one bit; 0xA (2 or 8) is landscape.
enum Orientation : int {
    kOrientationUnknown = 0,
    kOrientationPortrait = 1,
    kOrientationLandscapeRight = 2, // home button on the right
    kOrientationPortraitUpsideDown = 4,
    kOrientationLandscapeLeft = 8, // home button on the left
    kOrientationFaceUp = 16, // device orientations only
    kOrientationFaceDown = 32,
};

enum NativeViewType : int {
    kNativeViewTypeNone = 0,
    kNativeViewTypeDSA = 1,
    kNativeViewTypeOpenGLES1 = 5,
    kNativeViewTypeOpenGLES2 = 6,
    kNativeViewTypeOpenGLES2011 = 7, // accepted by the context rule, never created
    kNativeViewTypeOpenGLES3 = 8,
};

enum GraphicsImplementationType : int {
    kGraphicsImplementationNone = 0,
    kGraphicsImplementationDSA = 1,
    kGraphicsImplementationOpenGLES20 = 6,
};

class IDisplay;

class IDisplayListener {
public:
    virtual ~IDisplayListener() = default;
    virtual void OnDisplayResize(void* source, unsigned width, unsigned height) = 0;
    virtual void OnDisplayOrientationChange(void* source, Orientation orientation) = 0;
};

class IDisplayContextListener {
public:
    virtual ~IDisplayContextListener() = default;
    virtual void OnDisplayContextLost(void* source) = 0;
    virtual void OnDisplayContextReset(void* source) = 0;
};

class IDisplayConnectionListener {
public:
    virtual ~IDisplayConnectionListener() = default;
    virtual void OnDisplayConnected(void* source, int displayType) = 0;
    virtual void OnDisplayDisconnected(void* source, int displayType) = 0;
};

// A platform view: a rectangle in pixels on a display.
class IView {
public:
    virtual ~IView() = default;
    virtual void SetDisplay(IDisplay* display) = 0;
    virtual IDisplay* GetDisplay() const = 0;
    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void SetSize(unsigned width, unsigned height) = 0;
    virtual void SetFrame(int x, int y, unsigned width, unsigned height) = 0;
    virtual void* GetNativeViewObject() const = 0;
};

class IDisplay : public IModule {
public:
    virtual void AddDisplayListener(IDisplayListener* listener) = 0;
    virtual void RemoveDisplayListener(IDisplayListener* listener) = 0;
    virtual void AddDisplayContextListener(IDisplayContextListener* listener) = 0;
    virtual void RemoveDisplayContextListener(IDisplayContextListener* listener) = 0;
    virtual void AddDisplayConnectionListener(IDisplayConnectionListener* listener) = 0;
    virtual void RemoveDisplayConnectionListener(IDisplayConnectionListener* listener) = 0;
    virtual IView* GetMainView() = 0;
    virtual void AddView(IView* view) = 0;
    virtual void RemoveView(IView* view) = 0;
    virtual void BringViewToFront(IView* view) = 0;
    virtual bool IsNativeViewTypeSupported(NativeViewType type) = 0;
    virtual bool CreateView(NativeViewType type) = 0;
    virtual void DestroyView() = 0;
    virtual NativeViewType GetNativeViewType() const = 0;
    // Refused before a matching view, a second time, and for other types.
    virtual bool CreateGraphicsContext(
        GraphicsImplementationType type, Allocator::ICoreAllocator* allocator)
        = 0;
    virtual GraphicsImplementationType GetGraphicsContextImplementationType() const = 0;
    virtual void DestroyGraphicsContext() = 0;
    // The context's interface of that name; null without a context.
    virtual void* GetGraphicsInterface(const char* name) = 0;
    virtual void ReleaseGraphicsInterface(void* graphicsInterface) = 0;
    virtual unsigned GetScreenWidth() = 0;
    virtual unsigned GetScreenHeight() = 0;
    // Drawable size in pixels (the height less the vertical offset).
    virtual unsigned GetWidth() = 0;
    virtual unsigned GetHeight() = 0;
    virtual bool GetDpi(float& x, float& y) = 0;
    virtual int Resize(unsigned width, unsigned height) = 0;
    virtual bool ToggleFullScreen(bool fullScreen) = 0;
    virtual bool IsFullScreen() = 0;
    virtual int GetViewState() = 0;
    virtual bool IsSupportedOrientation(Orientation orientation) = 0;
    virtual unsigned GetSupportedOrientations() = 0;
    virtual Orientation GetOrientation() = 0;
    virtual bool SetOrientation(Orientation orientation) = 0;
    virtual bool SetOrientationRotationAnimated(bool animated, float seconds) = 0;
    virtual bool IsAutoOrientationEnabled() = 0;
    virtual int GetDisplayOrientationLockState() = 0;
    virtual void SetSupportedAutoOrientationsMask(unsigned mask) = 0;
    virtual unsigned GetSupportedAutoOrientationsMask() = 0;
    virtual void MakeCurrent() = 0;
    virtual void ReleaseCurrentContext() = 0;
    virtual void SwapBuffers() = 0;
    virtual int GetDisplayType() = 0;
    virtual bool IsConnected() = 0;
    virtual int GetOffsetY() = 0;
    virtual void SetOffsetY(int offset) = 0;
    virtual void SetUseMSAA(bool useMSAA) = 0;
};

} // namespace Qorv::Brisel
