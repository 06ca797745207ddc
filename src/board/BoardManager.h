#pragma once

#include "board/DiceManager.h"

#include <cstddef>

class EventHandler;
class Game;
class SceneManager;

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

    // ---- The board's scene (board/scene) ----
    // Until the 3-D scene exists these only record the call (CallRecord),
    // answer as a board that has finished every animation, and settle a
    // throw at once with the rules model's own dice.

    // Connects the board to the controller, the rules model and the scene.
    void init(EventHandler* controller, Game* game, SceneManager* scene, void* user);
    // Called when the current token passes the start square.
    void setPassGoCallback(void (*callback)(void* user), void* user);

    void update(float dt);
    void updateLoading(float dt);
    // Loading phase of the board; kLoadingReady when the board can be played.
    static const int kLoadingReady = 6;
    int getLoadingPhase() const { return m_iLoadingPhase; }
    bool areBoardModelsLoaded() const { return true; }
    void setGameStateCopy(int state) { m_iGameStateCopy = state; }
    void orientationChanged();

    void setupMainMenu();
    void startGame();
    void endGame();

    // Starts a throw; the values reach the rules model through finishDiceRoll.
    void rollDice(bool byTouch);
    void cancelDice(bool resetToHand);
    void diceReleased();
    void updateDiceTexture();

    // Camera moves; 1 when the camera is in place.
    int lookAtCurrentPlayer(float seconds);
    int lookAtCurrentToken(float seconds);
    int lookAtPropertyGroup(short square, float seconds);
    void startCinematicCam(int kind);
    void startCinematicStartCam(int kind);
    int ShowHalfBoard();
    void ChangeToBoardCamera(int camera);
    bool isPropertyCamAnimating() const { return false; }
    // The property view's timer goes back to half a second.
    void resetPropertyViewTimer();
    // The scene's camera backup around a network override.
    void backUpCamera();
    void restoreCameraFromBackup(float seconds);
    // Half-board offset of a seat's token (positive: the far half).
    int getTokenHalfBoardOffset(short seat) const;

    void moveToken(short seat);
    int rushSkipAnimCheckPassGo(short seat);
    void skipAnimCheckPassGo(short seat);
    void TokenUpdateOnPassGoSkipAnim();
    void hidePlayers(int mode);
    void hideToken(short seat);
    void queueTokenStop();
    // Clears the move-hold bytes at the end of a turn.
    void clearMoveHolds();
    // The token's presentation state (5: being arrested).
    void setTokenState(short seat, int state);
    int getTokenState(short seat) const;
    bool isTokenStopQueued() const { return false; }
    // The two move-hold bytes that block skipping the token walk.
    bool isMoveHeld() const { return false; }

    void buildHouses(short square);
    void buildHouses();
    void processBuildingChanges(short square);
    void dealCards();
    void spawnMarkerParticle(short square);
    void checkPropVantry(short square);
    void setPlayerMoneyStackVisible(int stack, int seat, bool visible);
    void setPlayerMoneyStackShadowVisible(int seat, bool visible);
    void setPropertyHighlight(int square, int level);
    void highlightPropGroup(int group);
    void backUpBuildings(int group, bool flag);
    void restoreBuildingsFromBackUp(int group);
    // 1 when some square of the group has a staged building change.
    int housesBeingBuilt(int group);
    void setBoardSpecVisible(bool visible);
    void showSlotLayer(int group, bool visible);
    void asyncSetProperty(short square);
    // Square the player selected on the board, -1 none.
    short getSelectedProperty() const { return m_sSelectedProperty; }
    void setJailBarsState(int state, bool animate);
    // World position of a square's building-slot (0) or property (1) node.
    void getSquareNodePosition(short square, int node, float out[3]) const;

private:
    bool m_bRushBoard = false;
    bool m_bTokenChanging = false;
    bool m_bTokenChangePending = false;
    int m_iRuleSetValues[5] = {};
    DiceManager m_Dice;
    Game* m_pGame = nullptr;
    EventHandler* m_pController = nullptr;
    SceneManager* m_pScene = nullptr;
    void (*m_pfnPassGo)(void*) = nullptr;
    void* m_pPassGoUser = nullptr;
    int m_iLoadingPhase = kLoadingReady;
    int m_iGameStateCopy = -1;
    short m_sSelectedProperty = -1;
};
