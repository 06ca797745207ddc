// Token moves, level changes and token states as the game flow sees them until the board's scene
// does them: every call is recorded and animations are over at once.
#include "board/BoardManager.h"
#include "platform/os/CallRecord.h"

using Platform::Os::CallRecord;

// Records the seat only. The token does not move.
void BoardManager::moveToken(short seat)
{
    CallRecord::Add("BoardManager::moveToken", {seat});
}

// Always returns 0 after recording.
int BoardManager::rushSkipAnimCheckPassGo(short seat)
{
    CallRecord::Add("BoardManager::rushSkipAnimCheckPassGo", {seat});
    return 0;
}

void BoardManager::skipAnimCheckPassGo(short seat)
{
    CallRecord::Add("BoardManager::skipAnimCheckPassGo", {seat});
}

void BoardManager::TokenUpdateOnPassGoSkipAnim()
{
    CallRecord::Add("BoardManager::TokenUpdateOnPassGoSkipAnim");
}

void BoardManager::hidePlayers(int mode)
{
    CallRecord::Add("BoardManager::hidePlayers", {mode});
}

void BoardManager::hideToken(short seat)
{
    CallRecord::Add("BoardManager::hideToken", {seat});
}

void BoardManager::queueTokenStop()
{
    CallRecord::Add("BoardManager::queueTokenStop");
}

void BoardManager::clearMoveHolds() { }

// The state is only recorded and not stored. getTokenState returns 0 for every seat whatever was
// set here.
void BoardManager::setTokenState(short seat, int state)
{
    CallRecord::Add("BoardManager::setTokenState", {seat, state});
}

int BoardManager::getTokenState(short) const
{
    return 0;
}

void BoardManager::startWinAnimForPlayerID(short seat)
{
    CallRecord::Add("BoardManager::startWinAnimForPlayerID", {seat});
}

void BoardManager::startLoseAnimForPlayerID(short seat)
{
    CallRecord::Add("BoardManager::startLoseAnimForPlayerID", {seat});
}

void BoardManager::updateTokenPosition(float) { }

void BoardManager::updateTokenChange(float) { }

// Always false, like isLevelChangeInProgress, so waits on token movement end at once.
bool BoardManager::isTokenMoving() const
{
    return false;
}

bool BoardManager::isLevelChangeInProgress() const
{
    return false;
}

void BoardManager::setPlayerToken(short, bool) { }

bool BoardManager::shouldShowTokenHighlights() const
{
    return false;
}

// The call is recorded under the name "BoardManager::teleportToken", not the method's own name,
// and searches of the record must use that name. The same holds for upgradeToken and
// downgradeToken.
void BoardManager::teleportTokenOnBoard(short seat, short square)
{
    CallRecord::Add("BoardManager::teleportToken", {seat, square});
}

void BoardManager::upgradeTokenOnBoard(short seat, bool local)
{
    CallRecord::Add("BoardManager::upgradeToken", {seat, local});
}

// All four flags are recorded in argument order after the seat.
void BoardManager::downgradeTokenOnBoard(short seat, bool local, bool immediate, bool noMove)
{
    CallRecord::Add("BoardManager::downgradeToken", {seat, local, immediate, noMove});
}
