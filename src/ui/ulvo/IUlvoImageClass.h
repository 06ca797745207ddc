#pragma once
// A reference-counted image that the image controls draw: it knows its size
// and its hot spot (the point of the image that lands on the position it is
// drawn at), draws itself and may advance over time. The count starts at 0;
// the release that brings it back to 0 destroys the image. Images are held
// through Qorv::COM::AutoRefCount.

#include "ui/ulvo/UlvoAllocated.h"
#include "ui/ulvo/UlvoCommon.h"

namespace Ulvo {

class IUlvoGraphics;

class IUlvoImageClass : public UlvoAllocated {
public:
    virtual ~IUlvoImageClass() = default;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    virtual int GetRefCount() = 0;
    virtual UlvoSize GetSize() = 0;
    virtual UlvoPoint GetHotSpot() = 0;
    // Draws the image with its hot spot at (x, y) of the current matrix's space.
    virtual void Render(IUlvoGraphics* graphics, float x, float y) = 0;
    virtual void Update(float dt) = 0;
};

} // namespace Ulvo
