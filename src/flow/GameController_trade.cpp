// The controller's side of a trade: the trade screen's events, the records
// that feed the trade screens, the hand-over between two human seats on one
// device and the end of a trade.
#include "flow/GameController.h"

#include "files/localization/LocalizationManager.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "flow/events/Records.h"
#include "rules/DecisionCode.h"
#include "rules/GameDimensions.h"
#include "screens/Screen_Trade.h"
#include "shell/catalogue/ResourceManager.h"
#include "ui/ScreenManager.h"

#include <cstdlib>
#include <string>

using Qorv::VantryDavivov::Screen_Trade;
using Qorv::VantryDavivov::ScreenManager;

namespace {

// Fetched through the screen manager and cast without a check; refreshTradeUI reads the trade mode
// from it.
Screen_Trade* TradeScreen()
{
    return static_cast<Screen_Trade*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_Trade::kId));
}

bool IsTradeState(int s)
{
    return s == kStateTrade || s == kStateFairTrade || s == kStateStealTrade;
}

} // namespace

// Bit 0 of m_iTradeResponder picks the seat that must answer now; the offer and rejection paths
// flip it with ^= 1.
short GameController::answeringSeat() const
{
    return m_Game.m_sTradePlayers[m_iTradeResponder & 1];
}

// False when either trade seat has no player; this gates the hand-over dialog and the
// answering-side view.
bool GameController::bothTradeSeatsHuman()
{
    Player* a = m_Game.getPlayer(m_iTradeSeat[0]);
    Player* b = m_Game.getPlayer(m_iTradeSeat[1]);
    return a != nullptr && b != nullptr && a->isHuman() && b->isHuman();
}

// kFlagTradeClosing stays set until exitTradeComplete clears it.
void GameController::closeTradeScreens()
{
    m_uFlags |= kFlagTradeClosing;
    postUI(kUiTradeClosed);
}

// acceptEvent is sent when the notice is accepted; withTarget false drops the dialog's event
// handler.
void GameController::tradeNotice(uint32_t textId, short seat, int acceptEvent, bool withTarget)
{
    formatMessage(textId, {tokenName(seat)});
    DialogInit d = makeDialog(DialogInit::kNotice, m_szMessageText);
    if (!withTarget)
        d.eventHandler = nullptr;
    d.acceptExitEvent = acceptEvent;
    queueDialog(d);
}

