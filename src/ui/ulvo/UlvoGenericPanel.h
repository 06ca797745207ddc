#pragma once
// A control with a background image (a child image control anchored at its
// top left). Its own size stays (0, 0) until its owner sets it.

#include "core/com/AutoRefCount.h"
#include "ui/ulvo/IUlvoImageClass.h"
#include "ui/ulvo/UlvoControl.h"

namespace Ulvo {

class UlvoImageControl;

class UlvoGenericPanel : public UlvoControl {
public:
    explicit UlvoGenericPanel(Qorv::COM::AutoRefCount<IUlvoImageClass> background);

    UlvoImageControl* GetBackground() const { return m_background; }

private:
    UlvoImageControl* m_background;
};

} // namespace Ulvo
