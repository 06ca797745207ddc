/*
 * Logs auction calls, reading one or two fields of each record.
 */
#include "screens/Screen_Auction.h"

namespace Qorv::VantryDavivov {

void Screen_Auction::setAuctionData(const AuctionInit* data)
{
    // A null record logs square -1.
    record("setAuctionData", {data ? data->square : -1});
}

void Screen_Auction::refresh(const AuctionUIStateData* data)
{
    // A null state logs seat -1 and bid 0.
    record("refresh", {data ? data->actingSeat : -1, data ? data->highestBid : 0});
}

void Screen_Auction::inBankruptAuction()
{
    record("inBankruptAuction");
}

} // namespace Qorv::VantryDavivov