int GameController::handleEventTrade(unsigned id, void* data)
{
    // Checked before the state test so a trade can still be finished after m_eState has left the
    // trade states.
    if (id == kCtlTradeExit) {
        exitTradeComplete();
        return 1;
    }
    // Ignored events release their payload through freeEventData, since no case below consumes it.
    if (!IsTradeState(m_eState)) {
        freeEventData(id, data);
        return 1;
    }
    switch (id) {
    case kCtlTradeClose:
        closeTradeScreens();
        break;
    case kCtlTradePartnerChosen: {
        auto* name = static_cast<std::string*>(data);
        // With no matching token name, or a null name, m_iTradeSeat[1] keeps its earlier value;
        // the string is deleted either way.
        for (short s = 0; s < kSeats && name != nullptr; ++s) {
            if (m_Game.getPlayer(s)->getTokenName() == *name) {
                m_iTradeSeat[1] = s;
                break;
            }
        }
        delete name;
        m_Game.initTrade(m_iTradeSeat[0], m_iTradeSeat[1]);
        m_iTradeMode = 3;
        enableDockIconsFromGameState();
        initTradeUI(1, 0);
        break;
    }
    case kCtlTradeOfferPressed:
        askToSendOffer();
        break;
    case kCtlTradeClear:
        for (short sq = 0; sq < kSquares; ++sq)
            m_Game.flagPropertyForTrade(sq, false);
        m_Game.m_bTradeJailCards[0] = m_Game.m_bTradeJailCards[1] = false;
        m_Game.setTradeMoney(0);
        refreshTradeUI();
        break;
    case kCtlTradeOfferMade:
        updateTradeFromUI(static_cast<const TradeData*>(data));
        passOfferToOtherSide();
        break;
    case kCtlTradePassOffer:
        passOfferToOtherSide();
        break;
    case kCtlTradeAccepted:
        acceptTrade();
        break;
    case kCtlTradeRejectedRemote:
        m_Game.tradeReject();
        break;
    // A network game rejects in the model and closes, and so does a human answering seat. A
    // computer answering seat instead flips the responder bit back, and the screen is redrawn for
    // the offering side.
    case kCtlTradeRejected:
        if (isNetworkGame()) {
            m_Game.tradeReject();
            closeTradeScreens();
        } else if (m_Game.getPlayer(answeringSeat())->isHuman()) {
            closeTradeScreens();
        } else {
            m_iTradeResponder ^= 1;
            refreshTradeUI();
        }
        break;
    case kCtlTradeCloseAndEnd:
        closeTradeScreens();
        exitTradeComplete();
        break;
    // Marks a counter offer, which makes refreshTradeUI pick kind 3 when both seats are human,
    // then asks for confirmation.
    case kCtlTradeChangeOffer: {
        m_bTradeCounterOffer = 1;
        m_bNoCounterOffer = 1;
        char16_t text[256];
        Utils::getString(0xFB5815E9, text, 256);
        DialogInit d = makeDialog(DialogInit::kQuestion, text);
        d.eventHandler = UIManagerTarget();
        d.acceptExitEvent = kUiTradeOfferConfirmed;
        queueDialog(d);
        break;
    }
    case kCtlForcedTradeApproved:
        m_bForcedTrade = 1;
        if (isNetworkGame())
            m_Game.tradeOffer();
        acceptTrade();
        break;
    // kStateForcedTradeRefused makes exitTradeComplete return to kStateTurn.
    case kCtlForcedTradeRefused:
        m_bForcedTrade = 1;
        m_Game.tradeReject();
        setState(kStateForcedTradeRefused);
        break;
    default:
        break;
    }
    return 1;
}

void GameController::askToSendOffer()
{
    Utils::getString(0x0E8F03AE, m_szMessageText, 256);
    // Warnings for mortgaged properties and for houses that would be sold are added only on the
    // first turn, or when m_iTradeBackupState is 0.
    if (m_bTradeFirstTurn || m_Game.m_iTradeBackupState == 0) {
        const short side = short(m_iTradeResponder);
        TradeData offer = buildTradeData();
        // Appends only while fewer than 255 characters are used, so the terminator fits the
        // 256-character buffer; for example, a 250-character text takes only 5 more.
        auto append = [this](uint32_t id) {
            char16_t more[256];
            Utils::getString(id, more, 256);
            size_t at = 0;
            while (at < 255 && m_szMessageText[at] != 0)
                ++at;
            for (size_t i = 0; more[i] != 0 && at < 255; ++i)
                m_szMessageText[at++] = more[i];
            m_szMessageText[at] = 0;
        };
        if (m_Game.areMortgagedPropertiesUpForTrade(&offer, side))
            append(0xAF3A53F6);
        if (m_Game.willHousesBeSoldForTrade(&offer, side))
            append(0x2E277C18);
    }
    DialogInit d = makeDialog(DialogInit::kQuestion, m_szMessageText);
    d.eventHandler = UIManagerTarget();
    d.acceptExitEvent = kUiTradeOfferConfirmed;
    queueDialog(d);
}

