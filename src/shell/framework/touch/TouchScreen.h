#pragma once
// The touch screen module (type 1000): takes the raw pointer messages that
// the GL view posts (target type 1000) and the display's size and
// orientation messages, and hands them to its touch surface.

#include "shell/framework/messaging/IHandler.h"
#include "shell/framework/module/ParametrizedModule.h"
#include "shell/framework/touch/ITouchscreen.h"
#include "shell/framework/touch/TouchSurface.h"

namespace Qorv::Brisel {

class TouchScreen : public ParametrizedModule<ITouchscreen>, public Messaging::IHandler {
public:
    static constexpr int kTypeId = 1000;

    // The platform's touch screen; null when memory ran out.
    static TouchScreen* Create(Allocator::ICoreAllocator* allocator);

    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    int Shutdown() override;
    bool HandleMessage(unsigned id, void* payload) override;

    void AddPointerListener(IPointerListener* listener) override;
    void RemovePointerListener(IPointerListener* listener) override;
    void GetSize(float& width, float& height) override { mSurface.GetSize(width, height); }
    bool GetPosition(unsigned pointerId, float& x, float& y) override;
    bool IsPointerActive(unsigned pointerId) override;
    bool IsPointerInZone(float x0, float y0, float x1, float y1) override;
    bool IsPointerInZone(unsigned pointerId, float x0, float y0, float x1, float y1) override;
    unsigned GetActivePointerCount() override { return mSurface.GetActivePointerCount(); }
    void SetOrientation(Orientation orientation) override { mSurface.SetOrientation(orientation); }
    void SetDraggingSensibility(float sensibility) override;

    void OnDisplaySizeChanged(unsigned width, unsigned height);

protected:
    TouchSurface mSurface;
};

// The platform's touch screen: five simultaneous pointers.
class TouchScreenIos : public TouchScreen {
public:
    unsigned GetPointerCountMax() override { return 5; }
};

// Registers "TouchScreen" (type 1000, made on request).
void RegisterTouchscreenModule();

} // namespace Qorv::Brisel
