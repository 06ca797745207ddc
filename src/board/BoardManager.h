#pragma once

#include "board/DiceManager.h"

#include <cstddef>

// The board scene manager. So far it answers the board geometry of the classic
// (40-square) and speed (32-square) boards, keeps the rule pack's board values
// and owns the dice; the visual operations are placeholders of the scene that
// will draw them.
class BoardManager {
public:
    static const int kClassicSquareCount = 40;
    static const int kRushSquareCount = 32;

    // The rules model selects the speed board for game type 3.
    void setRushBoard(bool rush) { m_bRushBoard = rush; }
    bool isRushBoard() const { return m_bRushBoard; }

    int GetBoardSquareCount() const;
    static int GetCornerOneSquareIndex() { return 0; }
    int GetJailSquareIndex() const;
    int GetGoToJailSquareIndex() const;
    int GetIncomeTaxSquareIndex() const;
    int GetLuxuryTaxSquareIndex() const;
    int GetFreeRestSquareIndex() const;
    int GetCornerThreeSquareIndex() const { return GetFreeRestSquareIndex(); }
    int GetFirstTreasurySquareIndex() const { return 2; }
    int GetFirstFortuneSquareIndex() const;
    int GetSecondTreasurySquareIndex() const;
    int GetSecondFortuneSquareIndex() const;
    int GetThirdTreasurySquareIndex() const;
    int GetThirdFortuneSquareIndex() const;
    int GetElectricCoSquareIndex() const;
    int GetWaterWorksSquareIndex() const;

    // Classic square of speed square 0-31 (0 outside).
    static int GetDavivovTileEquivalent(int speedSquare);
    // Speed square of classic square 0-39 (0 where there is none).
    static int GetRushFortuneTreasuryCardEquivalent(int davivovSquare);

    // Stores the rule pack's five board values. Returns the bytes read (20), or
    // -1 when fewer than 20 bytes are available.
    int loadRuleSet(unsigned short version, const char* data, size_t available);
    int getRuleSetValue(int index) const;

    DiceManager& getDiceManager() { return m_Dice; }

    // Visual updates asked for by the rules model; the 3-D scene fills them in.
    bool isAnimating() const { return false; }
    bool isChangingToken() const { return m_bTokenChanging || m_bTokenChangePending; }
    void teleportToken(short seat, short square);
    void upgradeToken(bool animate, short seat, bool flag);
    void downgradeToken(bool animate, short seat, bool a, bool b, bool c);
    void setMortgagedProperty(short square, short seat, int state);
    void propChangedOwners(short square);
    void setPropertyOwners();

private:
    bool m_bRushBoard = false;
    bool m_bTokenChanging = false;
    bool m_bTokenChangePending = false;
    int m_iRuleSetValues[5] = {};
    DiceManager m_Dice;
};
