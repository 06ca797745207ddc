#pragma once
// The board scene manager: the board and table models, markers, cards,
// tokens, buildings, jail bars, money stacks, the board cameras and the
// embedded dice. One instance lives in the game flow controller.
//
// The class serves two layers. This library (linked below the rules) holds
// the header, construction and what the rules call: the board geometry of
// the classic (40-square) and speed (32-square) boards and the rule pack's
// board values. The scene half (board/scene, above the rules, the engine and
// gfx) holds wiring, loading, cameras and the visual operations; `init`
// installs its shutdown, which the destructor then runs.

#include "board/DiceManager.h"
#include "engine/txmath/TXRect.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txmath/TXVector4.h"

#include <cstddef>
#include <cstdint>
#include <string>

class EventHandler;
class Game;
class IBoardPlayHost;
class SceneManager;
class Token;
class JailBars;
class Building;
class TokenFollowCamera;
class TokenFollowCameraTT;
class CinematicCamera;
class LookAtCamera;
class ManageCamera;

namespace tarnex {
class TX3DFile;
class TXAnimatedCamera;
class TXCamera;
class TXCameraController;
class TXSpline;
struct CamTransParams;
class TXGraphObject;
class TXMaterial;
class TXSceneGraph;
class TXTexture;
class TXTextureProperty;
} // namespace tarnex

class BoardManager {
public:
    static constexpr int kClassicSquareCount = 40;
    static constexpr int kRushSquareCount = 32;
    static constexpr int kCardNodeCount = 42; // squares, then the two jail cards
    static constexpr int kBoardCameraCount = 7;
    static constexpr int kBuildingsPerRow = 5;
    // Loading step of a complete board.
    static constexpr int kLoadingReady = 6;
    // Posted to the UI presenter when the last building animation ended.
    static constexpr unsigned kBuildingsSettledEvent = 10369;

    enum StampState : int { kStampIdle = 0, kStampDropping = 1, kStampLifting = 2 };
    enum CameraZoomType : int { kZoomHalfBoard = 0, kZoomFullBoard = 1 };
    // A camera transition function (tarnex::TransitionFn).
    using CameraTransitionFn = void (*)(tarnex::TXCamera*, const tarnex::CamTransParams*);

    // Seat colours (RGBA 0 to 1), speed-board token colours (diffuse,
    // specular), token headings as quaternions and the cards' places.
    static const float m_aTokenHiliColors[4][4];
    static const float mRushTokenColourData[2][4];
    static const tarnex::TXVector4 m_vFaceN;
    static const tarnex::TXVector4 m_vFaceE;
    static const tarnex::TXVector4 m_vFaceS;
    static const tarnex::TXVector4 m_vFaceW;
    static const tarnex::TXVector3 m_vCardLocationBank;
    static const tarnex::TXVector3 m_avCardLocations[kCardNodeCount];
    // Corner-tile centres (x, z) of corners 0 to 3.
    static const float m_aiCornerTileCenterCoords[4][2];
    static const float m_aiCornerTileCenterCoordsRush[4][2];

    BoardManager() = default;
    ~BoardManager();
    BoardManager(const BoardManager&) = delete;
    BoardManager& operator=(const BoardManager&) = delete;

    // The rules model selects the speed board for game type 3.
    void setRushBoard(bool rush) { m_bRushBoard = rush; }
    bool isRushBoard() const { return m_bRushBoard; }

    // Also stores the result as the square count.
    int GetBoardSquareCount();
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

    // Visual updates asked for by the rules model. They reach the scene half
    // through the calls `init` installs; without a scene they change nothing.
    bool isChangingToken() const { return m_bTokenChanging || m_bTokenChangePending; }
    void teleportToken(short seat, short square);
    void upgradeToken(bool animate, short seat, bool local);
    void downgradeToken(bool animate, short seat, bool local, bool immediate, bool noMove);
    void setMortgagedProperty(short square, short seat, int state);
    void propChangedOwners(short square);
    void setPropertyOwners();

    // The scene half's side of the calls above.
    struct SceneCalls {
        void (BoardManager::*teleportToken)(short seat, short square);
        void (BoardManager::*upgradeToken)(short seat, bool local);
        void (BoardManager::*downgradeToken)(short seat, bool local, bool immediate, bool noMove);
        void (BoardManager::*setMortgagedProperty)(short square, short seat, int state);
        void (BoardManager::*propChangedOwners)(short square);
        void (BoardManager::*setPropertyOwners)();
    };