void GameController::passOfferToOtherSide()
{
    m_iTradeResponder ^= 1;
    m_bTradeFirstTurn = 0;
    const short answering = answeringSeat();
    NetPlayer& seat = m_Game.seat(answering);
    if (isNetworkGame())
        m_Game.tradeOffer();
    // A human seat, or a remote seat on a network client, answers through the screen; a remote one
    // also sets m_iTradeMode to 7.
    const bool joined = isNetworkGame() && !isServer();
    if (seat.isHuman() || (joined && seat.isRemote())) {
        if (seat.isRemote()) {
            m_iTradeMode = 7;
            enableDockIconsFromGameState();
        }
    } else if (!seat.isRemote()) {
        const int answer = seat.AskApproveTrade();
        const bool quiet = isNetworkGame() && currentPlayer()->isRemote();
        if (answer == kDecisionTradeAccepted) {
            if (!quiet)
                tradeNotice(
                    0xBC02ADBD, answering, seat.isHuman() ? -1 : int(kCtlTradeAccepted), true);
            if (isNetworkGame())
                m_Game.tradeAccept();
        } else if (answer == kDecisionTradeCountered) {
            // The counter's kCtlTradePassOffer runs this method again, which flips the bit back.
            if (!quiet)
                tradeNotice(0xBC2542F9, answering, kCtlTradePassOffer, true);
            if (isNetworkGame())
                m_Game.tradeOffer();
        } else {
            if (!quiet)
                tradeNotice(0xE9699997, answering, kCtlTradeRejected, true);
            // Setting m_bTradeFirstTurn again makes the next redraw use kind 0 and the initiator's
            // view.
            m_bTradeFirstTurn = 1;
            if (isNetworkGame())
                m_Game.tradeReject();
        }
    }
    // The pass-device dialog gets the answering seat first and the other trade seat second, the
    // same order enterTurnStart uses for the new and previous seat.
    if (bothTradeSeatsHuman()) {
        const short other = answering == m_iTradeSeat[0] ? m_iTradeSeat[1] : m_iTradeSeat[0];
        preparePassPhoneDialog(answering, other);
    }
    refreshTradeUI();
}

void GameController::acceptTrade()
{
    // Both sides are marked accepted before doTrade runs. The announcement text is heap-allocated,
    // not a stack buffer, so the pointer posted with kUiAnnounceText stays valid after return.
    m_Game.tradeAccept();
    m_Game.setTradeAccepted(0, true);
    m_Game.setTradeAccepted(1, true);
    m_Game.doTrade();
    closeTradeScreens();
    auto* text = new char16_t[256];
    Utils::getString(0xCD61E656, text, 256);
    postUI(kUiAnnounceText, text);
}

TradeData GameController::buildTradeData()
{
    TradeData r;
    const int n = m_BoardManager.GetBoardSquareCount();
    for (short sq = 0; sq < kSquares; ++sq) {
        TradeData::Square& e = r.squares[sq];
        // Squares past the board's count are padded with group and owner -1, which
        // updateTradeFromUI skips.
        if (sq >= n) {
            e.groupId = -1;
            e.owner = -1;
            continue;
        }
        e.cardNameId = m_Game.getPropertyCardName(sq);
        e.groupId = int8_t(m_Game.getPropertyGroupID(sq));
        e.owner = int8_t(m_Game.getPropertyOwner(sq));
        e.flagged = m_Game.isPropertyFlaggedForTrade(sq);
        e.notTradeable = m_Game.getPropertyHouses(sq) != 0;
    }
    short sides[2] = {m_iTradeSeat[0], m_iTradeSeat[1]};
    // On a shared device, viewing from the answering side puts the answering seat in side 0.
    if (bothTradeSeatsHuman() && m_bTradeViewFromAnswering) {
        sides[0] = answeringSeat();
        sides[1] = sides[0] == m_iTradeSeat[0] ? m_iTradeSeat[1] : m_iTradeSeat[0];
    }
    const int money = m_Game.getTradeMoney();
    for (int side = 0; side < 2; ++side) {
        TradePlayer& t = r.players[side];
        Player* p = m_Game.getPlayer(sides[side]);
        if (p == nullptr)
            continue;
        t.name = p->getTokenName();
        t.cash = p->getCash();
        const bool initiator = sides[side] == m_iTradeSeat[0];
        // The model keeps one signed sum, shown on the initiator's side when positive and on the
        // other's when negative; for example, -50 gives the initiator 0 and the other side -50.
        t.money = initiator ? (money > 0 ? money : 0) : (money < 0 ? money : 0);
        for (int deck = 0; deck < 2; ++deck) {
            t.holdsJailCard[deck] = p->hasJailCard(deck);
            // A card is offered only when it is held and the deck's trade flag is set.
            t.offersJailCard[deck] = p->hasJailCard(deck) && m_Game.m_bTradeJailCards[deck];
        }
        t.seat = int8_t(sides[side]);
        t.tokenDisplayName = tokenName(sides[side]);
    }
    r.moneyStep = m_Game.getMoneyUnit();
    return r;
}

