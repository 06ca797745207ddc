/*
 * Implements the trade screen around one owned TradeData record, which setTradeData replaces and
 * refresh overwrites in place.
 */
#include "screens/Screen_Trade.h"

#include "rules/GameDimensions.h"

namespace Qorv::VantryDavivov {

void Screen_Trade::setTradeData(TradeData* data)
{
    m_pData.reset(data);
    record("setTradeData", {data ? data->kind : -1});
}

void Screen_Trade::refresh(const TradeData* data)
{
    // Refresh copies into the held record only when one is already held; before setTradeData it
    // just records.
    if (data != nullptr && m_pData)
        *m_pData = *data;
    record("refresh", {data ? data->kind : -1});
}

void Screen_Trade::cashEntered(int value, bool flag)
{
    record("cashEntered", {value, flag});
}

bool Screen_Trade::CanTradeProperty(int square) const
{
    // No record, or a square outside 0..kSquares-1, counts as not tradeable.
    if (!m_pData || square < 0 || square >= kSquares)
        return false;
    return m_pData->squares[square].notTradeable == 0;
}

} // namespace Qorv::VantryDavivov
