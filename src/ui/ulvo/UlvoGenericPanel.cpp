/*
 * Builds the background image control from the given image, pins its anchor to the top left and
 * adds it as a child.
 */
#include "ui/ulvo/UlvoGenericPanel.h"

#include "ui/ulvo/UlvoImageControl.h"

#include <utility>

namespace Ulvo {

UlvoGenericPanel::UlvoGenericPanel(Qorv::COM::AutoRefCount<IUlvoImageClass> background)
    : UlvoControl({0.0f, 0.0f}, {0.0f, 0.0f}, kAnchorTopLeft)
    , m_background(new UlvoImageControl(std::move(background)))
{
    if (m_background) {
        m_background->SetAnchorPoint({0.0f, 0.0f});
        AddToChildren(m_background);
    }
}

} // namespace Ulvo