void GameController::initTradeUI(uint8_t flag, int mode)
{
    // Mode 6 posts the partner picker instead of the trade screen and returns.
    if (m_iTradeMode == 6) {
        auto* picker = new TradePartnerPicker;
        picker->others = uint8_t(m_Game.getNumberOfPlayersLeft() - 1);
        int slot = 0;
        const short due = m_iTradeSeat[m_iTradeResponder & 1];
        for (short s = 0; s < m_Game.getNumPlayers() && slot < 3; ++s) {
            Player* p = m_Game.getPlayer(s);
            // Up to three candidates are listed, skipping the seat picked by the responder bit and
            // any seat with negative cash.
            if (s == due || p->getCash() < 0)
                continue;
            auto& c = picker->candidates[slot++];
            c.cash = p->getCash();
            c.tokenName = p->getTokenName();
            c.seat = uint8_t(s);
            c.orientation = p->getScreenOrientation();
        }
        const int n = m_BoardManager.GetBoardSquareCount();
        for (short sq = 0; sq < 40; ++sq)
            picker->owners[sq] = sq < n ? int8_t(m_Game.getPropertyOwner(sq)) : -1;
        postUI(kUiTradePartnerPicker, picker);
        return;
    }
    m_bTradeViewFromAnswering = 1;
    auto* r = new TradeData(buildTradeData());
    // Uses the same kind numbers as refreshTradeUI: mode 2 gives 5, mode 1 gives 4, and other
    // modes give 0 with flag set and 2 without.
    r->kind = mode == 2 ? 5 : (mode == 1 ? 4 : (flag ? 0 : 2));
    r->mode = TradeMode(mode);
    postUI(kUiTradeOpen, r);
}

void GameController::refreshTradeUI()
{
    // The kind is chosen in priority order, and the screen's steal-card or fair-trade mode then
    // overrides it.
    int kind;
    if (m_bTradeFirstTurn)
        kind = 0;
    else if (m_Game.getPlayer(answeringSeat())->isRemote())
        kind = 1;
    else if (m_bTradeCounterOffer && bothTradeSeatsHuman())
        kind = 3;
    else
        kind = 2;
    const TradeMode mode = TradeScreen()->getTradeMode();
    if (mode == kTradeModeStealCard)
        kind = 5;
    else if (mode == kTradeModeFairTrade)
        kind = 4;
    // The initiator's view is used on the first turn and for kind 3, a counter offer between two
    // humans; otherwise the answering seat's view is used.
    m_bTradeViewFromAnswering = !(m_bTradeFirstTurn || kind == 3);
    auto* r = new TradeData(buildTradeData());
    r->kind = kind;
    r->mode = mode;
    postUI(kUiTradeRefresh, r);
}

