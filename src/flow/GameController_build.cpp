// Build mode and the manage dialog: the records that feed the build and
// manage screens, whether the player may build now, and the board touches of
// build and trade mode.
#include "flow/GameController.h"
#include "flow/TouchCommands.h"

#include "rules/SquareCodes.h"

#include "rules/GameType.h"

#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/Records.h"
#include "screens/Screen_Build.h"
#include "screens/Screen_RushMode.h"
#include "screens/Screen_Trade.h"
#include "ui/ScreenManager.h"

using namespace Qorv::VantryDavivov;

namespace {

// The purchase argument sets the first dialog-kind flag. The other kinds are fixed.
bool DialogForBuild(bool purchase)
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr
        && ui->isDialogVisible(purchase, true, true, false, true, true, true, false, true);
}

bool IsUp(short id)
{
    return ScreenManager::GetInstance()->IsScreenPushedOrBeingPushed(id);
}

Screen_Build* BuildScreen()
{
    return static_cast<Screen_Build*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_Build::kId));
}

} // namespace

// Group of a square as the build view shows it: the utilities belong to the
// views of groups 3 and 6.
bool GameController::inBuildGroup(short square)
{
    // Compares against the group of the currently selected build square, so the answer changes
    // when m_iBuildSquare changes.
    const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
    if (m_Game.getPropertyGroupID(square) == group)
        return true;
    return isUtilitySquare(square) && (group == 3 || group == 6);
}

// All of these must hold: build state, a colour group, a local human builder, ownership of the
// whole group, no mortgaged member, and no blocking dialog.
bool GameController::mayManageGroup(bool purchaseCounts)
{
    if (m_eState != kStateBuild)
        return false;
    const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
    Player* seat = m_Game.getPlayer(m_iBuildSeat);
    return isColourGroup(group) && isLocalHuman(seat)
        && m_Game.doesPlayerOwnGroup(m_iBuildSeat, short(group))
        && !m_Game.isAnyOfGroupMortgaged(short(group)) && !DialogForBuild(purchaseCounts);
}

bool GameController::canManagePlayerBuild()
{
    // While a manage action is pending, the purchase dialog does not count as blocking.
    return mayManageGroup(!m_bManagePending);
}

void GameController::updateHouseInfo()
{
    if (!mayManageGroup(true))
        return;
    // The shown flag is set only after the group check passes.
    m_uFlags |= kFlagBuildInfoShown;
    auto* info = new HouseInfo;
    info->thousandsStyle = s_MK;
    info->buildChanged = m_bBuildChanged;
    // A bank of 88 houses and 22 hotels shows what it really holds.
    info->housesLeft = m_Game.getHousesInBank();
    info->hotelsLeft = m_Game.getHotelsInBank();
    info->totalCost = m_Game.getTotalBuildingCost();
    postUI(kUiHouseInfo, info);
}

