/*
 * Implements the amount pad as plain setters over its public fields. Only setMode is recorded. The
 * cash limit and bid amounts are stored but not applied to the value here.
 */
#include "screens/Screen_PinPad.h"

namespace Qorv::VantryDavivov {

void Screen_PinPad::setValue(int value)
{
    m_iValue = value;
}

int Screen_PinPad::getValue() const
{
    return m_iValue;
}

void Screen_PinPad::setCash(int cash)
{
    m_iCash = cash;
}

void Screen_PinPad::setLimitToCash(bool limit)
{
    m_bLimitToCash = limit;
}

void Screen_PinPad::setBidAmounts(int first, int second)
{
    m_iBid[0] = first;
    m_iBid[1] = second;
}

void Screen_PinPad::setMode(int mode)
{
    m_iMode = mode;
    record("setMode", {mode});
}

} // namespace Qorv::VantryDavivov
