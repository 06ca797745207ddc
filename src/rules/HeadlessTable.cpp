/*
 * Implements the shared headless driver. Three static callbacks get the table back through the
 * user pointer: they record every money transfer in m_MoneyLog and forward game steps to onEvent.
 * setUpGame must come before startGame, since it seeds the replay, hooks the callbacks and runs
 * Game::init; startGame then makes seat 0 move first. afterMove acts on the game's kAfterMove code
 * and follows card-driven moves recursively, and stateHash folds seats, squares, bank and the
 * money log into a CRC-32.
 */
#include "rules/HeadlessTable.h"

#include "engine/txutility/TXUtil.h"
#include "rules/DecisionCode.h"
#include "rules/NetGame.h"

namespace {

// Limits how many chained card moves afterMove follows after one roll.
const int kMaxCardMoves = 3;

} // namespace

HeadlessTable::HeadlessTable(NetGame& game)
    : m_Game(game)
{
}

HeadlessTable::~HeadlessTable()
{
    tarnex::TXUtil::endReplay();
    // A default GameCallbacks with a null user pointer is installed so the game keeps no pointer
    // to this table once it is destroyed.
    m_Game.setCallbacks(GameCallbacks(), nullptr);
}

int HeadlessTable::moneyCB(void* user, short from, short to, int amount, int reason)
{
    auto* self = static_cast<HeadlessTable*>(user);
    self->m_MoneyLog.push_back({from, to, amount, reason});
    self->log({GameLogEvent::kMoney, from, to, amount, reason});
    // As the controller does: a speed-board build uses up the free hotel
    // cards that paid for its pending steps.
    NetGame& g = self->m_Game;
    // A speed-board build payment also updates the current player's free hotel card count.
    if (reason == kMoneyBuildings && g.getGameType() == kGameTypeSpeedBoard)
        g.getCurrentPlayer()->updateFreeHotelCardCount();
    return 1;
}

void HeadlessTable::buildingsCB(
    void* user, short seat, short square, short oldLevel, short newLevel)
{
    static_cast<HeadlessTable*>(user)->log(
        {GameLogEvent::kBuild, seat, square, oldLevel, newLevel});
}

// Mortgages made in a build; the others are told by their money.
void HeadlessTable::propertyStateCB(void* user, short seat, short square, int state, int amount)
{
    auto* self = static_cast<HeadlessTable*>(user);
    // Logs only while a build is in progress and only for states other than kPropertyBought.
    if (self->m_Game.isBuilding() && state != kPropertyBought)
        self->log({GameLogEvent::kMortgage, seat, square, state, amount});
}

void HeadlessTable::log(const GameLogEvent& event)
{
    if (onEvent)
        onEvent(event);
}

void HeadlessTable::setUpGame(short seats, int gameType, unsigned mtSeed, int cSeed)
{
    m_MoneyLog.clear();
    tarnex::TXUtil::seedForReplay(mtSeed, cSeed);

    GameCallbacks cb;
    cb.moneyChangedHandsCB = &HeadlessTable::moneyCB;
    cb.buildingsChangedCB = &HeadlessTable::buildingsCB;
    cb.propertyStateChangedCB = &HeadlessTable::propertyStateCB;
    m_Game.setCallbacks(cb, this);
    m_Game.setGameType(gameType);
    CardDeckManager& decks = m_Game.getCardDeckManager();
    decks.SetRushMode(gameType == kGameTypeSpeedBoard);
    if (gameType == kGameTypeSpeedBoard)
        decks.InitializeRushDecks();
    m_Game.setNumPlayers(seats);
    m_Game.init();
}

void HeadlessTable::startGame(short seats, int gameType)
{
    m_Game.setGameType(gameType);
    // Seat 0 makes the stored current seat the last one, so the first nextTurn gives seat 0.
    m_Game.setStartingPlayer(0);
    m_Game.startGame();
    log({GameLogEvent::kStart, kNoSeat, seats, gameType});
}

void HeadlessTable::landedOnUnowned(Player&, short) { }

bool HeadlessTable::wantsLevelUpgrade(Player&)
{
    return true;
}

