// Events of the turn's money moments: the buy prompt's answers, the rent
// question, the drawn card, the auction of properties nobody bought, the
// salary of a speed-board level change, and skipping the token walk.
#include "flow/GameController.h"

#include "audio/game/AudioManager.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/TouchCommands.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "net/GamePacket.h"
#include "rules/AuctionCodes.h"
#include "rules/GameCallbacks.h"
#include "rules/GameType.h"
#include "rules/SaveGameMgr.h"
#include "rules/SeatCodes.h"
#include "ui/ScreenManager.h"

using Qorv::VantryDavivov::ScreenManager;

// Written at the end of the frame with the state changes' autosave; the
// same rules decide whether it is written at all.
void GameController::conditionalAutosave()
{
    // Only a flag is raised here, so several calls in one frame lead to a single write.
    m_bAutosaveDue = 1;
}

// Returns true for every id it recognises and false otherwise, so the caller can offer the id to
// other handlers. The result is set to 1 before the switch, even for ids that fall through to
// false.
bool GameController::handleMoneyEvent(unsigned id, void* data, int& result)
{
    result = 1;
    switch (id) {
    // Both ids reopen the buy prompt. One is the exit of the pass-start tutorial; the other is the
    // accept exit of the notice that buyPressed shows when cash is short.
    case kCtlPassStartTutorialClosed:
    case kCtlShowPromptAgain:
        showPurchaseDialog();
        return true;
    case kCtlShowDrawnCard:
        showDrawnCard();
        return true;
    case kCtlSkipTokenWalk:
        skipTokenWalk();
        return true;
    case kCtlAuctionAfterTutorial:
        setState(kStateAuction);
        return true;
    // All six rent answers go to payRentAnswer, which works out half rent, remote and network
    // sending from the id alone.
    case kCtlRentPlain:
    case kCtlRentHalf:
    case kCtlRentPlainNet:
    case kCtlRentHalfNet:
    case kCtlRemoteRentPlain:
    case kCtlRemoteRentHalf:
        payRentAnswer(id, data);
        return true;
    case kCtlCardClosed:
        postUI(kUiStopEffect);
        onTouch(kTouchCardView);
        return true;
    // The search for the next property to auction starts at the corner-one square. A result of -1
    // means nothing is left to auction, so play returns to the turn start; any other value runs
    // another auction.
    case kCtlAuctionNextOrTurn: {
        m_BoardManager.hidePlayers(2);
        const short next
            = m_Game.findNextPropertyForAuction(short(BoardManager::GetCornerOneSquareIndex()));
        setState(next == -1 ? kStateTurnStart : kStateAuctionNext);
        postUI(kUiSeatBankrupt, data);
        return true;
    }
    case kCtlBuyPressed:
        buyPressed();
        return true;
    // Passing is split into two posted events, hide then pass, in the same way buyPressed posts
    // hide then buy.
    case kCtlPassPressed:
        postSelf(kCtlHidePrompt);
        postSelf(kCtlPass);
        return true;
    case kCtlBuildFromPrompt:
        // The flag is raised before kCtlBuild is handled, because handleEvent runs that handler at
        // once and it can then see the flag.
        m_bManagePending = 1;
        handleEvent(kCtlBuild, nullptr);
        return true;
    case kCtlTradeFromPrompt:
        handleEvent(kCtlTrade, nullptr);
        return true;
    case kCtlBuy:
        // The saved flag is cleared before the purchase. The bought state's entry action then
        // formats the price into the money text.
        m_Game.m_bSavedFlagA = false;
        currentPlayer()->buyProperty(-1);
        setState(kStatePropertyBought);
        return true;
    case kCtlPass:
        m_Game.m_bSavedFlagA = false;
        m_Game.passProperty();
        // With auctions on, the unbought property goes to auction. Otherwise the landed-on-unowned
        // mark is cleared and the turn resumes, with a money check and an autosave.
        if (m_Game.m_iAuctionMode != kAuctionOff) {
            setState(kStateAuction);
        } else {
            m_Game.setLandedOnUnowned(false);
            setState(kStateTurn);
            enableDockIconsFromGameState();
            m_Game.checkMoney();
            conditionalAutosave();
        }
        return true;
    case kCtlHidePrompt:
        postUI(kUiPurchaseDone);
        return true;
    case kCtlQuitAfterTokenChange:
        // handleTokenLevelEvent reads this flag after paying the salary, posts kCtlEndGame and
        // clears it.
        m_bQuitAfterTokenChange = 1;
        postUI(kUiLevelUp);
        return true;
    case kCtlTokenUpgraded:
    case kCtlTokenDowngraded:
        return true; // handled before the dispatch
    default:
        return false;
    }
}