// Allocates the build screen's record. In speed games, the two prices are rush hotel costs, level
// 1 on the group's last square and level 4 on its first. Otherwise both prices are the house cost.
BuildInit* GameController::makeBuildInit(bool canManage)
{
    auto* r = new BuildInit;
    r->thousandsStyle = s_MK;
    const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
    const bool speed = isSpeedBoardGame();
    if (speed) {
        r->buildingPrice[0] = m_Game.getSpecificPropertyRushHotelCost(
            m_Game.getLastPropertyofGroup(short(group)), 1, true, false);
        r->buildingPrice[1] = m_Game.getSpecificPropertyRushHotelCost(
            m_Game.getFirstPropertyofGroup(short(group)), 4, true, false);
    } else {
        r->buildingPrice[0] = r->buildingPrice[1] = m_Game.getPropertyHouseCost(m_iBuildSquare);
    }
    std::vector<short> squares;
    // Stations show only the selected square, not the whole group.
    if (group == kGroupStations)
        squares.push_back(m_iBuildSquare);
    else
        squares = m_Game.getGroupMembers(short(group));
    r->squareCount = int32_t(squares.size());
    // Groups 3 and 6 show one extra slot for their utility.
    r->displayCount = r->squareCount + ((group == 3 || group == 6) ? 1 : 0);
    r->scene = m_pSceneManager;
    int k = 0;
    // Lists up to four seats that are not bankrupt, packed together. With seat 1 bankrupt, the
    // seats are {0,2,3}. chanceToLand below is packed the same way, so its entries line up with
    // these seats.
    for (short s = 0; s < m_Game.getNumPlayers() && k < 4; ++s) {
        if (m_Game.getPlayer(s)->isBankrupt())
            continue;
        r->tokenNames[k] = m_Game.getPlayer(s)->getTokenName();
        r->tokenSeats[k++] = s;
    }
    auto addSquare = [&](short sq, bool withSlot) {
        BuildInit::Square e;
        // The build slot position is read only when managing is allowed.
        if (withSlot)
            m_BoardManager.getSquareNodePosition(sq, 0, e.slotPosition);
        m_BoardManager.getSquareNodePosition(sq, 1, e.propertyPosition);
        e.seatsLeft = m_Game.getNumberOfPlayersLeft();
        e.square = sq;
        for (short s = 0, j = 0; s < m_Game.getNumPlayers() && j < 4; ++s) {
            if (!m_Game.getPlayer(s)->isBankrupt())
                e.chanceToLand[j++] = m_Game.getPlayer(s)->getChanceToLand(sq);
        }
        r->squares.push_back(e);
    };
    for (short sq : squares)
        addSquare(sq, canManage);
    if ((group == 3 || group == 6) && !squares.empty()) {
        // The utility the board places beside the group (the Part's "square
        // after the group's last square" lies on no classic board).
        const short utility = short(group == 3 ? m_BoardManager.GetElectricCoSquareIndex()
                                               : m_BoardManager.GetWaterWorksSquareIndex());
        // A board without that utility returns a negative index and adds nothing.
        if (utility >= 0)
            addSquare(utility, false);
    }
    if (speed) {
        r->positionMarks[0] = r->positionMarks[1] = r->positionMarks[2] = 1;
        r->layout = 2;
    } else if (group >= 2 && group <= 7) {
        r->positionMarks[2] = 1;
        if (group == 6 || group == 7) {
            r->positionMarks[1] = 1;
            r->layout = 1;
        }
    } else if (group == 1 || group == 8) {
        r->positionMarks[1] = 1;
        r->layout = 2;
    }
    // The square entries stay filled, but a count of 0 hides them from the screen.
    if (!canManage)
        r->squareCount = 0;
    return r;
}

void GameController::handleBuildInfo()
{
    Player* seat = m_Game.getPlayer(m_iBuildSeat);
    // Runs only in build state or under the manage network override, for a local human, with no
    // blocking dialog. Otherwise the controls turn off.
    if ((m_eState != kStateBuild && m_eNetworkOverrideState != kOverrideManage) || seat == nullptr
        || !isLocalHuman(seat) || DialogForBuild(!m_bManagePending)) {
        postUI(kUiBuildControlsOff);
        return;
    }
    const bool canManage = canManagePlayerBuild();
    postUI(kUiBuildInit, makeBuildInit(canManage));
    const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
    // Insight mode forces the controls off and hides the slot layer even when managing is allowed.
    if (!canManage || (m_uFlags & kFlagInsights) != 0) {
        postUI(kUiBuildControlsOff);
        m_BoardManager.showSlotLayer(group, false);
    } else {
        postUI(kUiBuildControlsOn);
        m_BoardManager.showSlotLayer(group, true);
    }
    if ((m_uFlags & kFlagInsights) != 0)
        postUI(kUiInsightOn);
    // This check runs again inside updateHouseInfo, with the purchase dialog always counted.
    updateHouseInfo();
}

// Price plus buildings. With a cost of 200, a house cost of 100 and level 3, the result is 200 + 3
// × 100 = 500. Speed games add the rush hotel cost of each level from 1 up to the given level.
int GameController::investedIn(short square, short level)
{
    int invested = m_Game.getPropertyCost(square);
    if (level <= 0)
        return invested;
    if (isSpeedBoardGame()) {
        for (short l = 1; l <= level; ++l)
            invested += m_Game.getSpecificPropertyRushHotelCost(square, l, true, false);
    } else {
        invested += level * m_Game.getPropertyHouseCost(square);
    }
    return invested;
}

