// The speed board's level changes: the seat's level rises or falls in the
// rules model, its token leaves the board, comes back as the level-2 (or
// base) piece, lands and plays its level clip; a move that waited at the
// start square for the change then goes on. Without a token to show it the
// change ends at once. The requests of the game flow are recorded
// (Platform::Os::CallRecord).
#include "board/BoardManager.h"
#include "board/ITokenHost.h"
#include "board/scene/Token.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"
#include "rules/Player.h"

using Platform::Os::CallRecord;

void BoardManager::upgradeTokenOnBoard(short seat, bool local)
{
    CallRecord::Add("BoardManager::upgradeToken", {seat, local});
    changeLevel(seat, true, local, false, false);
}

void BoardManager::downgradeTokenOnBoard(short seat, bool local, bool immediate, bool noMove)
{
    CallRecord::Add("BoardManager::downgradeToken", {seat, local, immediate, noMove});
    changeLevel(seat, false, local, immediate, noMove);
}

// `local`: the change is applied here only (a remote seat's change arrives
// from its device); otherwise the network game tells the peers.
void BoardManager::changeLevel(short seat, bool up, bool local, bool immediate, bool noMove)
{
    Player* player = m_pGame != nullptr ? m_pGame->getPlayer(seat) : nullptr;
    if (player == nullptr)
        return;
    if (m_pTokenHost != nullptr)
        m_pTokenHost->setStartSquareChoiceShown(false);
    m_bTokenMoving = false;
    m_bTokenChangePending = true;
    m_bMovePending = isSpeedBoardGame() && (up || (!immediate && !noMove));
    if (const Player* current = m_pGame->getCurrentPlayer())
        m_uPendingSquare = uint16_t(current->getSquare());
    const bool changes = up ? player->canUpgradeLevel() : player->canDowngradeLevel();
    if (up)
        local ? player->Player::upgradePlayerLevel() : player->upgradePlayerLevel();
    else
        local ? player->Player::downgradeLevel() : player->downgradeLevel();
    m_sMovingSeat = seat;
    Token* token = canAnimateMove(seat) ? getToken(seat) : nullptr;
    if (!up && immediate && isSpeedBoardGame()) {
        // The token's swap ends the request on the board's next frame; with
        // no token on an active board nothing would, and the request would
        // hold every later walk and the game's frame for good.
        if (token != nullptr)
            token->changeLevel(false, false);
        else
            m_bTokenChangePending = false;
        setPlayerToken(seat, false);
        if (m_pTokenHost != nullptr)
            m_pTokenHost->onPlayerLevelChange();
        return;
    }
    if (changes && token != nullptr) {
        m_bTokenChanging = true;
        m_bArrivalHandled = false;
        token->changeLevel(up, true);
        return;
    }
    setPlayerToken(seat, player->isAtMaxUpgradeLevel());
    m_bTokenChanging = m_bTokenChangePending = false;
    startPendingMove(seat);
}

void BoardManager::startPendingMove(short seat)
{
    if (m_bMovePending && m_uPendingSquare != 0) {
        moveToken(seat);
        if (m_pTokenHost != nullptr)
            m_pTokenHost->setMoveAfterLevelChange(true);
    }
    // A move to the start square itself has nothing left to do; left set, the
    // flag would bend the next seat's move through the start square.
    m_bMovePending = false;
}

void BoardManager::updateTokenChange(float)
{
    Token* token = getToken(m_sMovingSeat);
    if (token == nullptr) {
        m_bTokenChanging = false;
        return;
    }
    const int state = token->getState();
    const bool changing = state == Token::kStateLevelUp || state == Token::kStateLevelDown;
    if (changing && token->getChangeSubstate() == Token::kChangeSwap) {
        setPlayerToken(m_sMovingSeat, state == Token::kStateLevelUp);
        token = getToken(m_sMovingSeat);
    }
    if (changing && token->getChangeSubstate() == Token::kChangeArrive && !m_bArrivalHandled) {
        m_bArrivalHandled = true;
        m_bPassedGo = false;
        FollowToken();
        if (!m_bTokenChangePending)
            startPendingMove(m_sMovingSeat);
    }
    if (changing)
        m_bTokenChangePending = false;
    else if (m_bTokenChanging)
        m_bTokenChanging = false; // the token has played its change to the end
}

bool BoardManager::isLevelChangeInProgress() const
{
    return isChangingToken();
}

void BoardManager::clearMoveHolds()
{
    if (!m_bTokenChanging)
        m_bTokenChangePending = false;
}

void BoardManager::setPlayerToken(short seat, bool level2)
{
    if (seat < 0 || seat >= 4)
        return;
    Token* old = m_apCurrentTokens[seat];
    Token* next = level2 ? m_apLevel2Tokens[seat] : m_apBaseTokens[seat];
    if (old == nullptr || next == nullptr)
        return;
    const tarnex::TXVector3 position = old->getPosition();
    const tarnex::TXMatrix44 rotation = old->getRotation();
    old->eliminate();
    m_apCurrentTokens[seat] = next;
    next->setPosition(position);
    next->setRotation(rotation);
    next->show();
    next->copyStates(*old);
    next->setRotation(rotation);
    if (Player* player = m_pGame != nullptr ? m_pGame->getPlayer(seat) : nullptr)
        player->setToken(next);
}