// The prompt is hidden and the purchase posted only when the player can afford the square. If not,
// screen 12 is hidden and a notice gives the shortfall: a cost of 200 with 150 cash gives 50.
// Accepting the notice raises kCtlShowPromptAgain, which brings the buy prompt back.
void GameController::buyPressed()
{
    Player* p = currentPlayer();
    const short square = p->getSquare();
    if (p->canAffordProperty(square)) {
        postSelf(kCtlHidePrompt);
        postSelf(kCtlBuy);
        return;
    }
    ScreenManager::GetInstance()->GetScreenById(12)->hide(0);
    moneyText(m_Game.getPropertyCost(square) - p->getCash());
    formatMessage(0x28a86c16, {squareName(square), m_szMoneyText});
    DialogInit d = makeDialog(DialogInit::kNotice, m_szMessageText);
    d.acceptExitEvent = kCtlShowPromptAgain;
    queueDialog(d);
}

// Half rent comes from the three half ids, and remote from the two remote ids. The two Net ids
// also send the choice, but only in a network game. A remote answer carries its seat in the low 16
// bits of data, so 0x10003 gives seat 3. An unknown seat ends the call. Only a local answer clears
// the pending question and checks money and autosaves. The log uses the amount that payRent
// returns.
void GameController::payRentAnswer(unsigned id, void* data)
{
    const bool half = id == kCtlRentHalf || id == kCtlRentHalfNet || id == kCtlRemoteRentHalf;
    const bool remote = id == kCtlRemoteRentPlain || id == kCtlRemoteRentHalf;
    if ((id == kCtlRentPlainNet || id == kCtlRentHalfNet) && isNetworkGame())
        m_Game.sendRentChoice(half);
    short seat = m_Game.getCurrentPlayerID();
    if (remote)
        seat = short(reinterpret_cast<uintptr_t>(data) & 0xFFFF);
    Player* p = m_Game.getPlayer(seat);
    if (p == nullptr)
        return;
    if (!remote)
        p->setRentQuestionPending(false);
    const int rent = m_Game.payRent(half, p);
    moneyText(rent);
    const short owner = m_Game.getPropertyOwner(p->getSquare());
    formatMessage(
        half ? 0x74efe4bc : 0xb7a1152a, {tokenName(seat), m_szMoneyText, tokenName(owner)});
    addEventToLog(m_szMessageText, true);
    if (!remote) {
        m_Game.checkMoney();
        conditionalAutosave();
    }
}

void GameController::skipTokenWalk()
{
    // Returns at once if a stop is already queued or the move is held, so repeated skips queue
    // only one stop.
    if (m_BoardManager.isTokenStopQueued() || m_BoardManager.isMoveHeld())
        return;
    m_bTokenMoveFollowed = 0;
    m_BoardManager.queueTokenStop();
    // On a speed board, when the rush check reports 1, money is checked and autosaved before the
    // token is updated for passing start.
    if (m_BoardManager.rushSkipAnimCheckPassGo(m_Game.getCurrentPlayerID()) == 1
        && isSpeedBoardGame()) {
        m_Game.checkMoney();
        conditionalAutosave();
        m_BoardManager.TokenUpdateOnPassGoSkipAnim();
    }
}

void GameController::handleTokenLevelEvent(unsigned id, void* data)
{
    m_bTokenUpgradePending = 0;
    m_bQuitPending = 0;
    // State is assigned directly instead of through setState.
    m_eState = kStateTokenMove; // the token walk resumes without entry actions
    Player* p = currentPlayer();
    const short seat = m_Game.getCurrentPlayerID();
    int salary = m_Game.m_iSalary;
    // Salary doubles when the token stands on square 0 and the double-salary rule is on, for
    // example 200 becomes 400.
    if (p->getSquare() == 0 && m_Game.m_bDoubleSalaryOnStart)
        salary *= 2;
    // A downgrade always pays the salary. An upgrade pays it only while the player holds a free
    // upgrade card, and then uses one card.
    if (id == kCtlTokenDowngraded) {
        m_Game.changeMoney(kBank, seat, salary, kMoneySalary);
    } else if (p->hasFreeUpgradeCards()) {
        m_Game.changeMoney(kBank, seat, salary, kMoneySalary);
        p->useFreeUpgadeCard();
    }
    m_Game.m_bSavedFlagB = false;
    m_Game.checkMoney();
    conditionalAutosave();
    // data only decides whether the change is logged. Money is handled the same either way.
    if (data != nullptr) {
        formatMessage(id == kCtlTokenUpgraded ? 0xc2551b85 : 0xaee3260d, {tokenName(seat)});
        addEventToLog(m_szMessageText, true);
    }
    if (m_bQuitAfterTokenChange) {
        postSelf(kCtlEndGame);
        m_bQuitAfterTokenChange = 0;
    }
}