    // ---- Everything below is the board's scene (board/scene) ----

    // Connects the board to the controller, the rules model and the scene
    // layer; creates the board's own cameras and the light manager.
    void init(EventHandler* controller, Game* game, SceneManager* scene, void* user);
    // Called when the current token passes the start square.
    void setPassGoCallback(void (*callback)(void* user), void* user);
    // The screen-size class of the device (1 to 3 phones, 4 and 5 tablets);
    // the application module installs it, unset reads as a tablet.
    static int (*s_pfnScreenSizeClass)();
    // The controller's selected rule set (board-elements set name); unset:
    // the rules model's rule set name.
    static std::string (*s_pfnSelectedRuleSet)();

    // Board loading: startGame puts the step to 0, then each updateLoading
    // performs one step until the step reads kLoadingReady.
    void startGame();
    void updateLoading(float dt);
    void loadBoard(const std::string& setName);
    tarnex::TX3DFile* loadLevelByID(const std::string& environmentName);
    void applyLightMaps();
    void environmentHacks(tarnex::TXGraphObject* node);
    void computeTileRect(short square, tarnex::TXRectF& tile, tarnex::TXRectF& band) const;
    void initBuildingNodes();
    void setupSpecularGeometry();
    void cacheModelReferences();
    void unloadBoard();
    void shutdown();
    void loadPropMortTex(const char* textureName);
    int getLoadingPhase() const { return m_iLoadingStep; }
    bool areBoardModelsLoaded() const { return m_bBoardActive; }
    bool isBoardActive() const { return m_bBoardActive; }
    const std::string& getBoardElementsSetName() const { return m_BoardElementsSetName; }
    // Names of required nodes or models the last load did not find.
    const std::string& getMissingNodes() const { return m_MissingNodes; }

    // The board's frame step; true while anything on the board still moves.
    void update(float dt);
    bool isAnimating() const;
    void setGameStateCopy(int state) { m_iGameStateCopy = state; }
    // The game flow around the board (not owned; may be null).
    void setPlayHost(IBoardPlayHost* host) { m_pPlayHost = host; }
    // The reveal of bought squares and the celebration of completed groups:
    // the square on show (-1 none) and the group celebrated (-1 none).
    short getPropertyViewSquare() const { return m_sPropertyViewSquare; }
    short getGroupViewGroup() const { return m_sGroupViewGroup; }
    uint64_t getDeferredOwners() const { return m_uDeferredOwners; }
    void orientationChanged();
    void setupMainMenu();
    void endGame();

    // Starts a throw; the values reach the rules model through finishDiceRoll.
    void rollDice(bool byTouch);
    void updateDice(float dt);
    bool isDiceRolling() const { return m_bDiceRolling; }
    void cancelDice(bool resetToHand);
    void diceReleased();
    void updateDiceTexture();
    // The dice skin's texture slot (null without programmable shaders).
    tarnex::TXTextureProperty* getDiceTextureProperty() const { return m_pDiceTextureProperty; }
    // Gives `material` the dice pass with the dice texture; `property`
    // receives the texture's slot, which the dice option retargets.
    static void SetupDiceTXGraphObject(tarnex::TXTexture* texture,
        tarnex::TXTextureProperty*& property, tarnex::TXMaterial* material);
    // The dice camera's way back to the board in table-top mode: position,
    // target and roll move linearly, the view keeps the board in sight.
    static void tableTopDiceTransition(tarnex::TXCamera* camera, const tarnex::CamTransParams* p);

