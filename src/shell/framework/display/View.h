#pragma once
// The framework's handle on a native view: a rectangle in pixels, the
// display it belongs to and the native view object. ViewIos places the
// platform GL view by the status-bar orientation.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/display/IDisplay.h"

class EAGLView;

namespace Qorv::Brisel {

class View : public IView {
public:
    // A null allocator selects the default allocator.
    View(void* nativeView, Allocator::ICoreAllocator* allocator = nullptr);
    ~View() override = default;

    void SetDisplay(IDisplay* display) override { mDisplay = display; }
    IDisplay* GetDisplay() const override { return mDisplay; }
    int GetX() const override { return mX; }
    int GetY() const override { return mY; }
    unsigned GetWidth() const override { return mWidth; }
    unsigned GetHeight() const override { return mHeight; }
    void SetPosition(int x, int y) override { SetFrame(x, y, mWidth, mHeight); }
    void SetSize(unsigned width, unsigned height) override { SetFrame(mX, mY, width, height); }
    void SetFrame(int x, int y, unsigned width, unsigned height) override;
    void* GetNativeViewObject() const override { return mNativeView; }

protected:
    Allocator::ICoreAllocator* mAllocator;
    IDisplay* mDisplay = nullptr;
    void* mNativeView;
    int mX = 0;
    int mY = 0;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
};

// Over a platform GL view (EAGLView).
class ViewIos : public View {
public:
    ViewIos(EAGLView* view, Allocator::ICoreAllocator* allocator = nullptr)
        : View(view, allocator)
    {
    }

    // Stores the frame, then sets the native view's frame in points: with
    // auto-rotation as given, otherwise placed and turned by the status-bar
    // orientation. A zero size takes the display's size.
    void SetFrame(int x, int y, unsigned width, unsigned height) override;
    // Turns the native view by the status-bar orientation.
    void UpdateOrientation();
};

} // namespace Qorv::Brisel