void GameController::updateTradeFromUI(const TradeData* data)
{
    if (data == nullptr)
        return;
    for (short sq = 0; sq < kSquares; ++sq) {
        // Only owned squares are updated; padded entries with owner -1 are skipped.
        if (data->squares[sq].owner >= 0)
            m_Game.flagPropertyForTrade(sq, data->squares[sq].flagged != 0);
    }
    int initiatorSide = -1;
    for (int side = 0; side < 2; ++side) {
        if (data->players[side].seat == m_iTradeSeat[0])
            initiatorSide = side;
    }
    // When neither side holds the initiator's seat, jail cards and money stay unchanged.
    if (initiatorSide < 0)
        return;
    for (int side = 0; side < 2; ++side) {
        for (int deck = 0; deck < 2; ++deck) {
            // Jail cards are only flagged here; kCtlTradeClear unflags them.
            if (data->players[side].offersJailCard[deck])
                m_Game.flagGetOutJailCardForTrade(short(deck), true);
        }
    }
    const TradePlayer& mine = data->players[initiatorSide];
    const TradePlayer& theirs = data->players[1 - initiatorSide];
    // The initiator's amount less the other's: 100 against 0 stores 100, and 0 against -50 stores
    // -50, matching the split in buildTradeData.
    m_Game.setTradeMoney(std::abs(mine.money) - std::abs(theirs.money));
}

void GameController::exitTrade()
{
    closeTradeScreens();
}

void GameController::exitTradeComplete()
{
    auto finish = [this](bool cancel) {
        if (cancel) {
            m_Game.cancelTrade();
            m_bTradeCounterOffer = 0;
        }
        m_uFlags &= ~kFlagTradeClosing;
    };
    // With no trade running and no trade state, only the closing flag is cleared; every later path
    // cancels the trade.
    if (!m_Game.isTradeInProgress() && !IsTradeState(m_eState)) {
        m_uFlags &= ~kFlagTradeClosing;
        return;
    }
    generateAndSendShowTradeIndicatorIcons(0);
    m_bTradeRequestPending = 0;
    if (isNetworkGame()) {
        const short me = thisDeviceSeat();
        // A network device whose seat is not in the trade only cancels and keeps its state.
        if (me != m_iTradeSeat[0] && me != m_iTradeSeat[1]) {
            finish(true);
            return;
        }
    }
    enableDockIconsFromGameState();
    if (m_eState == kStateDecide) {
        finish(true);
        return;
    }
    // A trade entered from another trade state leaves the state as it is, unless it ended in a
    // forced refusal.
    if (m_eState != kStateForcedTradeRefused && IsTradeState(m_ePreviousState)) {
        finish(true);
        return;
    }
    // A trade started from the turn or after a move forgets the managed square.
    if (m_ePreviousState == kStateTurn || m_ePreviousState == kStateAfterMove)
        m_iManageSquare = -1;
    // Steal-card and fair trades are logged with both seats' names, and the steal also names the
    // square the initiator wanted.
    if (m_eState == kStateStealTrade) {
        short wanted = short(m_Game.seat(m_iTradeSeat[0]).getStealCardProperty());
        formatMessage(0x43EF731C,
            {tokenName(m_iTradeSeat[0]), squareName(wanted), tokenName(m_iTradeSeat[1])});
        addEventToLog(m_szMessageText, true);
    } else if (m_eState == kStateFairTrade) {
        formatMessage(0x830BD769, {tokenName(m_iTradeSeat[0]), tokenName(m_iTradeSeat[1])});
        addEventToLog(m_szMessageText, true);
    }
    // These three states go back to the turn; any other returns to the state before the trade.
    if (m_eState == kStateFairTrade || m_eState == kStateStealTrade
        || m_eState == kStateForcedTradeRefused)
        setState(kStateTurn);
    else
        setState(m_ePreviousState);
    finish(true);
}

void GameController::generateAndSendShowTradeIndicatorIcons(uint8_t show)
{
    postUIValue(show ? kUiTradeIconOn : kUiTradeIconOff, m_iTradeSeat[0]);
    postUIValue(show ? kUiTradeIconOn : kUiTradeIconOff, m_iTradeSeat[1]);
}