void HeadlessTable::paySalaryFor(Player& p, int passesBefore)
{
    // Pays only when the passes-of-start count grew since passesBefore and the player is not in
    // jail.
    if (p.getPassedStartCount() <= passesBefore || p.isInJail())
        return;
    if (m_Game.isRushBoard()) {
        if (p.canUpgradeLevel() && wantsLevelUpgrade(p))
            p.upgradePlayerLevel();
        return;
    }
    int salary = m_Game.getSalary();
    // Landing exactly on start doubles the salary when the rule is on. Example: 200 becomes 400.
    if (p.getSquare() == kStartSquare && m_Game.isDoubleSalaryOnStart())
        salary *= 2;
    m_Game.changeMoney(kBank, p.getPlayerID(), salary, kMoneySalary);
}

void HeadlessTable::logRollAndPaySalary(Player& p, int passesBefore)
{
    const short seat = p.getPlayerID();
    // Matches paySalaryFor's condition on the classic board. When wages are paid, the roll event
    // carries kNoSquare and the landing is logged after the salary, giving the order roll, money,
    // land.
    const bool wages
        = p.getPassedStartCount() > passesBefore && !p.isInJail() && !m_Game.isRushBoard();
    log(MakeRollEvent(m_Game, seat, wages ? kNoSquare : p.getSquare()));
    paySalaryFor(p, passesBefore);
    if (wages)
        log({GameLogEvent::kLand, seat, p.getSquare()});
}

void HeadlessTable::afterMove(Player& p, int depth)
{
    const short seat = p.getPlayerID();
    const int action = m_Game.getAfterMoveAction();
    const short sq = p.getSquare();
    if (action == kAfterMoveUnowned) {
        landedOnUnowned(p, sq);
    } else if (action == kAfterMoveRent) {
        if (m_Game.shouldPayrent(m_Game.getPropertyOwner(sq)))
            m_Game.payRent(false, &p);
    } else if (action == kAfterMoveCardDeck1 || action == kAfterMoveCardDeck0) {
        CardDeckManager& decks = m_Game.getCardDeckManager();
        const short deck = decks.GetLastDeck();
        const short card = decks.GetLastCard(deck);
        // A negative last card means nothing was drawn, so nothing further happens.
        if (card < 0)
            return;
        // The passes count is taken before handleCard, so a card that moves the player past start
        // pays the salary.
        const int passesBefore = p.getPassedStartCount();
        log({GameLogEvent::kDraw, seat, deck, card});
        m_Game.handleCard(deck, card, seat);
        paySalaryFor(p, passesBefore);
        settleDebt(p);
        // Follows a card move only when the player moved, is still solvent and out of jail.
        // Starting from depth 0, at most 3 follow-up calls are made.
        if (!p.isBankrupt() && !p.isInJail() && p.getSquare() != sq && depth < kMaxCardMoves)
            afterMove(p, depth + 1);
    }
}

uint32_t HeadlessTable::stateHash() const
{
    std::vector<int32_t> words;
    NetGame& g = m_Game;
    for (short s = 0; s < kSeats; ++s) {
        Player& p = *g.getPlayer(s);
        words.insert(
            words.end(), {p.getCash(), p.getSquare(), p.getJailTurns(), p.isBankrupt() ? 1 : 0});
    }
    for (int sq = 0; sq < kSquares; ++sq)
        words.insert(words.end(), {g.m_sOwner[sq], g.m_sHouses[sq]});
    words.insert(
        words.end(), {g.m_sHousesInBank, g.m_sHotelsInBank, g.m_sCurrentPlayer, g.m_sTurnCount});
    for (const MoneyEvent& e : m_MoneyLog)
        words.insert(words.end(), {e.from, e.to, e.amount, e.reason});
    // Each word is written as 4 little-endian bytes, so the hash does not depend on host byte
    // order. Example: 0x01020304 becomes 04 03 02 01.
    std::vector<unsigned char> bytes(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t w = static_cast<uint32_t>(words[i]);
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + size_t(b)] = static_cast<unsigned char>(w >> (8 * b));
    }
    return tarnex::TXUtil::crc32(1, bytes.data(), static_cast<unsigned>(bytes.size()));
}
