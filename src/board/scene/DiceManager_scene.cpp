// The dice's scene as the game flow sees it, until the physics are built:
// every call is recorded and no touch throw is ever under way.
#include "board/DiceManager.h"
#include "platform/os/CallRecord.h"

using Platform::Os::CallRecord;

void DiceManager::setDiceInAir(bool inAir)
{
    CallRecord::Add("DiceManager::setDiceInAir", {inAir});
}

void DiceManager::setDiceOrientation(int orientation)
{
    CallRecord::Add("DiceManager::setDiceOrientation", {orientation});
}

void DiceManager::prepareToRoll()
{
    m_bDiceReady = true;
    CallRecord::Add("DiceManager::prepareToRoll");
}

void DiceManager::resetDice()
{
    m_bDiceReady = false;
    CallRecord::Add("DiceManager::resetDice");
}

int DiceManager::touchCancelled()
{
    CallRecord::Add("DiceManager::touchCancelled");
    return 0;
}

bool DiceManager::touchActivatesDice(int x, int y)
{
    CallRecord::Add("DiceManager::touchActivatesDice", {x, y});
    return false;
}

int DiceManager::touchBegan(const tarnex::TXTouchArgs&)
{
    return 0;
}

int DiceManager::touchMoved(const tarnex::TXTouchArgs&)
{
    return 0;
}

int DiceManager::touchEnded(const tarnex::TXTouchArgs&)
{
    return 0;
}
