// Events of the build screen, the manage screen and the dock's build and
// raise-money buttons. Changes are staged in the rules model until they are
// committed (doBuilding) or discarded (cancelBuild).
#include "flow/GameController.h"

#include "rules/SquareCodes.h"

#include "audio/game/AudioManager.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "flow/events/Records.h"

#include <memory>

// Loads the text for textId into a 256-character buffer and queues it as a notice dialog; the
// build handlers use it to explain why a request was refused.
void GameController::notice(uint32_t textId)
{
    char16_t text[256];
    Utils::getString(textId, text, 256);
    DialogInit d = makeDialog(DialogInit::kNotice, text);
    queueDialog(d);
}

// Returns true when id is a build or manage event it handled and false otherwise, so the caller
// can pass other ids on; result stays 1 unless kCtlBuild replaces it with enterBuildRequest's
// answer.
bool GameController::handleBuildEvent(unsigned id, void* data, int& result)
{
    result = 1;
    // Dock and build controls are only refreshed while the build state or the network manage
    // override is active; the insight flag itself toggles in any state.
    const bool building = m_eState == kStateBuild || m_eNetworkOverrideState == kOverrideManage;
    switch (id) {
    case kCtlInsightOff:
        if ((m_uFlags & kFlagInsights) != 0) {
            m_uFlags &= ~kFlagInsights;
            if (building) {
                enableDockIconsFromGameState();
                postUI(kUiInsightOff);
                // Build controls come back only if the player may manage building and the property
                // camera has settled; otherwise they stay off.
                postUI(canManagePlayerBuild() && !m_BoardManager.isPropertyCamAnimating()
                        ? kUiBuildControlsOn
                        : kUiBuildControlsOff);
            }
        }
        return true;
    case kCtlInsightOn:
        if ((m_uFlags & kFlagInsights) == 0) {
            m_uFlags |= kFlagInsights;
            if (building) {
                enableDockIconsFromGameState();
                postUI(kUiBuildControlsOff);
                // While the property camera is moving the insight panel is not shown, though the
                // flag is already set.
                if (!m_BoardManager.isPropertyCamAnimating())
                    postUI(kUiInsightOn);
            }
        }
        return true;
    case kCtlRaiseMoney:
        raiseMoneyAutomatically();
        return true;
    case kCtlBuild:
        result = enterBuildRequest();
        return true;
    case kCtlManageCameraSettled:
        handleBuildInfo();
        return true;
    case kCtlBuildCommitTouch:
        onTouch(215);
        return true;
    case kCtlBuildCommitNext:
    case kCtlBuildCommitNextFree:
    case kCtlBuildDiscardNext:
        stepBuildGroup(id, true);
        return true;
    case kCtlBuildCommitPrev:
    case kCtlBuildCommitPrevFree:
    case kCtlBuildDiscardPrev:
        stepBuildGroup(id, false);
        return true;
    case kCtlBuildCommit:
    case kCtlBuildCommitFree:
        commitAndStay(id == kCtlBuildCommitFree);
        return true;
    case kCtlBuildAskKeep:
        // The keep question is posted at most once: kFlagBuildScreen stays set until a later step
        // clears it, and nothing is asked when no change is staged.
        if ((m_uFlags & kFlagBuildScreen) == 0 && m_bBuildChanged) {
            m_uFlags |= kFlagBuildScreen;
            postUI(kUiBuildKeepQuestion);
        }
        return true;
    case kCtlBuildDiscard: {
        // The group is read before cancelBuild, and the board is restored from its backup and then
        // backed up again, so the next discard restores this same committed layout.
        const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
        m_uFlags &= ~kFlagBuildScreen;
        m_Game.cancelBuild();
        m_BoardManager.restoreBuildingsFromBackUp(group);
        m_BoardManager.backUpBuildings(group, false);
        m_bBuildChanged = 0;
        m_Game.initBuilding(m_iBuildSeat);
        updateHouseInfo();
        return true;
    }
    case kCtlLeaveBuild:
        leaveBuild();
        return true;
    case kCtlManageLeft:
        // During trade and speed-move states the manage square and dock are left alone; only the
        // question flag is cleared.
        if (m_eState != kStateTrade && m_eState != kStateSpeedBus
            && m_eState != kStateSpeedAnySquare && m_eState != kStateFairTrade
            && m_eState != kStateStealTrade) {
            enableDockIconsFromGameState();
            m_iManageSquare = -1;
            handleBuildInfo();
        }
        m_uFlags &= ~kFlagBuildScreen;
        return true;
    case kCtlManageBack:
        postUI(kUiManageBack);
        return true;
    case kCtlMortgageQuestion:
        mortgageQuestion();
        return true;
    case kCtlMortgage:
        // The square number travels as the event's data pointer, put there by mortgageQuestion,
        // and is cast back to short here.
        mortgageSquare(short(reinterpret_cast<uintptr_t>(data)));
        return true;
    case kCtlUnmortgage:
        unmortgageSquare(short(reinterpret_cast<uintptr_t>(data)));
        return true;
    case kCtlLeaveBuildAsk:
        // Leave requests are ignored while the property camera animates.
        if (m_BoardManager.isPropertyCamAnimating())
            return true;
        // If a question is already pending the screen just closes; if changes are staged the
        // player is asked first, with accept leaving (discarding them) and decline only clearing
        // the pending flag.
        if ((m_uFlags & kFlagBuildScreen) != 0) {
            postUI(kUiBuildClose);
        } else if (m_bBuildChanged) {
            m_uFlags |= kFlagBuildScreen;
            char16_t text[256];
            Utils::getString(0xfdf3a7c6, text, 256);
            DialogInit d = makeDialog(DialogInit::kQuestion, text);
            d.acceptExitEvent = kCtlLeaveBuild;
            d.declineExitEvent = kCtlBuildQuestionDone;
            queueDialog(d);
        } else {
            postUI(kUiBuildClose);
            handleEvent(kCtlLeaveBuild, nullptr);
        }
        return true;
    case kCtlBuildBusy:
        postUI(kUiImprovementsOff);
        return true;
    case kCtlBuildRequest:
        buildRequest(static_cast<BuildRequest*>(data));
        return true;
    case kCtlSpeedBuildRequest:
        speedBuildRequest(static_cast<BuildRequest*>(data));
        return true;
    case kCtlBuildQuestionDone:
        m_uFlags &= ~kFlagBuildScreen;
        return true;
    default:
        return false;
    }
}

