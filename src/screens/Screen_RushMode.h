#pragma once
// The speed die's destination choice. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"
#include <cstdint>
#include <vector>

namespace Qorv::VantryDavivov {

class Screen_RushMode : public ScreenController {
public:
    static constexpr short kId = 35;

    Screen_RushMode()
        : ScreenController(kId)
    {
    }

    // 0 the bus, 1 the mascot, 2 any square.
    void SetThirdDieFunction(int function);
    void SetDisplayProperties(const std::vector<int32_t>& squares, uint8_t human, int choice);
    void SelectProperty(int square);
    bool CanTradeProperty(int square) const;

    std::vector<int32_t> m_Squares;
    int m_iChoice = -1;
};

} // namespace Qorv::VantryDavivov
