#include "rules/ScriptedGame.h"

#include "board/BoardManager.h"
#include "engine/txutility/TXUtil.h"
#include "rules/NetGame.h"

namespace {

// Seeding clock of a pinned game: counts up from the configured C seed, so a
// replay with the same seeds reseeds the C library generator identically.
int g_pinnedClock = 0;
int pinnedSeconds()
{
    return ++g_pinnedClock;
}

const int kMaxCardMoves = 3;

} // namespace

ScriptedGame::ScriptedGame(NetGame& game)
    : m_Game(game)
{
}

ScriptedGame::~ScriptedGame()
{
    if (m_pfnSavedClock != nullptr)
        tarnex::TXUtil::m_pfnCalendarSeconds = m_pfnSavedClock;
    m_Game.setCallbacks(GameCallbacks(), nullptr);
}

int ScriptedGame::moneyCB(void* user, short from, short to, int amount, int reason)
{
    auto* self = static_cast<ScriptedGame*>(user);
    self->m_MoneyLog.push_back({from, to, amount, reason});
    self->log({LogEvent::kMoney, from, to, amount, reason});
    return 1;
}

void ScriptedGame::log(const LogEvent& event)
{
    if (onEvent)
        onEvent(event);
}

void ScriptedGame::start(const Config& config)
{
    m_Config = config;
    m_MoneyLog.clear();
    m_bOver = false;
    m_bStopped = false;
    m_sWinner = -1;
    m_iTurns = 0;
    g_pinnedClock = config.cSeed;
    if (m_pfnSavedClock == nullptr)
        m_pfnSavedClock = tarnex::TXUtil::m_pfnCalendarSeconds;
    tarnex::TXUtil::m_pfnCalendarSeconds = &pinnedSeconds;
    tarnex::TXUtil::seedForReplay(config.mtSeed, config.cSeed);

    GameCallbacks cb;
    cb.moneyChangedHandsCB = &ScriptedGame::moneyCB;
    m_Game.setCallbacks(cb, this);
    m_Game.setGameType(config.gameType);
    CardDeckManager& decks = m_Game.getCardDeckManager();
    decks.SetRushMode(config.gameType == 3);
    if (config.gameType == 3)
        decks.InitializeRushDecks();
    m_Game.setNumPlayers(config.seats);
    m_Game.init();
    for (short s = 0; s < Game::kSeats; ++s)
        m_Game.seat(s).setHuman(true);
    m_Game.setGameType(config.gameType);
    m_Game.setStartingPlayer(0);
    m_Game.startGame();
    log({LogEvent::kStart, -1, config.seats, config.gameType});
}

int ScriptedGame::run()
{
    while (playTurn()) { }
    return m_iTurns;
}

bool ScriptedGame::playTurn()
{
    if (m_bOver || m_bStopped || m_Game.isGameOver() || m_iTurns >= m_Config.maxTurns) {
        finishIfOver();
        return false;
    }
    const short seat = m_Game.nextTurn();
    ++m_iTurns;
    Player& p = *m_Game.getPlayer(seat);
    takeTurn(p);
    if (!p.isBankrupt())
        buildIfRich(p);
    finishIfOver();
    if (onTurnEnd)
        onTurnEnd(*this);
    return !m_bOver && !m_bStopped;
}

void ScriptedGame::finishIfOver()
{
    if (m_bOver || !m_Game.isGameOver())
        return;
    m_Game.endGame(true, true);
    m_sWinner = m_Game.getCurrentPlayerID();
    m_bOver = true;
    log({LogEvent::kGameOver, m_sWinner});
}

void ScriptedGame::takeTurn(Player& p)
{
    bool mayMove = true;
    leaveJailOrRoll(p, mayMove);
    if (p.isBankrupt() || !mayMove)
        return;
    const int passesBefore = p.getPassedStartCount();
    m_Game.moveCurrentPlayer(false);
    log({LogEvent::kRoll, p.getPlayerID(), m_Game.getDie(0), m_Game.getDie(1), p.getSquare()});
    paySalaryFor(p, passesBefore);
    if (!p.isInJail())
        afterMove(p, 0);
    settleDebt(p);
}

void ScriptedGame::leaveJailOrRoll(Player& p, bool& mayMove)
{
    DiceManager& dice = m_Game.board().getDiceManager();
    const int type = m_Game.getGameType();
    dice.setRushDieEnabled(p.enableRushDie() && p.getJailTurns() < 0 && (type == 3 || type == 4));
    if (p.isInJail()) {
        if (p.hasJailCard(0) || p.hasJailCard(1)) {
            p.useGetOutOfJailFreeCard(-1);
        } else if (p.getCash() >= m_Game.getBail() || p.atMaxTurnsInJail()) {
            p.payToGetOutOfJail(true);
            settleDebt(p);
            if (p.isBankrupt())
                return;
        } else {
            m_Game.rollDice();
            if (m_Game.rolledDoubles()) {
                p.setJailTurns(-2);
            } else {
                mayMove = false;
                p.setTurnOver(true);
            }
            return;
        }
    }
    m_Game.rollDice();
}

