// The computer player's side of a trade: what the open offer is worth to it,
// its answer (accept, reject or one counter-offer) and the money it adds.
// m_iTradeValue[s] is the worth, to this seat, of what side s gives.
#include "rules/AIPlayer.h"
#include "rules/DecisionCode.h"
#include "rules/HouseRuleCodes.h"

#include "rules/Game.h"

#include <cstdint>
#include <cstdlib>

namespace Qorv::VantryDavivov {

namespace {

// Rounding down subtracts the remainder of a signed division; a zero step
// (no money unit in the rule pack) leaves the amount as it is.
int roundDown(int x, int step)
{
    // For a negative x the C++ remainder is negative too, so the result moves toward zero: 37 with
    // step 10 gives 30, and -37 gives -30.
    return step != 0 ? x - x % step : x;
}

// Raises x to the next multiple of a positive step and leaves exact multiples alone: 37 with step
// 10 adds (10 - 7) % 10 = 3 for 40, while 40 adds (10 - 0) % 10 = 0; a zero or negative step
// returns x unchanged.
int roundUp(int x, int step)
{
    return step > 0 ? x + (step - x % step) % step : x;
}

// True as soon as one square flagged for the current trade is owned by seat and lies in group;
// every board square is scanned, so the group's size does not matter.
bool seatFlagsInGroup(Game& g, short seat, int group)
{
    for (short sq = 0; sq < kSquares; ++sq) {
        if (g.m_bTradeFlags[sq] && g.m_sOwner[sq] == seat && g.getPropertyGroupID(sq) == group)
            return true;
    }
    return false;
}

} // namespace

// Starts a fresh trade for this seat: clearing the counter-offer flag lets makeCounterOffer run
// once more, since askApproveTrade only counters while that flag is false.
void AIPlayer::InitTrade(short side)
{
    m_sMyTradeSide = side;
    m_bCounterOffered = false;
}

int AIPlayer::GetEstimatedTradeValue(short side)
{
    // Only sides 0 and 1 index the value pair; any other side reads as 0.
    return (side == 0 || side == 1) ? m_iTradeValue[side] : 0;
}

int AIPlayer::GetMyEstimatedTradeValue()
{
    return GetEstimatedTradeValue(m_sMyTradeSide);
}

int AIPlayer::GetMinTradeValue()
{
    return m_iMinTradeValue;
}

int AIPlayer::jailCardPrice()
{
    return game().getMoneyUnit() * game().getPackDefault(kPackJailCardPrice);
}

int AIPlayer::tradeMoneyStep()
{
    return game().getMoneyUnit() * game().getPackDefault(kPackTradeMoneyStep);
}

short AIPlayer::tradePartnerSeat()
{
    return game().m_sTradePlayers[otherTradeSide()];
}

bool AIPlayer::DoIOwnAnyOfGroupFlaggedForTrade(short group)
{
    return seatFlagsInGroup(game(), m_sPlayerID, group);
}

// Sums what each side gives, as seen by this seat, into m_iTradeValue and the least it must get
// back into m_iMinTradeValue, then returns received minus given: receiving 300 for 200 returns
// 100.
int AIPlayer::ComputeTradeValues()
{
    Game& g = game();
    // The side is found from the game's pair of trading seats; a seat in neither returns
    // kNotInTrade before any total is touched.
    if (g.m_sTradePlayers[0] == m_sPlayerID)
        m_sMyTradeSide = 0;
    else if (g.m_sTradePlayers[1] == m_sPlayerID)
        m_sMyTradeSide = 1;
    else
        return kNotInTrade;
    // Totals are rebuilt from zero on every call, so callers may change flags or money and simply
    // call again.
    m_iMinTradeValue = 0;
    m_iTradeValue[0] = m_iTradeValue[1] = 0;
    int squares = 0;
    int received = 0;
    // The square pass comes first because its counts of squares in the deal and squares coming to
    // this seat feed discountHumanPartner, which also sees the money added by tradeMoneyValues.
    tradeSquareValues(m_sPlayerID, squares, received);
    tradeCardValues(m_sPlayerID);
    tradeMoneyValues();
    discountHumanPartner(tradePartnerSeat(), squares, received);
    return m_iTradeValue[otherTradeSide()] - m_iTradeValue[m_sMyTradeSide];
}

// Each flagged square is charged to the side whose seat owns it, at this seat's estimate; only
// this seat's own squares raise the minimum, through MinPropertyValue with the price it paid,
// while squares from the partner count in received. squares counts both sides.
void AIPlayer::tradeSquareValues(short seat, int& squares, int& received)
{
    Game& g = game();
    for (int s = 0; s < 2; ++s) {
        const short giver = g.m_sTradePlayers[s];
        for (short sq = 0; sq < kSquares; ++sq) {
            if (!g.m_bTradeFlags[sq] || g.m_sOwner[sq] != giver)
                continue;
            const int value = EstimatePropertyValue(sq, seat);
            m_iTradeValue[s] += value;
            ++squares;
            if (giver == seat)
                m_iMinTradeValue += MinPropertyValue(sq, value, true);
            else
                ++received;
        }
    }
}

// For each side and each of the two jail-card decks, a flagged card that the side's holder has
// adds to that side's worth; a holder that cannot be found is skipped.
void AIPlayer::tradeCardValues(short seat)
{
    Game& g = game();
    const int bail = g.getBail();
    for (int s = 0; s < 2; ++s) {
        const Player* holder = g.getPlayer(g.m_sTradePlayers[s]);
        for (int d = 0; d < 2; ++d) {
            if (!g.m_bTradeJailCards[d] || holder == nullptr || !holder->hasJailCard(d))
                continue;
            // A card coming from the partner is worth the card price alone and sets no minimum.
            if (s != m_sMyTradeSide) {
                m_iTradeValue[s] += jailCardPrice();
                continue;
            }
            // Giving away its own card: while this seat is jailed the card is worth the bail,
            // which is also the minimum; otherwise it is worth the card price with half the bail
            // as minimum, so bail 50 gives 25.
            const bool jailed = g.getPlayer(seat)->isInJail();
            m_iTradeValue[s] += jailed ? bail : jailCardPrice();
            m_iMinTradeValue += jailed ? bail : (bail >> 1);
        }
    }
}

// Positive trade money is paid by side 0 and zero or negative money by side 1, so the amount is
// always added to the payer's worth as a positive number.
void AIPlayer::tradeMoneyValues()
{
    const int m = game().m_iTradeMoney;
    // p is the percentage of any money this seat pays that it insists on getting back in worth;
    // with p at 90, paying 200 raises the minimum by 180.
    const int p
        = data(kAITradeMoneyCounted) + m_iTradeWillingness * data(kAITradeMoneyWillingness) / 100;
    // Zero money lands in this branch and adds nothing.
    if (m < 1) {
        m_iTradeValue[1] -= m;
        if (m_sMyTradeSide == 1)
            m_iMinTradeValue += -m * p / 100;
    } else {
        m_iTradeValue[0] += m;
        if (m_sMyTradeSide == 0)
            m_iMinTradeValue += m * p / 100;
    }
}

// A human partner's side is counted at a discount that deepens while this
// seat is rich; a zero divisor in the tuning leaves the base discount.
void AIPlayer::discountHumanPartner(short partner, int squares, int received)
{
    const Player* p = game().getPlayer(partner);
    const bool human = p != nullptr && p->isHuman();
    const bool rich = human && m_iCash >= data(kAIHumanDiscountCash);
    int f = data(kAIHumanOfferCounted);
    // f starts as the counted percentage; for a rich human partner it falls one point per
    // kAIHumanDiscountStep of cash above kAIHumanDiscountCash, never below the floor. Counted 100,
    // threshold 1000, step 50 and cash 1500 give f 90.
    if (rich && data(kAIHumanDiscountStep) != 0) {
        f = data(kAIHumanOfferCounted)
            - (m_iCash - data(kAIHumanDiscountCash)) / data(kAIHumanDiscountStep);
        if (f < data(kAIHumanDiscountFloor))
            f = data(kAIHumanDiscountFloor);
    }
    const short other = otherTradeSide();
    int& value = m_iTradeValue[other];
    const int m = game().m_iTradeMoney;
    // pays is the money the partner hands over, positive under the sign rule of tradeMoneyValues.
    // When a rich seat's human partner pays more than half its side's worth, only the money part
    // is scaled: worth 600 holding 400 money with f 90 becomes 360 + 200 = 560.
    const int pays = other == 0 ? m : -m;
    // This first case does not test for a human partner: whenever squares are in the deal but none
    // come to this seat, the partner's whole side is scaled by f percent.
    if (received == 0 && squares >= 1)
        value = f * value / 100;
    else if (rich && pays > 0 && pays > (value >> 1))
        value = f * pays / 100 + (value - pays);
}

int AIPlayer::AskApproveTrade()
{
    Game& g = game();
    // Seats outside the trade reject without touching any totals.
    if (g.m_sTradePlayers[0] != m_sPlayerID && g.m_sTradePlayers[1] != m_sPlayerID)
        return kDecisionTradeRejected;
    const int result = askApproveTrade();
    // The answer is recorded for this seat's side, and a counter-offer is recorded as approval
    // just like an acceptance.
    g.setTradeAccepted(
        g.m_sTradePlayers[0] == m_sPlayerID ? 0 : 1, result != kDecisionTradeRejected);
    return result;
}

int AIPlayer::askApproveTrade()
{
    m_bAskedToTrade = true;
    // The side is set here because the refusal checks read it before ComputeTradeValues runs.
    m_sMyTradeSide = game().m_sTradePlayers[0] == m_sPlayerID ? 0 : 1;
    const short partner = tradePartnerSeat();
    // Refusals are decided first; once refused, the seat neither accepts nor counters.
    const bool refused = refusesByGroups(partner) || refusesByMoney(partner);
    const int64_t d = ComputeTradeValues();
    const int own = m_iTradeValue[m_sMyTradeSide];
    const int theirs = m_iTradeValue[otherTradeSide()];
    // The tolerance is the smaller of twice the lower side's worth and kAITradeDifferenceCap,
    // computed in 64 bits so doubling cannot overflow: own 500 and theirs 480 with cap 100 give
    // tolerance 100, and the gap of 20 passes.
    const int64_t twiceLower = 2 * int64_t(own < theirs ? own : theirs);
    const int64_t tolerance
        = twiceLower < data(kAITradeDifferenceCap) ? twiceLower : data(kAITradeDifferenceCap);
    // Acceptance needs the partner's side to reach the minimum, then either exceed this seat's
    // side or differ from it by less than the tolerance.
    if (!refused && m_iMinTradeValue <= theirs && (own < theirs || std::llabs(d) < tolerance))
        return kDecisionTradeAccepted;
    // Only one counter per trade: makeCounterOffer sets m_bCounterOffered before it re-asks
    // itself, so the nested call cannot counter again.
    if (!refused && !m_bCounterOffered && makeCounterOffer(partner))
        return kDecisionTradeCountered;
    return kDecisionTradeRejected;
}

// True when every other square of `square`'s group belongs to `seat`.
bool AIPlayer::othersOfGroupOwnedBy(short square, short seat)
{
    Game& g = game();
    // A group of one square has no other member, so the answer is true.
    for (short m : g.getGroupMembers(static_cast<short>(g.getPropertyGroupID(square)))) {
        if (m != square && g.m_sOwner[m] != seat)
            return false;
    }
    return true;
}

// Never give a square of a complete group, nor complete a group for one side
// only; with row 35, no swaps inside one group.
bool AIPlayer::refusesByGroups(short partner)
{
    Game& g = game();
    const Player* p = g.getPlayer(partner);
    const bool human = p != nullptr && p->isHuman();
    const int mine = g.numberOfPropertiesForTrade(m_sMyTradeSide);
    const int theirs = g.numberOfPropertiesForTrade(otherTradeSide());
    int given = 0;
    int received = 0;
    // given counts own flagged squares whose loss completes a group for the partner; received
    // counts partner squares that would complete one for this seat.
    for (short sq = 0; sq < kSquares; ++sq) {
        if (!g.m_bTradeFlags[sq])
            continue;
        const int group = g.getPropertyGroupID(sq);
        if (g.m_sOwner[sq] == m_sPlayerID) {
            // Any flagged square of a group this seat already owns whole ends the trade at once.
            if (g.doesPlayerOwnGroup(m_sPlayerID, static_cast<short>(group)))
                return true;
            if (othersOfGroupOwnedBy(sq, partner))
                ++given;
            // The swap rule is waived for a human partner who puts in more squares than this seat.
            if (data(kAIRefuseSwapInGroup) != 0 && seatFlagsInGroup(g, partner, group)
                && !(human && mine < theirs))
                return true;
        } else if (g.m_sOwner[sq] == partner && othersOfGroupOwnedBy(sq, m_sPlayerID)) {
            ++received;
        }
    }
    // A human partner may get fewer group completions than it gives; a computer partner must trade
    // them one for one.
    return human ? received < given : received != given;
}

bool AIPlayer::refusesByMoney(short partner)
{
    Game& g = game();
    const Player* p = g.getPlayer(partner);
    const bool human = p != nullptr && p->isHuman();
    // With the reserve rule on and a human partner, a payment from this seat is refused when it
    // would leave cash below the minimum reserve; a negative need skips the test.
    if (data(kAIRefuseReserveForHuman) != 0 && human) {
        const int paid = m_sMyTradeSide == 0 ? g.m_iTradeMoney : -g.m_iTradeMoney;
        if (paid > 0) {
            const int need = GetMinCashReserve() + paid;
            if (need >= 0 && m_iCash < need)
                return true;
        }
    }
    // The gift rule refuses handing over squares for none in return to a partner that owns at
    // least twice as many: partner 8 against this seat's 4 is refused.
    if (data(kAIRefuseGiftToRicherSeat) == 0)
        return false;
    return g.numberOfPropertiesForTrade(otherTradeSide()) == 0
        && g.numberOfPropertiesForTrade(m_sMyTradeSide) >= 1
        && g.numberOfPropertiesOwnedByPlayer(partner)
        >= 2 * g.numberOfPropertiesOwnedByPlayer(m_sPlayerID);
}

// One counter-offer per trade: no money, maybe one more square asked for, then
// the money this seat wants; kept only when it would approve it itself.
bool AIPlayer::makeCounterOffer(short partner)
{
    Game& g = game();
    // The backup lets restoreTradeData undo the money reset and any square flagged below if the
    // counter is dropped.
    g.backupTradeData();
    m_bCounterOffered = true;
    // Money is cleared so the first values compare squares and cards only.
    g.setTradeMoney(0);
    ComputeTradeValues();
    // When the squares received are worth no more than those given, it asks for one more partner
    // square; 0 from the search means none, and a square is skipped if this seat already offers
    // one of that group.
    if (m_iTradeValue[otherTradeSide()] <= m_iTradeValue[m_sMyTradeSide]) {
        const short sq = FindPropertyToTradeFor(true, partner);
        if (sq != 0
            && !DoIOwnAnyOfGroupFlaggedForTrade(static_cast<short>(g.getPropertyGroupID(sq))))
            g.flagPropertyForTrade(sq, true);
    }
    // AddTradeMoney(1) then sets the balancing payment, and the recomputed values judge the
    // counter.
    AddTradeMoney(1);
    ComputeTradeValues();
    const int own = m_iTradeValue[m_sMyTradeSide];
    // The counter is kept only if its own side is worth something, is at least a quarter of the
    // partner's, and passes this seat's own approval: giving 100 for 500 fails since 100 < 125.
    if (own != 0 && own >= m_iTradeValue[otherTradeSide()] / 4
        && AskApproveTrade() == kDecisionTradeAccepted)
        return true;
    g.restoreTradeData();
    return false;
}

// Clears the money, prices both sides, then sets a payment moving this seat's side toward
// kAIAimToGive percent of the partner's; returns the amount, negative when this seat pays.
int AIPlayer::AddTradeMoney(unsigned char more)
{
    Game& g = game();
    g.setTradeMoney(0);
    ComputeTradeValues();
    const int give = m_iTradeValue[m_sMyTradeSide];
    const int get = m_iTradeValue[otherTradeSide()];
    const int target = get * data(kAIAimToGive) / 100;
    const int step = tradeMoneyStep();
    int amount = 0;
    // Giving too little: it pays half the gap, the whole gap when more is set, rounded to the
    // nearest step, raised to least, and held to cash above the reserve rounded down. Give 200,
    // target 400, step 10 and more set: 200 + 5 rounds down to 200.
    if (give < target) {
        const int least = roundUp(
            target * (data(kAIGiveAwayValue) + data(kAIGiveAwayWillingness)) / 100 - give, step);
        int pay = (target - give) >> 1;
        if (more)
            pay *= 2;
        pay = roundDown(pay + (step >> 1), step);
        if (pay < least && least > 0)
            pay = least;
        const int free = m_iCash - GetMinCashReserve();
        const int spare = roundDown(free > 0 ? free : 0, step);
        amount = -(pay < spare ? pay : spare);
    } else if (give > target) {
        // Giving too much: it asks half the excess, or a quarter when more is set, rounded to the
        // nearest step, raised to least and held to the partner's cash, with negative cash read as
        // 0.
        int ask = (give - target) >> 1;
        if (more)
            ask -= (give - target) >> 2;
        const int least = give
                * (data(kAIGiveAwayValue)
                    + m_iTradeWillingness * data(kAIGiveAwayWillingness) / 100)
                / 100
            - target;
        ask = roundDown(ask + (step >> 1), step);
        if (ask < least && least > 0)
            ask = least;
        const Player* p = g.getPlayer(tradePartnerSeat());
        const int cash = (p != nullptr && p->getCash() > 0) ? p->getCash() : 0;
        amount = ask < cash ? ask : cash;
    }
    // Under the sign rule of tradeMoneyValues positive money comes from side 0, so the amount is
    // negated when this seat is side 0.
    g.setTradeMoney(m_sMyTradeSide == 0 ? -amount : amount);
    return amount;
}

bool AIPlayer::CompareTradeToPrevious(int seat)
{
    // Memory covers seats 0 to 3; any other seat never matches.
    if (seat < 0 || seat >= 4)
        return false;
    const Game& g = game();
    const RememberedTrade& r = m_RememberedTrades[seat];
    for (int sq = 0; sq < kSquares; ++sq) {
        if (r.squareFlags[sq] != int16_t(g.m_bTradeFlags[sq]))
            return false;
    }
    for (int d = 0; d < 2; ++d) {
        if (r.jailCardFlags[d] != int16_t(g.m_bTradeJailCards[d]))
            return false;
    }
    // A trade matches when every square and card flag is the same and the money is no more than
    // remembered, so asking the same again counts as a repeat.
    return g.m_iTradeMoney <= r.money;
}

void AIPlayer::RemeberTrade(int seat)
{
    if (seat < 0 || seat >= 4)
        return;
    const Game& g = game();
    // Overwrites the seat's previous memory with the current flags and money.
    RememberedTrade& r = m_RememberedTrades[seat];
    for (int sq = 0; sq < kSquares; ++sq)
        r.squareFlags[sq] = g.m_bTradeFlags[sq];
    for (int d = 0; d < 2; ++d)
        r.jailCardFlags[d] = g.m_bTradeJailCards[d];
    r.money = g.m_iTradeMoney;
}

// The partner answers at once; on a counter-offer this seat answers it.
int AIPlayer::HandleAItoAITrades()
{
    Game& g = game();
    // A partner that is not a computer player counts as a rejection.
    AIPlayer* partner = dynamic_cast<AIPlayer*>(g.getPlayer(m_sTradePartner));
    int answer = partner != nullptr ? partner->AskApproveTrade() : kDecisionTradeRejected;
    // After a counter-offer the game holds the partner's terms, so this seat judges them; a second
    // counter is not an acceptance, so it ends in cancellation.
    if (answer == kDecisionTradeCountered)
        answer = AskApproveTrade();
    // Only doTrade returning 1 completes the trade; every other outcome cancels it.
    if (answer == kDecisionTradeAccepted && g.doTrade() == 1)
        return kDecisionComputerTradeDone;
    g.cancelTrade();
    return kDecisionNone;
}

} // namespace Qorv::VantryDavivov