    // Camera moves; 1 when the camera is in place.
    int lookAtCurrentPlayer(float seconds);
    int lookAtCurrentToken(float seconds);
    int lookAtPropertyGroup(short square, float seconds);
    void FollowToken();
    // A touch skips a playing intro or resume flight; true when one was.
    bool cancelIntroResumeCam();
    void startCinematicCam(int kind);
    void startCinematicStartCam(int kind);
    static bool IsHalfBoardByDefault();
    static bool IsHalfBoard();
    bool ShowHalfBoard() const;
    CameraZoomType getCameraZoomType() const { return m_eCameraZoomType; }
    void setCameraZoomType(CameraZoomType type) { m_eCameraZoomType = type; }
    void ChangeToBoardCamera(int camera);
    // 0 half board, 1 whole board; the camera follows.
    void SetCameraZoomType(int type);
    // The controller type of the scene's camera (0 without one).
    int GetCameraType() const;
    // Heights of board cameras 1 and 5 in proportion.
    float ZoomRatio() const;
    void RefreshCameras();
    // The transition between the manage view at `stop` and the board for the
    // current seat; scales `duration` and may set `positive`.
    CameraTransitionFn modifyManageAnimParams(int stop, float& duration, bool& positive) const;
    // In table-top mode turns the camera by the UI's angle (or its negative).
    void rotateCameraToCurrentOrientation(tarnex::TXCamera* camera, bool positive);
    // The ease-in-ease-out timing of the spline transitions.
    tarnex::TXSpline* getEaseSpline() const { return m_pEaseSpline; }
    bool isPropertyCamAnimating() const;
    // The next property-view look takes the usual half second.
    void resetPropertyViewTimer();
    void backUpCamera();
    void restoreCameraFromBackup(float seconds);
    int getTokenHalfBoardOffset(short seat) const;

    // Cameras of the board (null until init or the load that makes them).
    tarnex::TXCameraController* getBoardCamera(int slot) const;
    TokenFollowCamera* getTokenFollowCamera() const { return m_pTokenFollowCamera; }
    TokenFollowCameraTT* getTokenFollowCameraTT() const { return m_pTokenFollowCameraTT; }
    CinematicCamera* getCinematicCamera() const { return m_pCinematicCamera; }
    LookAtCamera* getDiceCamera() const { return m_pDiceCamera; }
    tarnex::TXAnimatedCamera* getIntroCamera() const { return m_pIntroCamera; }
    tarnex::TXAnimatedCamera* getResumeCamera() const { return m_pResumeCamera; }
    tarnex::TXAnimatedCamera* getGoToJailCamera() const { return m_pGoToJailCamera; }
    ManageCamera* getManageCamera(bool vertical) const
    {
        return vertical ? m_pManageCameraVert : m_pManageCameraHoriz;
    }
    void setManageStop(int stop) { m_iManageStop = stop; }
    int getManageStop() const { return m_iManageStop; }

    // Tokens (seat 0 to 3); null when the seat has none.
    Token* getToken(short seat) const;
    // Seat of a token, -1 when no seat has it.
    short getPlayerFromToken(const Token* token) const;
    // Square under a seat's token.
    short getTileOfPlayer(short seat) const;
    // Where a seat's token stands on a square (its lane), board units.
    tarnex::TXVector3 getLaneCoords(short seat, short square) const;
    void startWinAnimForPlayerID(short seat);
    void startLoseAnimForPlayerID(short seat);
    static int GetCornerTwoSquareIndex(bool rush) { return rush ? 8 : 10; }
    static int GetCornerFourSquareIndex(bool rush) { return rush ? 24 : 30; }

    void moveToken(short seat);
    // Per-frame steps of a move and of a speed-board level change.
    void updateTokenPosition(float dt);
    void updateTokenChange(float dt);
    bool isTokenMoving() const;
    bool isLevelChangeInProgress() const;
    void setPlayerToken(short seat, bool level2);
    // Token highlights show while a board camera drives the scene.
    bool shouldShowTokenHighlights() const;
    int rushSkipAnimCheckPassGo(short seat);
    void skipAnimCheckPassGo(short seat);
    void TokenUpdateOnPassGoSkipAnim();
    void hidePlayers(int mode);
    void hideToken(short seat);
    void queueTokenStop();
    void clearMoveHolds();
    void setTokenState(short seat, int state);
    int getTokenState(short seat) const;
    bool isTokenStopQueued() const { return false; }
    bool isMoveHeld() const { return false; }

