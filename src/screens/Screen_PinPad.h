#pragma once
// The amount pad. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_PinPad : public ScreenController {
public:
    static constexpr short kId = 14;

    Screen_PinPad()
        : ScreenController(kId)
    {
    }

    void setValue(int value);
    int getValue() const;
    void setCash(int cash);
    void setLimitToCash(bool limit);
    void setBidAmounts(int first, int second);
    void setMode(int mode);

    int m_iValue = 0;
    int m_iCash = 0;
    bool m_bLimitToCash = false;
    int m_iBid[2] = {};
    int m_iMode = 0;
};

} // namespace Qorv::VantryDavivov
