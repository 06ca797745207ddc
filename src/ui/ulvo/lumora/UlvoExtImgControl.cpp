/*
 * A control that sizes itself to a texture's picture when it is built. On each render it works out
 * the drawn size from that picture or from the parent's size, times its scale, and hands the
 * texture to LumoraGraphics with its alpha.
 */
#include "ui/ulvo/lumora/UlvoExtImgControl.h"

#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/cTexture.h"
#include "ui/ulvo/lumora/LumoraGraphics.h"

namespace Ulvo {

UlvoExtImgControl::UlvoExtImgControl(Lumora::cTexture* texture, bool ownSize)
    : UlvoControl({0.0f, 0.0f}, {0.0f, 0.0f}, kAnchorTopLeft)
    , m_texture(texture)
    , m_ownSize(ownSize)
{
    // The scale is set to 1 so that the drawn size starts out equal to the picture size.
    SetScale({1.0f, 1.0f});
    SetSize({float(GetOriginalImageWidth()), float(GetOriginalImageHeight())});
}

int UlvoExtImgControl::GetOriginalImageWidth() const
{
    if (m_texture == nullptr || m_texture->m_image == nullptr)
        return 0;
    const Lumora::ImageData& image = *m_texture->m_image;
    return int(image.imageWidth ? image.imageWidth : image.width);
}

int UlvoExtImgControl::GetOriginalImageHeight() const
{
    if (m_texture == nullptr || m_texture->m_image == nullptr)
        return 0;
    const Lumora::ImageData& image = *m_texture->m_image;
    return int(image.imageHeight ? image.imageHeight : image.height);
}

void UlvoExtImgControl::OnRender(IUlvoGraphics* graphics)
{
    auto* lumora = dynamic_cast<LumoraGraphics*>(graphics);
    if (lumora == nullptr || m_texture == nullptr)
        return;
    UlvoSize area {float(GetOriginalImageWidth()), float(GetOriginalImageHeight())};
    // Without own-size, the parent's size is read on every render, so the image follows the parent
    // when it resizes. With no parent, the picture size is used.
    if (!m_ownSize && GetParent())
        area = GetParent()->GetSize();
    const float w = GetScale().x * area.width, h = GetScale().y * area.height;
    // Written as a negated test so that NaN sizes are skipped as well; the sizes are then
    // truncated to whole units.
    if (!(w > 0.0f && h > 0.0f))
        return;
    lumora->RenderExternalTexture(m_texture, unsigned(w), unsigned(h), GetAlpha());
}

} // namespace Ulvo
