#pragma once
// An invisible button, anchored at its top left: it takes every pointer down
// that hits it and draws nothing unless its background is drawn. Unless it
// keeps its size, a resize makes it as large as its parent.

#include "ui/ulvo/UlvoButton.h"

namespace Ulvo {

class UlvoGhostControl : public UlvoButton {
public:
    UlvoGhostControl(UlvoPoint position, UlvoSize size, bool keepSize);

    void OnResize(bool keepScale) override;

private:
    bool m_keepSize;
};

} // namespace Ulvo
