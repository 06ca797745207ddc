/*
 * Draws one image and passes frame updates to it; the constructor sizes and anchors the control
 * from the image, and OnRender draws the image offset by its hot spot.
 */
#include "ui/ulvo/UlvoImageControl.h"

#include <utility>

namespace Ulvo {

UlvoImageControl::UlvoImageControl(Qorv::COM::AutoRefCount<IUlvoImageClass> image)
    : UlvoControl({0.0f, 0.0f}, {0.0f, 0.0f}, kAnchorTopLeft)
    , m_image(std::move(image))
{
    SetBackgroundColor({1.0f, 1.0f, 1.0f, 1.0f});
    if (m_image) {
        SetSize(m_image->GetSize());
        SetAnchorPoint(m_image->GetHotSpot());
    }
}

void UlvoImageControl::SetImage(Qorv::COM::AutoRefCount<IUlvoImageClass> image)
{
    // Passing the image already held changes nothing.
    if (image.get() != m_image.get())
        m_image = std::move(image);
}

void UlvoImageControl::OnRender(IUlvoGraphics* graphics)
{
    if (!m_image)
        return;
    const UlvoPoint hotSpot = m_image->GetHotSpot();
    m_image->Render(graphics, hotSpot.x, hotSpot.y);
}

void UlvoImageControl::OnUpdate(float dt)
{
    if (m_image)
        m_image->Update(dt);
}

} // namespace Ulvo