int GameController::enterBuildRequest()
{
    // While the board animates the request is answered with 1 and nothing changes.
    if (m_BoardManager.isAnimating())
        return 1;
    Player* p = currentPlayer();
    if (m_iAuctionSeat == -1) {
        // Outside an auction, a remote seat or a computer seat in a network game is sent to the
        // network manage override instead of the local build state; the result is 1 only if that
        // override reports 1.
        if (p->isRemote() || (isNetworkGame() && !p->isHuman()))
            return setNetworkOverrideState(kOverrideManage, -1) == 1 ? 1 : 0;
    } else {
        postUI(kUiAuctionEnd);
    }
    setState(kStateBuild);
    return 1;
}

void GameController::showBuildGroup()
{
    // The board's buildings are backed up before initBuilding stages a new session, so a later
    // restoreBuildingsFromBackUp returns to this layout.
    const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
    m_BoardManager.highlightPropGroup(group);
    m_BoardManager.lookAtPropertyGroup(m_iBuildSquare, 0.5f);
    handleBuildInfo();
    m_BoardManager.backUpBuildings(group, false);
    m_Game.initBuilding(m_iBuildSeat);
}

void GameController::stepBuildGroup(unsigned id, bool forward)
{
    // Ignored while the property camera moves, so the group cannot change mid-flight.
    if (m_BoardManager.isPropertyCamAnimating())
        return;
    m_uFlags &= ~kFlagBuildScreen;
    const int oldGroup = m_Game.getPropertyGroupID(m_iBuildSquare);
    // Discard ids drop the staged changes and restore the board; commit ids keep them, using a
    // free house when the id is one of the Free variants.
    if (id == kCtlBuildDiscardNext || id == kCtlBuildDiscardPrev) {
        m_Game.cancelBuild();
        m_BoardManager.restoreBuildingsFromBackUp(oldGroup);
    } else {
        m_Game.doBuilding(id == kCtlBuildCommitNextFree || id == kCtlBuildCommitPrevFree);
    }
    m_bBuildChanged = 0;
    m_iBuildSquare = m_Game.findPropInNextBuyableGroup(m_iBuildSquare, forward);
    // A utility square is stepped over; when moving backward and the extra step lands in the group
    // just left, one more step is taken.
    if (isUtilitySquare(m_iBuildSquare)) {
        m_iBuildSquare = m_Game.findPropInNextBuyableGroup(m_iBuildSquare, forward);
        if (!forward && m_Game.getPropertyGroupID(m_iBuildSquare) == oldGroup)
            m_iBuildSquare = m_Game.findPropInNextBuyableGroup(m_iBuildSquare, forward);
    }
    showBuildGroup();
}

