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
class IBoardSquaresHost;
class ITokenHost;
class Player;
class IBoardPlayHost;
class SceneManager;
class Token;
class JailBars;
class Building;
enum BuildingState : uint8_t;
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
    // The controller's side of the token moves (not owned; null: none).
    void setTokenHost(ITokenHost* host) { m_pTokenHost = host; }
    // The screen-size class of the device (1 to 3 phones, 4 and 5 tablets);
    // the application module installs it, unset reads as a tablet.
    static int (*s_pfnScreenSizeClass)();
    // The controller's selected rule set (board-elements set name); unset:
    // the rules model's rule set name.
    static std::string (*s_pfnSelectedRuleSet)();
    // The square whose group the controller's build screen manages; the game
    // flow installs it, unset reads as none (-1).
    static short (*s_pfnManagedSquare)(EventHandler* controller);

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
    // Gives `material` the dice pass: the dice program, the dice texture on
    // unit 0, its normal map on 1 and the diffuse and specular cube maps on 2
    // and 3 (any of the maps may be null and is then left out). `property`
    // receives the texture's slot, which the dice option retargets.
    static void SetupDiceTXGraphObject(tarnex::TXTexture* texture, tarnex::TXTexture* normalMap,
        tarnex::TXTextureProperty*& property, tarnex::TXTexture* diffuse,
        tarnex::TXTexture* specular, tarnex::TXMaterial* material);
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
    // Square under a seat's token (within 0.2 units of its rectangle), or -1.
    short getTileOfPlayer(short seat) const;
    // Where a seat's token stands on a square (its lane), board units.
    void getLaneCoords(short seat, short square, float& x, float& z) const;
    // The same point at height 0.
    tarnex::TXVector3 getLaneCoords(short seat, short square) const;
    // The moving seat's lane point on its destination at its token's
    // height; false when no seat moves.
    bool getAnimatingPlayerDestInter(tarnex::TXVector3& out) const;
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
    enum PlayerHideType : int {
        kShowAll = 0,
        kHideAll = 1,
        kShowAllButBankrupt = 2,
        kShowOnlyCurrent = 3
    };
    void hidePlayers(int mode);
    void hideToken(short seat);
    void queueTokenStop();
    // The level-change request that holds the after-move action ends with the turn.
    void clearMoveHolds();
    void setTokenState(short seat, int state);
    int getTokenState(short seat) const;
    bool isTokenStopQueued() const { return m_bTokenStopRequested; }
    bool isMoveHeld() const { return isChangingToken(); }
    // The first level change of a human seat on the speed board explains itself once.
    void showLevelChangeTutorial(short seat);

    // One building slot's frame step.
    void processBuilding(Building& slot, float dt);
    void buildHouses(short square);
    void buildHouses();
    void processBuildingChanges(short square);
    void clearBuildingsFromScene();
    void buildDemoBuildings(short square);
    // Puts every title-deed and jail card on its owner's pile or in the bank;
    // while a card moves, the deal runs once it has arrived.
    void dealCards();
    // Card `card` (a square of the current board, then the two jail cards) to
    // seat `owner` 0 to 3, the bank (-1) or in front of the camera (-2).
    void moveCard(short card, short owner, bool animate, float duration, float offset);
    // Where a card lies for an owner; false (the bank) for a card index
    // outside the current board's cards.
    bool getCardLocation(short card, short owner, tarnex::TXVector3& position,
        tarnex::TXVector4& rotation, float offset) const;
    void updateCard(float dt);
    bool areCardsMoving() const { return m_bCardsMoving; }
    bool isDealAgainPending() const { return m_bDealAgain; }
    void setPropertyOwner(short square);
    // The square under a screen point (its rectangle within 0.2 units; the
    // alternate rectangles when asked), or -1.
    int getPropertyAt(float x, float y, bool alternate);
    // The square whose centre is nearest to the board point under a screen
    // point, nearer than `radius`, or -1.
    int getNearestProperty(float x, float y, bool ownableOnly, float radius);
    // The same for a point (x, z) of the board plane; the lower square wins
    // a tie.
    int getNearestTile(float x, float z, bool ownableOnly, float radius) const;
    // Screen pixels (y down) of a point through the scene's camera; false
    // without a camera or for a point behind it.
    bool getVectorInScreenCoordinate(const tarnex::TXVector3& p, float& sx, float& sy) const;
    bool getPropertyScreenCoordinate(short square, float& sx, float& sy) const;
    // Screen extent from a square's centre to its outer end, in y when
    // `vertical`, else in x; 0 when it cannot be projected.
    float getPropertyHalfDimentionInScreenCoordinate(int square, bool vertical) const;
    void setupMoneyStacksForNewGame();
    void spawnMarkerParticle(short square);
    void checkPropVantry(short square);
    // Bit g set: colour group g is owned whole by one seat.
    uint16_t getCompleteGroupMask() const { return m_uCompleteGroupMask; }
    void setPlayerMoneyStackVisible(int stack, int seat, bool visible);
    void setPlayerMoneyStackShadowVisible(int seat, bool visible);
    void setPropertyHighlight(int square, int level);
    void highlightPropGroup(int group);
    // Stores the house counts of the group's squares; restoring sets their
    // slots from the rules model again.
    void backUpBuildings(int group, bool flag);
    void restoreBuildingsFromBackUp(int group);
    uint8_t getBuildingBackup(int s) const { return m_aBuildingBackup[s]; }
    // 1 when some square of the group has a staged building change.
    int housesBeingBuilt(int group);
    void setBoardSpecVisible(bool visible);
    void setStampState(StampState state);
    StampState getStampState() const { return m_eStampState; }
    void setStampSquare(short square) { m_sStampSquare = square; }
    // Shows or hides the empty-slot markers of the group's squares.
    void showSlotLayer(int group, bool visible);
    // Reveals a deferred owner marker: deals, celebrates and shows it.
    void asyncSetProperty(short square);
    // Bit n set: square n's owner marker waits for asyncSetProperty.
    uint64_t getDeferredOwners() const { return m_uDeferredOwners; }
    short getStampSquare() const { return m_sStampSquare; }
    // Without a host no call is overridden, no notice is taken and no sound
    // plays.
    void setSquaresHost(IBoardSquaresHost* host) { m_pSquaresHost = host; }
    short getSelectedProperty() const { return m_sSelectedProperty; }
    // JailBars::State; `show` makes the bars visible.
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
    tarnex::TXMaterial* getOwnerMaterial(int seat) const { return m_apOwnerMaterials[seat]; }
    // 0 the complete-group material, 1 its overlay.
    tarnex::TXMaterial* getCompleteGroupMaterial(int k) const
    {
        return k == 0 ? m_pCompleteGroupMaterial : m_pCompleteGroupOverlayMaterial;
    }
    tarnex::TXTexture* getBoardTexture() const { return m_pBoardTexture; }
    // The square's kBuildingsPerRow slots, null for a square without buildings.
    Building* getBuildingRow(int s) const { return m_apBuildingRows[s]; }
    tarnex::TXMaterial* getAddPreviewMaterial() const { return m_pAddPreviewMaterial; }
    tarnex::TXMaterial* getRemovePreviewMaterial() const { return m_pRemovePreviewMaterial; }
    // The environment-map material of the lit board elements and buildings;
    // null without the programs that draw it.
    tarnex::TXMaterial* getCommonBuildingMaterial() const { return m_pCommonBuildingMaterial; }
    // Diffuse, second diffuse, specular and second specular cube maps.
    tarnex::TXTexture* getCubeMap(int i) const { return m_apCubeMaps[i]; }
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
    void createBuildingRows();
    void setBuildingState(Building* building, BuildingState state);
    void setBuildingPosition(Building* building, int square, int slot);
    void makeProgramMaterials();
    void loadCubeMaps(const std::string& environmentName);
    void deleteTokens();
    void makeTokens(tarnex::TXGraphObject* parent);
    Token* makeToken(int kind, int category, short seat, tarnex::TXGraphObject* parent);
    // Token moves (BoardManager_tokenMoves.cpp) and level changes
    // (BoardManager_tokenLevels.cpp).
    bool canAnimateMove(short seat) const;
    void finishMoveAtOnce(short seat);
    // The seat's last move went past (or onto) the start square.
    static bool passesStart(const Player& player);
    bool isFollowCameraAnimating() const;
    tarnex::TXVector3 hopTarget(const Token& token) const;
    void walkHops(Token& token, float dt);
    bool hop(Token& token, const tarnex::TXVector3& target, float duration);
    void turnAtCorner(Token& token, float f);
    // Puts the token on the square's lane point, facing along its side.
    void placeToken(short seat, short square);
    void passStartSquare(short seat);
    void offerStartSquareChoice();
    void finishMove(Token& token);
    void showWalkTutorial();
    void startPendingMove(short seat);
    void changeLevel(short seat, bool up, bool local, bool immediate, bool noMove);
    void deleteBoardCameras();
    void releaseModifierMaterials();
    void releaseLoadedMaterials();
    void noteMissing(const char* name);
    int gameType() const;
    // The rules model plays the speed-die game on the 32-square board.
    bool isSpeedBoardGame() const { return gameType() == 3; }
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
    // The scene graph's current camera, null when there is none.
    tarnex::TXCamera* graphCamera() const;
    // Centre of a square's tile on the board plane (y = 0).
    tarnex::TXVector3 tileCentre(int square) const;
    // The owner's seat material on the marker, then the complete-group
    // materials when `complete`.
    void dressOwnerMarker(tarnex::TXGraphObject* marker, short owner, bool complete);
    bool isOwnerMarkerDeferred(int square) const;

    bool m_bRushBoard = false;
    // A speed-board level change runs; one is asked for (the seat's choice
    // at the start square is awaited, or the change has not begun).
    bool m_bTokenChanging = false;
    bool m_bTokenChangePending = false;
    // The token move.
    bool m_bTokenMoving = false;
    bool m_bTokenStopRequested = false;
    bool m_bMoveFinished = false;
    bool m_bSalaryPaid = false;
    short m_sMovingSeat = -1;
    short m_sMoveDestination = 0;
    short m_sMoveNext = 0;
    short m_sMovePrevious = 0;
    float m_fHopClock = 0.0f;
    float m_fFinishTimer = 0.0f;
    float m_fMoveTime = 0.0f;
    tarnex::TXVector3 m_vHopStart;
    // Speed board: GO was passed in this move; a move waits for the level
    // change, to this square.
    bool m_bPassedGo = false;
    bool m_bMovePending = false;
    uint16_t m_uPendingSquare = 0;
    // The level change's landing has turned the camera and started the move.
    bool m_bArrivalHandled = false;
    ITokenHost* m_pTokenHost = nullptr;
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
    // The card on its way (card index of the current board).
    struct CardMove {
        short card = -1;
        float elapsed = 0.0f;
        float duration = 0.0f;
        tarnex::TXVector3 start;
        tarnex::TXVector3 end;
        tarnex::TXVector4 startRotation;
        tarnex::TXVector4 endRotation;
    };
    CardMove m_CardMove;
    bool m_bCardsMoving = false;
    bool m_bDealAgain = false;
    short m_sShownCard = -1;
    IBoardSquaresHost* m_pSquaresHost = nullptr;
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
