// Owner and mortgage markers, picking and cards as the game flow sees them until the board's scene
// does them: every call is recorded and animations are over at once.
#include "board/BoardManager.h"
#include "platform/os/CallRecord.h"

using Platform::Os::CallRecord;

void BoardManager::dealCards()
{
    CallRecord::Add("BoardManager::dealCards");
}

void BoardManager::spawnMarkerParticle(short square)
{
    CallRecord::Add("BoardManager::spawnMarkerParticle", {square});
}

void BoardManager::asyncSetProperty(short square)
{
    CallRecord::Add("BoardManager::asyncSetProperty", {square});
}

void BoardManager::getSquareNodePosition(short square, int node, float out[3]) const
{
    out[0] = float(square);
    out[1] = float(node);
    out[2] = 0.0f;
}

void BoardManager::updateCard(float) { }

bool BoardManager::areCardsMoving() const
{
    return false;
}

void BoardManager::setPropertyOwner(short square)
{
    CallRecord::Add("BoardManager::setPropertyOwner", {square});
}

int BoardManager::getPropertyAt(float, float, bool)
{
    return -1;
}

int BoardManager::getNearestProperty(float, float, bool, float)
{
    return -1;
}

void BoardManager::setMortgagedPropertyOnBoard(short square, short seat, int state)
{
    CallRecord::Add("BoardManager::setMortgagedProperty", {square, seat, state});
}

void BoardManager::propChangedOwnersOnBoard(short square)
{
    CallRecord::Add("BoardManager::propChangedOwners", {square});
}

void BoardManager::setPropertyOwnersOnBoard()
{
    CallRecord::Add("BoardManager::setPropertyOwners");
}