// Commits the staged changes but stays on the same group, re-backing up the board and starting a
// fresh staging session so further edits can still be discarded.
void GameController::commitAndStay(bool useFreeHouse)
{
    const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
    m_uFlags &= ~kFlagBuildScreen;
    m_Game.doBuilding(useFreeHouse);
    m_bBuildChanged = 0;
    m_BoardManager.backUpBuildings(group, false);
    m_Game.initBuilding(m_iBuildSeat);
    updateHouseInfo();
    playSFX(Qorv::VantryDavivov::AudioManager::kSoundPropertyUpgrade, false);
}

void GameController::leaveBuild()
{
    const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
    m_uFlags &= ~kFlagBuildScreen;
    postUI(kUiBuildClose);
    postUI(kUiBuildControlsOff);
    // Every board square loses its highlight, not just the build group.
    for (int sq = 0; sq < m_BoardManager.GetBoardSquareCount(); ++sq)
        m_BoardManager.setPropertyHighlight(sq, 0);
    m_BoardManager.setBoardSpecVisible(true);
    // Leaving always discards staged changes; only commits made earlier remain.
    m_Game.cancelBuild();
    m_BoardManager.restoreBuildingsFromBackUp(group);
    m_BoardManager.backUpBuildings(group, false);
    m_bBuildChanged = 0;
    // The next state is chosen in order: network override, auction re-entry, a pending manage
    // step, then the normal turn.
    if (Utils::s_networkOverriding) {
        setNetworkOverrideState(kOverrideLeave, -1);
    } else if (m_iAuctionSeat != -1) {
        setState(kStateAuctionReenter);
    } else if (m_bManagePending) {
        m_bManagePending = 0;
        setState(kStateShowSquare);
    } else {
        enableDockIconsFromGameState();
        setState(kStateTurn);
    }
}