    // One building slot's frame step.
    void processBuilding(Building& slot, float dt);
    void buildHouses(short square);
    void buildHouses();
    void processBuildingChanges(short square);
    void clearBuildingsFromScene();
    void buildDemoBuildings(short square);
    void dealCards();
    void updateCard(float dt);
    bool areCardsMoving() const;
    void setPropertyOwner(short square);
    // The square under a screen point (its rectangle within 0.2 units; the
    // alternate rectangles when asked), or -1.
    int getPropertyAt(float x, float y, bool alternate);
    // The square whose centre is nearest to the board point under a screen
    // point, nearer than `radius`, or -1.
    int getNearestProperty(float x, float y, bool ownableOnly, float radius);
    void setupMoneyStacksForNewGame();
    void spawnMarkerParticle(short square);
    void checkPropVantry(short square);
    // Bit g set: colour group g is owned whole by one seat.
    uint16_t getCompleteGroupMask() const { return m_uCompleteGroupMask; }
    void setPlayerMoneyStackVisible(int stack, int seat, bool visible);
    void setPlayerMoneyStackShadowVisible(int seat, bool visible);
    void setPropertyHighlight(int square, int level);
    void highlightPropGroup(int group);
    void backUpBuildings(int group, bool flag);
    void restoreBuildingsFromBackUp(int group);
    // 1 when some square of the group has a staged building change.
    int housesBeingBuilt(int group);
    void setBoardSpecVisible(bool visible);
    void setStampState(StampState state);
    StampState getStampState() const { return m_eStampState; }
    void setStampSquare(short square) { m_sStampSquare = square; }
    void showSlotLayer(int group, bool visible);
    void asyncSetProperty(short square);
    short getSelectedProperty() const { return m_sSelectedProperty; }
    void setJailBarsState(int state, bool show);
    // World position of a square's building-slot (0) or property (1) node.
    void getSquareNodePosition(short square, int node, float out[3]) const;

    // Loaded nodes and materials, null when absent.
    tarnex::TXGraphObject* getBoardNode() const { return m_pBoardNode; }
    tarnex::TXGraphObject* getBoardElementsRoot() const { return m_pBoardElementsRoot; }
    tarnex::TXGraphObject* getLightGroupNode() const { return m_pLightGroupNode; }
    tarnex::TXGraphObject* getStampNode() const { return m_pStampNode; }
    tarnex::TXGraphObject* getBoardSpecNode() const { return m_pBoardSpecNode; }
    tarnex::TXGraphObject* getCardNode(int i) const { return m_apCardNodes[i]; }
    tarnex::TXGraphObject* getOwnerMarkerNode(int s) const { return m_apOwnerMarkerNodes[s]; }
    tarnex::TXGraphObject* getHighlightNode(int s) const { return m_apHighlightNodes[s]; }
    tarnex::TXGraphObject* getMortgageMarkerNode(int s) const { return m_apMortgageNodes[s]; }
    tarnex::TXGraphObject* getProbabilityNode(int s) const { return m_apProbabilityNodes[s]; }
    tarnex::TXTexture* getCardTexture(int s) const { return m_apCardTextures[s]; }
    tarnex::TXTexture* getBoardTexture() const { return m_pBoardTexture; }
    Building* getBuildingRow(int s) const { return m_apBuildingRows[s]; }
    JailBars* getJailBars() const { return m_pJailBars; }
    const tarnex::TXRectF& getTileRect(int s) const { return m_aTileRects[s]; }
    const tarnex::TXRectF& getBandRect(int s) const { return m_aBandRects[s]; }
    short getShownCard() const { return m_sShownCard; }

private:
    friend class BoardSceneParts;