void ScriptedGame::paySalaryFor(Player& p, int passesBefore)
{
    if (p.getPassedStartCount() <= passesBefore || p.isInJail())
        return;
    if (m_Game.isRushBoard()) {
        if (p.canUpgradeLevel())
            p.upgradePlayerLevel();
        return;
    }
    int salary = m_Game.getSalary();
    if (p.getSquare() == 0 && m_Game.isDoubleSalaryOnStart())
        salary *= 2;
    m_Game.changeMoney(-1, p.getPlayerID(), salary, kMoneySalary);
}

void ScriptedGame::afterMove(Player& p, int depth)
{
    const short seat = p.getPlayerID();
    const int action = m_Game.getAfterMoveAction();
    const short sq = p.getSquare();
    if (action == 1) {
        if (m_Game.canBuyProperty() && p.canAffordProperty(sq) && p.buyProperty(sq))
            log({LogEvent::kBuy, seat, sq});
    } else if (action == 2) {
        if (m_Game.shouldPayrent(m_Game.getPropertyOwner(sq)))
            m_Game.payRent(false, &p);
    } else if (action == 3 || action == 4) {
        CardDeckManager& decks = m_Game.getCardDeckManager();
        const short deck = decks.GetLastDeck();
        const short card = decks.GetLastCard(deck);
        if (card < 0)
            return;
        const int passesBefore = p.getPassedStartCount();
        log({LogEvent::kDraw, seat, deck, card});
        m_Game.handleCard(deck, card, seat);
        paySalaryFor(p, passesBefore);
        settleDebt(p);
        if (!p.isBankrupt() && !p.isInJail() && p.getSquare() != sq && depth < kMaxCardMoves)
            afterMove(p, depth + 1);
    } else if (action == 6) {
        p.gotoJail();
    }
}

void ScriptedGame::raiseMoney(Player& p)
{
    const short seat = p.getPlayerID();
    for (short g = 1; g <= 8 && p.getCash() < 0; ++g) {
        if (m_Game.numberOfGroupOwnedByPlayer(g, seat) > 0 && !m_Game.isPropertyEmpty(g))
            m_Game.sellAllHousesInGroup(g);
    }
    for (short sq = 0; sq < Game::kSquares && p.getCash() < 0; ++sq) {
        if (m_Game.getPropertyOwner(sq) == seat && !m_Game.isPropertyMortgaged(sq))
            p.mortgageProperty(sq);
    }
}

void ScriptedGame::settleDebt(Player& p)
{
    if (p.getCash() >= 0 || p.isBankrupt())
        return;
    raiseMoney(p);
    if (p.getCash() >= 0)
        return;
    log({LogEvent::kBankrupt, p.getPlayerID()});
    p.goBankrupt(p.getCreditor() < 0);
}

void ScriptedGame::buildIfRich(Player& p)
{
    const short seat = p.getPlayerID();
    for (short sq = 0; sq < Game::kSquares; ++sq) {
        if (m_Game.getPropertyOwner(sq) == seat && m_Game.isPropertyMortgaged(sq)
            && p.getCash() - m_Game.getPropertyUnMortgageCost(sq) > m_Config.buildReserve)
            p.unmortgageProperty(sq);
    }
    for (short g = 1; g <= 8; ++g) {
        if (!m_Game.doesPlayerOwnGroup(seat, g) || m_Game.isAnyOfGroupMortgaged(g))
            continue;
        m_Game.initBuilding(seat);
        for (short sq : m_Game.getGroupMembers(g)) {
            int errors = 0;
            const int price = m_Game.addAHouseToProperty(sq, errors, false, false);
            if (price <= 0 || errors != 0
                || p.getCash() - m_Game.getTotalBuildingCost() - price < m_Config.buildReserve)
                break;
            m_Game.addAHouseToProperty(sq, errors, true, false);
        }
        m_Game.doBuilding(false);
    }
}

uint32_t ScriptedGame::stateHash() const
{
    std::vector<int32_t> words;
    NetGame& g = m_Game;
    for (short s = 0; s < Game::kSeats; ++s) {
        Player& p = *g.getPlayer(s);
        words.insert(
            words.end(), {p.getCash(), p.getSquare(), p.getJailTurns(), p.isBankrupt() ? 1 : 0});
    }
    for (int sq = 0; sq < Game::kSquares; ++sq)
        words.insert(words.end(), {g.m_sOwner[sq], g.m_sHouses[sq]});
    words.insert(
        words.end(), {g.m_sHousesInBank, g.m_sHotelsInBank, g.m_sCurrentPlayer, g.m_sTurnCount});
    for (const MoneyEvent& e : m_MoneyLog)
        words.insert(words.end(), {e.from, e.to, e.amount, e.reason});
    std::vector<unsigned char> bytes(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t w = static_cast<uint32_t>(words[i]);
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + size_t(b)] = static_cast<unsigned char>(w >> (8 * b));
    }
    return tarnex::TXUtil::crc32(1, bytes.data(), static_cast<unsigned>(bytes.size()));
}