void GameController::buildRequest(BuildRequest* request)
{
    // Ownership of the request is taken at once, so it is deleted on every return path, including
    // the early ones.
    std::unique_ptr<BuildRequest> owned(request);
    if (request == nullptr || (m_uFlags & kFlagBuildScreen) != 0)
        return;
    const short square = short(request->square);
    const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
    const short total
        = short(m_Game.getPropertyHouses(square) + m_Game.getHousesBeingBuilt(square));
    // Levels above hotel are counted in staged houses too: with a hotel level of 4, a kind-1 add
    // on a total of 3 is refused with a notice, on 4 it proceeds, and on 5 it is dropped silently;
    // any other kind is refused at exactly 4.
    const short hotel = m_Game.m_sHotelLevel;
    if (request->add) {
        if (request->kind == 1) {
            if (total < hotel) {
                notice(0x37287ea1);
                return;
            }
            if (total == hotel + 1)
                return;
        } else if (total == hotel) {
            notice(0x55e38f0c);
            return;
        }
        int reason = 0;
        if (!m_Game.addAHouseToProperty(square, reason, true, false)) {
            // Failure bit 1 picks the first text, otherwise bit 2 the second, otherwise a general
            // one.
            notice((reason & 1) ? 0x73e7e024 : ((reason & 2) ? 0xebfc8dad : 0xce6b64b8));
            return;
        }
    } else if (total < 1 || !m_Game.removeAHouseFromProperty(square, true)) {
        notice(0x1b9c19e6);
        return;
    }
    m_BoardManager.buildHouses();
    // Holds the group's staged house count, so zero means nothing is pending to keep or discard.
    m_bBuildChanged = uint8_t(m_BoardManager.housesBeingBuilt(group));
    updateHouseInfo();
}

void GameController::speedBuildRequest(BuildRequest* request)
{
    std::unique_ptr<BuildRequest> owned(request);
    if (request == nullptr || (m_uFlags & kFlagBuildScreen) != 0)
        return;
    const short square = short(request->square);
    const int group = m_Game.getPropertyGroupID(m_iBuildSquare);
    Player* p = currentPlayer();
    bool done = false;
    if (request->add && p->canBuildRushModeHotel(square)) {
        int reason = 0;
        // The add is always attempted first; holding any free hotel card counts as success even
        // when it fails.
        done = m_Game.addAHouseToProperty(square, reason, true, false) != 0
            || p->getNumFreeHotelCards() != 0;
        if (!done) {
            notice((reason & 1) ? 0x73e7e024 : ((reason & 2) ? 0xebfc8dad : 0xce6b64b8));
            return;
        }
    } else {
        const int total
            = m_Game.getPropertyHouses(square) + m_Game.getPropertyHousesBeingBuilt(square);
        // Removal is only tried when the square has at least one built or staged level; free hotel
        // cards again make the request count as done.
        done = (total >= 1 && m_Game.removeAHouseFromProperty(square, true))
            || p->getNumFreeHotelCards() != 0;
        if (!done) {
            notice(0x1b9c19e6);
            return;
        }
    }
    m_BoardManager.buildHouses();
    m_bBuildChanged = uint8_t(m_BoardManager.housesBeingBuilt(group));
    updateHouseInfo();
}

void GameController::raiseMoneyAutomatically()
{
    // The flag is set only for the duration of the automatic sale, so reports raised during it see
    // it.
    m_bLogAllEvents = 1;
    Player* p = currentPlayer();
    // A jailed player must raise the bail; otherwise the target is zero.
    const int needed = p->isInJail() ? m_Game.getBail() : 0;
    const int r = m_Game.seat(m_Game.getCurrentPlayerID()).AISellAndMortgage(needed, false);
    // A result of -1 means the sale could not proceed; the state is then left unchanged.
    if (r == -1) {
        displayAutosellError();
    } else {
        m_BoardManager.setPropertyOwners();
        setState(kStateRaiseMoney);
        m_iCentreDockIcon = p->isInJail() ? kIconNone : kIconEndTurn;
    }
    m_bLogAllEvents = 0;
}

