#include "board/DiceManager.h"

void DiceManager::getRollResults(int& d1, int& d2, int& d3) const
{
    d1 = m_iDie[0];
    d2 = m_iDie[1];
    d3 = m_iDie[2];
}

void DiceManager::setRollResults(int d1, int d2, int d3)
{
    m_iDie[0] = d1;
    m_iDie[1] = d2;
    m_iDie[2] = d3;
}

int DiceManager::getRushDieNumberRollResult(short d1, short d2, short face)
{
    if (!m_bRushDieEnabled)
        return 0;
    static const int kFaceNumber[6] = {3, 2, 0, 0, 1, 0};
    if (face < 1 || face > 6) {
        m_iRushEvent = kRushNone;
        return 0;
    }
    const int number = kFaceNumber[face - 1];
    if (number != 0 && d1 == d2 && d1 == number)
        m_iRushEvent = kRushTriple;
    else if (face == 3 || face == 4)
        m_iRushEvent = kRushBus;
    else if (face == 6)
        m_iRushEvent = kRushMascot;
    else
        m_iRushEvent = kRushNone;
    return number;
}