    void loadingStep0();
    void loadingStep2();
    void loadingStep3();
    void loadingStep4();
    void loadingStep5();
    void makeBoardCameras(tarnex::TXGraphObject* root, bool tableTop, bool rush);
    void makeAnimatedCameras(bool tableTop);
    void writeBoardArtValues();
    void makeBoardTexture();
    void cacheCardTextures();
    void cacheSquareNodes();
    void cacheDiceAndShadows();
    void setupDiceMaterials(tarnex::TXGraphObject* const dice[3]);
    void destroyBuildingNodes();
    void deleteTokens();
    void deleteBoardCameras();
    void releaseModifierMaterials();
    void releaseLoadedMaterials();
    void noteMissing(const char* name);
    int gameType() const;
    bool isTableTopMode() const;
    // Frame step parts (BoardManager_frame.cpp, BoardManager_views.cpp).
    void updateTokens(float dt);
    void updateBuildings(float dt);
    void updateMortgageMarkers();
    void updateSpeedDie();
    void processStamp(float dt);
    void processPropertyView(float dt);
    void processVantryView(float dt);
    bool viewsRunInState() const;
    bool isGroupComplete(int group) const;
    void startGroupCelebration(short group);
    void celebrateGroupStop();
    // Dice throw parts (BoardManager_diceThrow.cpp).
    bool throwsOnBoard() const;
    void followDice(float dt, int orientation);
    void settleDice(float dt);
    void measureDiceSpread(int orientation);
    // Camera direction helpers (BoardManager_camera*.cpp).
    tarnex::TXCameraController* sceneCamera() const;
    void setPrimary(tarnex::TXCameraController* camera, bool transition, float duration,
        CameraTransitionFn function, void* userData);
    void setCameraRoll(tarnex::TXCamera* camera, float roll) const;
    void setCameraRoll(tarnex::TXCameraController* controller, float roll) const;
    float seatAngle() const;
    float uiAngle() const;
    // The half-board view (3 or 2) for the current seat's token, the screens'
    // dock told; -1 when the whole board shows.
    int halfBoardSlot();
    bool currentTokenOnPlusZ() const;
    static tarnex::TXSpline* makeEaseSpline();
    static void shutdownScene(BoardManager* board);
    // The rules model's visual requests, answered by the scene half.
    static const SceneCalls s_SceneCalls;
    void teleportTokenOnBoard(short seat, short square);
    void upgradeTokenOnBoard(short seat, bool local);
    void downgradeTokenOnBoard(short seat, bool local, bool immediate, bool noMove);
    void setMortgagedPropertyOnBoard(short square, short seat, int state);
    void propChangedOwnersOnBoard(short square);
    void setPropertyOwnersOnBoard();

