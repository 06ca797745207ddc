#pragma once
// An image that is one fixed frame of a sprite sheet of the 2-D framework.
// The sheet is taken from the sprite manager by name (loaded from `folder`
// when it is not loaded yet) and released when the image goes. The frame's
// bounds, measured around the sheet's point (0, 0), give the image's size,
// and the hot spot is that point within the frame. It draws only through a
// LumoraGraphics. A sheet that cannot be loaded, or a frame it does not
// have, gives an image of size 0.

#include "gfx/lumora/cDravoPlayer.h"
#include "ui/ulvo/IUlvoImageClass.h"

#include <string>

namespace Ulvo {

class DravoFrameClass : public IUlvoImageClass {
public:
    DravoFrameClass(const char* spriteName, const char* folder, int frame, int transformFlags);
    ~DravoFrameClass() override;
    DravoFrameClass(const DravoFrameClass&) = delete;
    DravoFrameClass& operator=(const DravoFrameClass&) = delete;

    int AddRef() override { return ++m_refCount; }
    // The release that brings the count to 0 destroys the image.
    int Release() override;
    int GetRefCount() override { return m_refCount; }
    // (right - left, bottom - top).
    UlvoSize GetSize() override;
    // (-left, -top).
    UlvoPoint GetHotSpot() override;
    void Render(IUlvoGraphics* graphics, float x, float y) override;
    void Update(float) override { }

    // The frame's bounds: left, right, top, bottom.
    const float* GetBounds() const { return m_bounds; }

private:
    int m_refCount = 0;
    std::string m_spriteName;
    Lumora::cDravoPlayer m_player;
    bool m_holdsSprite = false;
    float m_bounds[4] = {};
};

} // namespace Ulvo
