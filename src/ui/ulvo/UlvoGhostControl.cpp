/*
 * After the base resize, a ghost that does not keep its size stores its parent's current size as
 * its own.
 */
#include "ui/ulvo/UlvoGhostControl.h"

namespace Ulvo {

UlvoGhostControl::UlvoGhostControl(UlvoPoint position, UlvoSize size, bool keepSize)
    : UlvoButton(position, size, kAnchorTopLeft)
    , m_keepSize(keepSize)
{
}

void UlvoGhostControl::OnResize(bool keepScale)
{
    UlvoControl::OnResize(keepScale);
    if (!m_keepSize && GetParent())
        StoreSize(GetParent()->GetSize());
}

} // namespace Ulvo
