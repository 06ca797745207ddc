#pragma once
// Shows a texture of the 2-D framework (not owned), stretched to its picture's
// size times the control's scale (own-size), or to the parent's size times
// the control's scale, with the control's own alpha. It draws only through a
// LumoraGraphics.

#include "ui/ulvo/UlvoControl.h"

namespace Lumora {
class cTexture;
}

namespace Ulvo {

class UlvoExtImgControl : public UlvoControl {
public:
    UlvoExtImgControl(Lumora::cTexture* texture, bool ownSize);

    // The size of the picture the texture was made from (0 without a texture).
    int GetOriginalImageWidth() const;
    int GetOriginalImageHeight() const;
    Lumora::cTexture* GetTexture() const { return m_texture; }

    void OnRender(IUlvoGraphics* graphics) override;
    void OnUpdate(float) override { }

private:
    Lumora::cTexture* m_texture;
    bool m_ownSize;
};

} // namespace Ulvo
