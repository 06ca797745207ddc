#pragma once
// Shows one image. Made from an image, the control takes the image's size
// and puts its anchor point on the image's hot spot, so the image's own
// point (0, 0) lands on the control's position; it draws in white with its
// effective alpha. A control without an image draws and updates nothing.

#include "core/com/AutoRefCount.h"
#include "ui/ulvo/IUlvoImageClass.h"
#include "ui/ulvo/UlvoControl.h"

namespace Ulvo {

class UlvoImageControl : public UlvoControl {
public:
    explicit UlvoImageControl(Qorv::COM::AutoRefCount<IUlvoImageClass> image);

    // Replaces the image; size and anchor point stay as they are.
    void SetImage(Qorv::COM::AutoRefCount<IUlvoImageClass> image);
    IUlvoImageClass* GetImage() const { return m_image.get(); }

    void OnRender(IUlvoGraphics* graphics) override;
    void OnUpdate(float dt) override;

private:
    Qorv::COM::AutoRefCount<IUlvoImageClass> m_image;
};

} // namespace Ulvo
