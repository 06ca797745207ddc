#pragma once
// The touch screen module's interface (module type 1000) and its pointer
// listeners. Pointer ids are the module's own: from 1, one more per new
// pointer, never reused.

#include "shell/framework/display/IDisplay.h"
#include "shell/framework/module/IModule.h"

namespace Qorv::Brisel {

class IPointerListener {
public:
    virtual ~IPointerListener() = default;
    // `source` is the touch screen's ITouchscreen; positions in pixels.
    virtual void OnPointerDown(void* source, unsigned pointerId, float x, float y) = 0;
    virtual void OnPointerMove(void* source, unsigned pointerId, float x, float y) = 0;
    virtual void OnPointerUp(void* source, unsigned pointerId, float x, float y) = 0;
    virtual void OnPointerCancel(void* source, unsigned pointerId, float x, float y) = 0;
};

class ITouchscreen : public IModule {
public:
    virtual void AddPointerListener(IPointerListener* listener) = 0;
    virtual void RemovePointerListener(IPointerListener* listener) = 0;
    virtual unsigned GetPointerCountMax() = 0;
    // -1 x -1 before the first size.
    virtual void GetSize(float& width, float& height) = 0;
    // False when the id is not active.
    virtual bool GetPosition(unsigned pointerId, float& x, float& y) = 0;
    virtual bool IsPointerActive(unsigned pointerId) = 0;
    virtual bool IsPointerInZone(float x0, float y0, float x1, float y1) = 0;
    virtual bool IsPointerInZone(unsigned pointerId, float x0, float y0, float x1, float y1) = 0;
    virtual unsigned GetActivePointerCount() = 0;
    // Remaps raw positions for a rotated surface; cancels active pointers on change.
    virtual void SetOrientation(Orientation orientation) = 0;
    // A move longer than this (|dx| + |dy|, pixels) ends the pointer and starts
    // a new one; -1 switches the split off.
    virtual void SetDraggingSensibility(float sensibility) = 0;
};

} // namespace Qorv::Brisel
