#pragma once
// The auction screen. Until the screen is built it records the calls made on it.

#include "flow/events/Records.h"
#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Auction : public ScreenController {
public:
    static constexpr short kId = 15;

    Screen_Auction()
        : ScreenController(kId)
    {
    }

    void setAuctionData(const AuctionInit* data);
    void refresh(const AuctionUIStateData* data);
    void inBankruptAuction();

    bool m_bBusy = false; // a bid, pass or withdrawal is being shown
    bool m_bWithdrawalAsked = false;
    bool m_bTutorialPending = false;
    int m_iLoadValue = 0; // above 0 once the screen has loaded
};

} // namespace Qorv::VantryDavivov
