/*
 * Sets up the rules model and keeps its small tallies: construction and init clear ownership, init
 * binds each seat and reseeds the random source, and setGameType picks the board and gives every
 * seat its square count. The rest guard indexes, grow the jackpot by rule and forward changes to
 * non-null callbacks.
 */
#include "rules/Game.h"

#include "board/BoardManager.h"
#include "engine/txutility/TXUtil.h"
#include "rules/AIPlayerData.h"
#include "rules/GameType.h"
#include "rules/HouseRuleCodes.h"
#include "rules/Player.h"
#include "rules/SquareCodes.h"

Game::Game()
{
    for (short& owner : m_sOwner)
        owner = kOwnerNone;
    m_CardDeckManager.CreateDeckData();
    m_CardDeckManager.ResetOrders();
}

Game::~Game()
{
    m_CardDeckManager.Shutdown();
}

BoardManager& Game::board()
{
    // Shared by every game without a board manager; the rush flag is set on each call so it
    // matches m_iBoard.
    static BoardManager s_fallback;
    BoardManager& b = m_pBoardManager != nullptr ? *m_pBoardManager : s_fallback;
    b.setRushBoard(m_iBoard == kBoardSpeed);
    return b;
}

void Game::setCallbacks(const GameCallbacks& callbacks, void* userData)
{
    m_Callbacks = callbacks;
    m_pCallbackUserData = userData;
}

void Game::init()
{
    for (short i = 0; i < kSeats; ++i)
        getPlayer(i)->init(this, i);
    for (short& owner : m_sOwner)
        owner = kOwnerNone;
    tarnex::TXUtil::reseedCRandom();
    // The seed is read back after reseeding so the game records the value in use.
    m_iRandomSeed = tarnex::TXUtil::m_iRndSeed;
    m_DiceStats = DiceStats();
}

void Game::process(int, int) { }

void Game::setGameType(int type)
{
    m_iGameType = type;
    m_iBoard = (type == kGameTypeSpeedBoard) ? kBoardSpeed : kBoardClassic;
    // Read after m_iBoard changes, so board() reports the new board's square count.
    const unsigned size = static_cast<unsigned>(board().GetBoardSquareCount());
    for (short i = 0; i < kSeats; ++i) {
        if (Player* p = getPlayer(i))
            p->SetBoardSquareCount(size);
    }
}

int Game::getPackDefault(int index) const
{
    // Any index outside the table gives 0.
    return (index >= 0 && index < kPackDefaultCount) ? m_iPackDefaults[index] : 0;
}

int Game::getPackParam(int index) const
{
    return (index >= 0 && index < 10) ? m_iPackParams[index] : 0;
}

void Game::addToJackpot(int amount, bool cardPayment)
{
    // Under kJackpotTaxes a card payment of 50 adds nothing while a tax of 50 adds 50; under
    // kJackpotTaxesAndCards both add.
    if (m_iJackpotRule == kJackpotTaxesAndCards
        || (m_iJackpotRule == kJackpotTaxes && !cardPayment))
        m_iJackpot += amount;
}

void Game::reportPropertyState(short seat, short sq, int state, int amount)
{
    if (m_Callbacks.propertyStateChangedCB != nullptr)
        m_Callbacks.propertyStateChangedCB(m_pCallbackUserData, seat, sq, state, amount);
}

void Game::reportOwnerChange(short sq, short previous)
{
    if (m_Callbacks.propertyChangedHandsCB != nullptr)
        m_Callbacks.propertyChangedHandsCB(m_pCallbackUserData, sq, previous);
}

void Game::countLanding(short sq)
{
    if (sq >= 0 && sq < kSquares)
        ++m_sLandedCount[sq];
}

void Game::addPropertyIncome(short sq, int amount)
{
    if (sq >= 0 && sq < kSquares)
        m_iPropertyIncome[sq] += amount;
}