void GameController::mortgageQuestion()
{
    const short s = m_iManageSquare;
    if (s == -1)
        return;
    int group = m_Game.getPropertyGroupID(s);
    // A utility is compared through the group of the square before it.
    if (group == kGroupUtilities)
        group = m_Game.getPropertyGroupID(short(s - 1));
    // Only squares in the group being built and owned by the building seat get a question.
    if (group != m_Game.getPropertyGroupID(m_iBuildSquare)
        || m_Game.getPropertyOwner(s) != m_iBuildSeat)
        return;
    Player* seat = m_Game.getPlayer(m_iBuildSeat);
    DialogInit d;
    if (m_Game.isPropertyMortgaged(s)) {
        const int cost = m_Game.getPropertyUnMortgageCost(s);
        // Unmortgaging needs the full cost in cash; otherwise a notice replaces the question.
        if (seat->getCash() < cost) {
            notice(0x85e5865e);
            return;
        }
        moneyText(cost);
        formatMessage(0x4ffc90c7, {squareName(s), m_szMoneyText});
        d = makeDialog(DialogInit::kQuestion, m_szMessageText);
        d.acceptEvent = kCtlManageBack;
        d.acceptExitEvent = kCtlUnmortgage;
        d.acceptExitData = reinterpret_cast<void*>(intptr_t(s));
    } else {
        bool buildings = false;
        if (!isUtilitySquare(s)) {
            short q = m_iBuildSquare;
            // Walks the build group from m_iBuildSquare until it wraps around or the lookup
            // returns a negative square, stopping at the first property with buildings.
            do {
                if (m_Game.getPropertyHouses(q) > 0) {
                    buildings = true;
                    break;
                }
                q = m_Game.findNextPropertyOfGroup(q);
            } while (q != m_iBuildSquare && q >= 0);
        }
        uint32_t textId = 0x2d2c6c68;
        // Staged changes on a non-utility take priority over existing buildings when choosing the
        // warning text; any text other than the plain one uses the big layout.
        if (m_bBuildChanged && !isUtilitySquare(s))
            textId = 0x3c457f1e;
        else if (buildings)
            textId = 0x907672f5;
        moneyText(m_Game.getPropertyMortgageValue(s));
        formatMessage(textId, {squareName(s), m_szMoneyText});
        d = makeDialog(DialogInit::kQuestion, m_szMessageText);
        d.bigLayout = textId != 0x2d2c6c68;
        d.acceptEvent = kCtlManageBack;
        d.acceptExitEvent = kCtlMortgage;
        d.acceptExitData = reinterpret_cast<void*>(intptr_t(s));
    }
    queueDialog(d);
}

void GameController::mortgageSquare(short s)
{
    const bool utility = isUtilitySquare(s);
    const int buildGroup = m_Game.getPropertyGroupID(m_iBuildSquare);
    if (!utility) {
        // Before mortgaging a non-utility, staged changes are discarded and every property in its
        // group is stripped of all levels, each committed separately through doBuilding.
        m_Game.cancelBuild();
        m_BoardManager.restoreBuildingsFromBackUp(buildGroup);
        m_BoardManager.backUpBuildings(buildGroup, false);
        m_bBuildChanged = 0;
        short q = s;
        do {
            const short level = m_Game.getPropertyHouses(q);
            if (level > 0) {
                m_Game.initBuilding(m_iBuildSeat);
                for (short i = 0; i < level; ++i)
                    m_Game.removeAHouseFromProperty(q, true);
                m_Game.doBuilding(false);
            }
            q = m_Game.findNextPropertyOfGroup(q);
        } while (q != s && q >= 0);
    }
    m_Game.seat(m_iBuildSeat).mortgageProperty(s);
    if (!utility) {
        // A fresh backup and staging session follow, so a later discard does not bring back the
        // sold buildings.
        m_BoardManager.backUpBuildings(buildGroup, false);
        m_Game.initBuilding(m_iBuildSeat);
    }
    playSFX(Qorv::VantryDavivov::AudioManager::kSoundMoneyGain, false);
}

void GameController::unmortgageSquare(short s)
{
    m_Game.seat(m_iBuildSeat).unmortgageProperty(s);
    if (!isUtilitySquare(s)) {
        // The backup is refreshed after unmortgaging so discarding later restores the current
        // layout.
        m_BoardManager.backUpBuildings(m_Game.getPropertyGroupID(m_iBuildSquare), false);
        m_Game.initBuilding(m_iBuildSeat);
    }
    m_BoardManager.spawnMarkerParticle(s);
}
