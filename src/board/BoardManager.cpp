/*
 * Board rules for the classic 40-square and the speed 32-square boards: square indices that depend
 * on m_bRushBoard, mapping between the two boards' squares, and the rule pack's five values. The
 * visual requests do not act here; they are forwarded through member-function pointers in the
 * SceneCalls table that the scene half installs, and do nothing until it has been installed.
 */
#include "board/BoardManager.h"

#include <cstdint>

BoardManager::~BoardManager()
{
    // Runs the scene half's shutdown only when init has installed one.
    if (m_pfnShutdown != nullptr)
        m_pfnShutdown(this);
}

int BoardManager::GetBoardSquareCount()
{
    // Also caches the count in m_iSquareCount, so it stays correct after setRushBoard changes.
    m_iSquareCount = m_bRushBoard ? kRushSquareCount : kClassicSquareCount;
    return m_iSquareCount;
}

int BoardManager::GetJailSquareIndex() const
{
    // Same values as GetCornerTwoSquareIndex(m_bRushBoard); go-to-jail matches corner four.
    return m_bRushBoard ? 8 : 10;
}
int BoardManager::GetGoToJailSquareIndex() const
{
    return m_bRushBoard ? 24 : 30;
}
int BoardManager::GetIncomeTaxSquareIndex() const
{
    return m_bRushBoard ? 10 : 4;
}
int BoardManager::GetLuxuryTaxSquareIndex() const
{
    return m_bRushBoard ? 22 : 38;
}
int BoardManager::GetFreeRestSquareIndex() const
{
    return m_bRushBoard ? 16 : 20;
}
int BoardManager::GetFirstFortuneSquareIndex() const
{
    return m_bRushBoard ? 6 : 7;
}
int BoardManager::GetSecondTreasurySquareIndex() const
{
    return m_bRushBoard ? 14 : 17;
}
int BoardManager::GetSecondFortuneSquareIndex() const
{
    return m_bRushBoard ? 18 : 22;
}
int BoardManager::GetThirdTreasurySquareIndex() const
{
    return m_bRushBoard ? 26 : 33;
}
int BoardManager::GetThirdFortuneSquareIndex() const
{
    return m_bRushBoard ? 30 : 36;
}
int BoardManager::GetElectricCoSquareIndex() const
{
    // -1 on the speed board, which has no utility squares; callers must check for -1 before
    // indexing.
    return m_bRushBoard ? -1 : 12;
}
int BoardManager::GetWaterWorksSquareIndex() const
{
    return m_bRushBoard ? -1 : 28;
}

int BoardManager::GetDavivovTileEquivalent(int speedSquare)
{
    static const int kTable[kRushSquareCount] = {0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 4, 14, 15, 16, 17,
        19, 20, 21, 22, 24, 25, 26, 38, 29, 30, 31, 33, 34, 35, 37, 36, 39};
    // Out of range answers 0, the same value as speed square 0.
    if (speedSquare < 0 || speedSquare >= kRushSquareCount)
        return 0;
    return kTable[speedSquare];
}

int BoardManager::GetRushFortuneTreasuryCardEquivalent(int davivovSquare)
{
    // 0 marks classic squares without a speed equivalent.
    static const int kTable[kClassicSquareCount]
        = {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 10, 0, 11, 12, 13, 14, 0, 15, 16, 17, 18, 0, 19, 20,
            21, 0, 22, 23, 24, 25, 0, 26, 27, 28, 0, 29, 30, 31};
    if (davivovSquare < 0 || davivovSquare >= kClassicSquareCount)
        return 0;
    return kTable[davivovSquare];
}

int BoardManager::loadRuleSet(unsigned short /*version*/, const char* data, size_t available)
{
    // Needs sizeof(m_iRuleSetValues) bytes, 20 with 4-byte ints; `version` is ignored.
    if (data == nullptr || available < sizeof(m_iRuleSetValues))
        return -1;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (int i = 0; i < 5; ++i) {
        const unsigned char* p = bytes + 4 * i;
        // Little-endian: the bytes 01 00 00 00 give 1, and FF FF FF FF gives -1 through the
        // int32_t cast.
        m_iRuleSetValues[i] = static_cast<int32_t>(static_cast<uint32_t>(p[0])
            | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
    }
    return static_cast<int>(sizeof(m_iRuleSetValues));
}

int BoardManager::getRuleSetValue(int index) const
{
    // Indices outside 0 to 4 read as 0.
    return (index >= 0 && index < 5) ? m_iRuleSetValues[index] : 0;
}

void BoardManager::teleportToken(short seat, short square)
{
    // Calls the scene half's member through the installed table; while m_pSceneCalls is null
    // nothing happens.
    if (m_pSceneCalls != nullptr)
        (this->*m_pSceneCalls->teleportToken)(seat, square);
}

void BoardManager::upgradeToken(bool /*animate*/, short seat, bool local)
{
    // `animate` is not passed on to the scene half.
    if (m_pSceneCalls != nullptr)
        (this->*m_pSceneCalls->upgradeToken)(seat, local);
}

void BoardManager::downgradeToken(
    bool /*animate*/, short seat, bool local, bool immediate, bool noMove)
{
    if (m_pSceneCalls != nullptr)
        (this->*m_pSceneCalls->downgradeToken)(seat, local, immediate, noMove);
}

void BoardManager::setMortgagedProperty(short square, short seat, int state)
{
    if (m_pSceneCalls != nullptr)
        (this->*m_pSceneCalls->setMortgagedProperty)(square, seat, state);
}

void BoardManager::propChangedOwners(short square)
{
    if (m_pSceneCalls != nullptr)
        (this->*m_pSceneCalls->propChangedOwners)(square);
}

void BoardManager::setPropertyOwners()
{
    if (m_pSceneCalls != nullptr)
        (this->*m_pSceneCalls->setPropertyOwners)();
}