void GameController::showManageDialog(unsigned short square)
{
    UIManager* ui = UIManager::getInstance();
    // Returns early while a dialog of these kinds shows, which uses a different flag set from the
    // build checks.
    if (ui != nullptr
        && ui->isDialogVisible(true, true, true, false, false, true, true, false, true))
        return;
    m_uFlags |= kFlagBuildScreen;
    // Turns off insight mode if it is on. Otherwise it turns off the build controls unless the
    // trade screen is up.
    if ((m_uFlags & kFlagInsights) != 0)
        postUI(kUiInsightOff);
    else if (!IsUp(Screen_Trade::kId))
        postUI(kUiBuildControlsOff);
    const short sq = short(square);
    m_iManageSquare = sq;
    m_iBuildSeat = m_Game.getCurrentPlayerID();
    auto* r = new ManageInit;
    r->nameId = m_Game.getPropertyName(sq);
    r->square = sq;
    const short owner = m_Game.getPropertyOwner(sq);
    // Owners -1 and -2 both count as unowned.
    r->unowned = owner == -1 || owner == -2;
    // Under the manage network override, the square is never shown as the player's own.
    r->own = owner == m_iBuildSeat && m_eNetworkOverrideState != kOverrideManage;
    r->thousandsStyle = s_MK;
    r->hotel = m_Game.propertyHasHotel(sq);
    r->mortgaged = m_Game.isPropertyMortgaged(sq);
    r->cardImage = m_Game.getPropertyCardPngName(sq);
    r->receiver = this;
    if (owner >= 0) {
        r->owner = owner;
        r->ownerToken = m_Game.getPlayer(owner)->getTokenName();
        const int group = m_Game.getPropertyGroupID(sq);
        r->group = group;
        r->landed = m_Game.getPropertyLandedOnCount(sq);
        r->houses = m_Game.getPropertyHouses(sq);
        r->rent = m_Game.getPropertyRent(sq);
        r->price = m_Game.getPropertyCost(sq);
        r->income = m_Game.getPropertyTotalIncome(sq);
        r->invested = investedIn(sq, m_Game.getPropertyHouses(sq));
        // The group totals add only members held by this square's owner.
        for (short member : m_Game.getGroupMembers(short(group))) {
            if (m_Game.getPropertyOwner(member) != owner)
                continue;
            r->groupIncome += m_Game.getPropertyTotalIncome(member);
            r->groupInvested += investedIn(member, m_Game.getPropertyHouses(member));
        }
    }
    // The pending dock update count is raised before the dock icons are cleared.
    ++m_iPendingDockUpdates;
    postUIValue(kUiDockIcons, 0);
    postUI(kUiManageOpen, r);
}

// Touch -1 is consumed. Touches outside the board's square range return kNotMyCommand so other
// handlers can take them. Paused play or a mortgaged square swallows the touch.
int GameController::onTouchStartManage(int command)
{
    if (command == -1)
        return 1;
    const int n = m_BoardManager.GetBoardSquareCount();
    if (command < kTouchSquareBase || command >= kTouchSquareBase + n)
        return kNotMyCommand;
    const short square = short(command - kTouchSquareBase);
    if ((m_uFlags & kFlagPaused) != 0 || m_Game.isPropertyMortgaged(square))
        return 1;
    // The press goes to the build screen only for squares in the selected group, and only while
    // that screen is entering or active.
    if (inBuildGroup(square) && BuildScreen()->isEnteringOrActive())
        BuildScreen()->OnPropertyPointerDown(square);
    return 1;
}

int GameController::onTouchManage(int command)
{
    if (command == -1)
        return 1;
    // Every touch other than -1 hides the manage tip, even one that is not handled here.
    postUI(kUiHideManageTip);
    const int n = m_BoardManager.GetBoardSquareCount();
    if (command >= kTouchSquareBase && command < kTouchSquareBase + n) {
        if ((m_uFlags & kFlagPaused) != 0)
            return 1;
        const short square = short(command - kTouchSquareBase);
        const int s = m_eState;
        // Squares in group 0 or below can never be selected. Trade states also need the trade
        // screen's approval, and the speed states need the rush screen's.
        bool allowed = m_Game.getPropertyGroupID(square) > 0;
        if (s == kStateTrade || s == kStateFairTrade || s == kStateStealTrade)
            allowed = allowed
                && static_cast<Screen_Trade*>(
                    ScreenManager::GetInstance()->GetScreenById(Screen_Trade::kId))
                       ->CanTradeProperty(square);
        if (s == kStateSpeedBus || s == kStateSpeedAnySquare)
            allowed = allowed
                && static_cast<Screen_RushMode*>(
                    ScreenManager::GetInstance()->GetScreenById(Screen_RushMode::kId))
                       ->CanTradeProperty(square);
        if (allowed)
            m_iBuildSquare = square;
        // An allowed touch has already become the build square, so it always passes this group
        // check. It opens the manage dialog unless the build screen takes the release.
        if (inBuildGroup(square)) {
            const bool taken
                = BuildScreen()->isEnteringOrActive() && BuildScreen()->OnPropertyPointerUp(square);
            if (!taken)
                showManageDialog((unsigned short)square);
        }
        return 1;
    }
    if (command == kTouchBuildCommit) {
        // The commit runs once while the build-screen flag is clear, posting busy before commit.
        if ((m_uFlags & kFlagBuildScreen) == 0) {
            m_uFlags |= kFlagBuildScreen;
            postSelf(kCtlBuildBusy);
            postSelf(kCtlBuildCommit);
        }
        return 1;
    }
    return kNotMyCommand;
}
