/*
 * Implements the speed die's destination choice: SetDisplayProperties keeps a copy of the
 * candidate squares and the choice, and the other calls only record.
 */
#include "screens/Screen_RushMode.h"

namespace Qorv::VantryDavivov {

void Screen_RushMode::SetThirdDieFunction(int function)
{
    record("SetThirdDieFunction", {function});
}

void Screen_RushMode::SetDisplayProperties(
    const std::vector<int32_t>& squares, uint8_t human, int choice)
{
    m_Squares = squares;
    m_iChoice = choice;
    record("SetDisplayProperties", {int(squares.size()), human, choice});
}

void Screen_RushMode::SelectProperty(int square)
{
    record("SelectProperty", {square});
}

bool Screen_RushMode::CanTradeProperty(int square) const
{
    (void)square;
    // Every square is reported tradeable, whatever its number.
    return true;
}

} // namespace Qorv::VantryDavivov
