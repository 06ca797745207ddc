#pragma once
// The trade screen. It keeps the trade record it is opened with. Until the
// screen is built it records the calls made on it.

#include "rules/TradeData.h"
#include "ui/ScreenController.h"

#include <memory>

namespace Qorv::VantryDavivov {

class Screen_Trade : public ScreenController {
public:
    static constexpr short kId = 22;

    Screen_Trade()
        : ScreenController(kId)
    {
    }

    // Takes the record over.
    void setTradeData(TradeData* data);
    void refresh(const TradeData* data);
    // The record the screen edits (null before the first setTradeData).
    TradeData* getTradeData() const { return m_pData.get(); }
    void cashEntered(int value, bool flag);
    bool CanTradeProperty(int square) const;
    TradeMode getTradeMode() const { return m_pData ? m_pData->mode : kTradeModeNormal; }

private:
    std::unique_ptr<TradeData> m_pData;
};

} // namespace Qorv::VantryDavivov