    bool m_bRushBoard = false;
    bool m_bTokenChanging = false;
    bool m_bTokenChangePending = false;
    int m_iGameStateCopy = -1;
    bool m_bPropertyViewsEnabled = true;
    int m_iLoadingStep = -1;
    tarnex::TXRectF m_aTileRects[kClassicSquareCount];
    tarnex::TXRectF m_aBandRects[kClassicSquareCount];
    Token* m_apCurrentTokens[4] = {};
    Token* m_apLevel2Tokens[4] = {};
    Token* m_apBaseTokens[4] = {};
    JailBars* m_pJailBars = nullptr;
    tarnex::TXGraphObject* m_apCardNodes[kCardNodeCount] = {};
    tarnex::TXGraphObject* m_pBoardElementsRoot = nullptr;
    tarnex::TXGraphObject* m_pBoardSpecNode = nullptr;
    tarnex::TXGraphObject* m_pBoardNode = nullptr;
    tarnex::TXGraphObject* m_pLightGroupNode = nullptr;
    Building* m_apBuildingRows[kClassicSquareCount] = {};
    // House slot; house static, build, destroy; hotel static, build, destroy;
    // then the speed-board hotels of levels 1 to 4, each static, build, destroy.
    static constexpr int kBuildingModelCount = 19;
    tarnex::TX3DFile* m_apBuildingModels[kBuildingModelCount] = {};
    uint8_t m_aBuildingBackup[kClassicSquareCount] = {};
    tarnex::TXGraphObject* m_apOwnerMarkerNodes[kClassicSquareCount] = {};
    tarnex::TXGraphObject* m_apProbabilityNodes[kClassicSquareCount] = {};
    tarnex::TXMaterial* m_apOwnerMaterials[4] = {};
    tarnex::TXMaterial* m_pCompleteGroupMaterial = nullptr;
    tarnex::TXMaterial* m_pCompleteGroupOverlayMaterial = nullptr;
    tarnex::TXGraphObject* m_apHighlightNodes[kClassicSquareCount] = {};
    tarnex::TXGraphObject* m_apMortgageNodes[kClassicSquareCount] = {};
    tarnex::TXGraphObject* m_pStampNode = nullptr;
    float m_fStampTimer = 0.0f;
    StampState m_eStampState = kStampIdle;
    tarnex::TXTexture* m_apHighlightTextures[3] = {};
    tarnex::TXMaterial* m_apHighlightMaterials[3] = {};
    tarnex::TXTexture* m_apOwnerTextures[4] = {};
    tarnex::TXTexture* m_pCompleteGroupTexture = nullptr;
    // Card, die, board, property and money shadows.
    tarnex::TXTexture* m_apShadowTextures[5] = {};
    tarnex::TXTexture* m_pMortgageTexture = nullptr;
    tarnex::TXTexture* m_pBoardTexture = nullptr;
    EventHandler* m_pController = nullptr;
    Game* m_pGame = nullptr;
    tarnex::TXSceneGraph* m_pSceneGraph = nullptr;
    SceneManager* m_pScene = nullptr;
    TokenFollowCamera* m_pTokenFollowCamera = nullptr;
    TokenFollowCameraTT* m_pTokenFollowCameraTT = nullptr;
    tarnex::TXCameraController* m_apBoardCameras[kBoardCameraCount] = {};
    CinematicCamera* m_pCinematicCamera = nullptr;
    LookAtCamera* m_pDiceCamera = nullptr;
    tarnex::TXAnimatedCamera* m_pIntroCamera = nullptr;
    tarnex::TXAnimatedCamera* m_pResumeCamera = nullptr;
    tarnex::TXAnimatedCamera* m_pGoToJailCamera = nullptr;
    tarnex::TXCameraController* m_pPropertyViewCamera = nullptr;
    ManageCamera* m_pManageCameraVert = nullptr;
    ManageCamera* m_pManageCameraHoriz = nullptr;
    int m_iManageStop = 0;
    DiceManager m_Dice;
    short m_sShownCard = -1;
    tarnex::TXTexture* m_apCardTextures[kClassicSquareCount] = {};
    // Diffuse, second diffuse, specular, second specular.
    tarnex::TXTexture* m_apCubeMaps[4] = {};
    short m_sStampSquare = -1;
    uint16_t m_uCompleteGroupMask = 0;
    short m_sGroupViewGroup = -1;
    short m_sGroupViewSquare = -1;
    int m_iGroupViewState = 0;
    int m_iPropertyViewFlags = 0;
    short m_sPropertyViewSquare = -1;
    int m_iPropertyViewState = 0;
    float m_fLookDuration = 0.5f;
    bool m_bBoardActive = false;
    std::string m_BoardElementsSetName;
    int m_iRuleSetValues[5] = {};
    tarnex::TXMaterial* m_pAddPreviewMaterial = nullptr;
    tarnex::TXMaterial* m_pRemovePreviewMaterial = nullptr;
    tarnex::TXMaterial* m_pCommonBuildingMaterial = nullptr;
    tarnex::TXTextureProperty* m_pDiceTextureProperty = nullptr;
    tarnex::TXTextureProperty* m_pThirdDieTextureProperty = nullptr;
    int m_iDiceOption = -1;
    void (*m_pfnPassGo)(void*) = nullptr;
    void* m_pPassGoUser = nullptr;
    int m_iSquareCount = kClassicSquareCount;
    CameraZoomType m_eCameraZoomType = kZoomFullBoard;
    short m_sSelectedProperty = -1;
    std::string m_MissingNodes;
    void (*m_pfnShutdown)(BoardManager*) = nullptr;
    const SceneCalls* m_pSceneCalls = nullptr;
    // Squares whose owner marker waits for asyncSetProperty (bit = square).
    uint64_t m_uDeferredOwners = 0;
    bool m_bDiceRolling = false;
    // The game flow around the board; the frame step's views and buildings.
    IBoardPlayHost* m_pPlayHost = nullptr;
    bool m_bBuildingsAnimating = false;
    float m_fPropertyViewTimer = 0.0f;
    float m_fGroupViewTimer = 0.0f;
    // The dice throw: the dice's answer (DiceManager::Progress), the follow
    // and settle clocks, where the follow began, the zoom at rest.
    unsigned char m_uDiceState = 0;
    bool m_bDiceFollowDone = false;
    float m_fDiceFollowTimer = 0.0f;
    float m_fDiceSettleTimer = 0.0f;
    tarnex::TXVector3 m_vDiceFollowTarget;
    tarnex::TXVector3 m_vDiceFollowFrom;
    float m_fDiceZoomStep = 0.0f;
    float m_fDiceSpread = 0.0f;
    float m_fDiceSideExtent = 0.0f;
    float m_fDiceExtraZoom = 0.0f;
    tarnex::TXSpline* m_pEaseSpline = nullptr;
};
