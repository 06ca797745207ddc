#pragma once

#include "rules/AuctionCodes.h"
#include "rules/CardDeckManager.h"
#include "rules/GameCallbacks.h"
#include "rules/GameDimensions.h"
#include "rules/GameType.h"
#include "rules/HouseRuleCodes.h"
#include "rules/HouseRulesData.h"
#include "rules/PropertyData.h"
#include "rules/SaveFormat.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"
#include "rules/StatData.h"
#include "rules/TradeData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class RecordWriter;
class BoardManager;
class RecordReader;
class Player;
struct SavedGame;
namespace Qorv::VantryDavivov {
class AIPlayer;
}

// The rules model of one game: squares and their rules data, ownership,
// buildings and the bank, decks, dice, jackpot, build, trade and auction state,
// house rules and statistics. It reports every change through the callback
// table; money moves only through changeMoney and the seat operations, and
// only while the game runs. Abstract: NetGame supplies the seats.
class Game {
public:
    Game();
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    virtual void ParseJson(const std::string&) { }
    virtual void init();
    virtual void process(int a, int b);
    virtual void startGame();
    virtual void rollDice();
    virtual void finishDiceRoll(short d1, short d2, short d3, bool cheat);
    virtual short nextTurn();
    virtual int doBuilding(bool useFreeHouse);
    virtual Player* getPlayer(short seat) = 0;
    virtual Player* getCurrentPlayer() = 0;
    virtual Player* getNextPlayer() = 0;
    virtual bool isGameOver() = 0;
    virtual void checkMaxBuildings() = 0;
    virtual Player* getTradePlayer(short side) = 0;
    virtual void addGameWon() = 0;

    // Board presentation used for geometry and visual updates; a private
    // board is used until the controller hands its own over.
    void setBoardManager(BoardManager* board) { m_pBoardManager = board; }
    BoardManager& board();

    void setCallbacks(const GameCallbacks& callbacks, void* userData);
    const GameCallbacks& callbacks() const { return m_Callbacks; }
    void* callbackUserData() const { return m_pCallbackUserData; }

    // ---- Rule pack (Game_rulepack.cpp) ----
    // Reads the rules section of a rule pack. Returns the bytes read, or -1
    // (nothing changed) when the section is malformed or runs past `size`.
    // With null data only the defaults are applied (returns 0).
    int loadRuleSet(unsigned short version, const char* data, size_t size);
    void resetAllHouseRules();
    void applyHouseRules(const HouseRulesData& rules);
    void setupRushBoardPropertyData();

    // ---- Set-up and type ----
    void setGameType(int type);
    int getGameType() const { return m_iGameType; }
    bool isRushBoard() const { return m_iBoard == kBoardSpeed; }
    void setNumPlayers(short n) { m_sNumPlayers = n; }
    short getNumPlayers() const { return m_sNumPlayers; }
    void setHouseRulesOn(bool on) { m_bHouseRulesOn = on; }

    // ---- Turns, dice, movement (Game_turn.cpp) ----
    void setStartingPlayer(short seat);
    void continueGame() { m_bGameRunning = true; }
    short getNextPlayerID();
    void moveCurrentPlayer(bool teleport);
    int getAfterMoveAction();
    bool isSnakeEyesRoll() const;
    bool shouldPayrent(short owner);
    bool canBuyProperty();
    bool doesPlayerHaveChoiceToBuyProperty();
    void setupStartingProperties();
    void clearAuctionBids();
    void cancelTrade();

    // ---- Rent, money, end (Game_money.cpp) ----
    int getPropertyRent(short sq);
    int getEstimatedPropertyRent(short sq, short level);
    int getPropertyRentData(short sq, short level, bool doubleUnimproved) const;
    int payRent(bool useHalfRent, Player* payer);
    // Moves money and reports it; 0, nothing moved, when the game is not
    // running or the payment would pass kMaxMoney.
    int changeMoney(short from, short to, int amount, int reason);
    void playercb_BuyProperty(short seat, short sq, bool setOwner);
    void endGame(bool countStats, bool chooseWinner);
    short getWinnerID();
    int getPlayerAdvantage();

    // ---- Buildings, bank, mortgages (Game_build.cpp) ----
    void initBuilding(short seat);
    void cancelBuild();
    // Bits of addAHouseToProperty's `errors`.
    enum BuildError : int {
        kBuildErrorBankShort = 1, // the bank lacks the building
        kBuildErrorCash = 2, // the seat cannot pay for it
    };
    // Highest building level of a speed-board square.
    static constexpr short kSpeedMaxBuildLevel = 4;
    int addAHouseToProperty(short sq, int& errors, bool apply, bool useFreeHouse);
    int removeAHouseFromProperty(short sq, bool apply);
    int sellAllHousesInGroup(short group);
    bool canPlayerAffordAllBuildings();
    bool areAnyHouseBeingBuilt();
    void updateBuildingsInBank();
    int getHousesInBank() const;
    int getHotelsInBank() const;
    int getMaxHousesInBank() const { return m_sMaxHouses; }
    int getMaxHotelsInBank() const { return m_sMaxHotels; }
    int getHousesBeingBuilt(short sq) const;
    int getPropertyHousesBeingBuilt(short sq) const { return getHousesBeingBuilt(sq); }
    int getTotalHousesBeingBuilt() const;
    int getHousesBeingBuiltTo(short sq) const;
    short findPropertyOfGroupWithMostHousesBeingBuiltTo(short group) const;
    int getTotalBuildingCost() const { return m_iTotalBuildingCost; }
    bool isBuilding() const { return m_bBuilding; }
    short getBuildingPlayer() const { return m_sBuildingPlayer; }
    int getSpecificPropertyRushHotelCost(short sq, short step, bool selling, bool refund);
    bool isLimitedBank() const { return m_bLimitedBank; }
    short getHotelLevel() const { return m_sHotelLevel; }

    // ---- Cards (Game_cards.cpp) ----
    short drawCard(short deck, short seat, bool apply);
    void handleCard(short deck, short card, short seat);
    void setGetOutOfJailCardInDeck(short deck, bool inDeck);
    CardDeckManager& getCardDeckManager() { return m_CardDeckManager; }

    // ---- Auctions (Game_auction.cpp) ----
    // Opens an auction of `sq`; the first bidder is the seat after the current
    // one. Virtual: the network game also sends it.
    virtual void initAuctionData(short sq, bool keepBids);
    // Stores a seat's bid (lowered to its cash; negative bids leave the
    // auction) and decides the leader again. Seats not in play are ignored.
    virtual void setPlayerAuctionBid(short seat, int bid);
    // The leader: a seat or an AuctionLeader code.
    short determineCurrentAuctionWinner();
    // Settles the sale; returns the leader, kLeaderNoBid when no auction is open.
    short completeAuction();
    // Next square after `sq` (wrapping) waiting for auction, kNoSquare when none.
    short findNextPropertyForAuction(short sq);
    bool isAuctionInProgress() const { return m_bAuctionInProgress; }
    short getAuctionPropertyID() const { return m_sAuctionProperty; }
    int getCurrentMaxAuctionBid() const { return m_iAuctionPrice; }
    short getPlayerIDWithMaxAuctionBid() const { return m_sAuctionWinner; }
    Player* getPlayerWithMaxAuctionBid();
    // kBidOut for a seat outside 0-3.
    int getPlayerAuctionBid(short seat) const;
    // The money unit: auction increment and the computer's rounding step.
    int getMoneyUnit() const { return m_PackInts.empty() ? 0 : m_PackInts[0]; }

    // ---- Trades (Game_trade.cpp, Game_dotrade.cpp) ----
    // Opens a trade between two different seats in play (false otherwise,
    // nothing changed).
    bool initTrade(short a, short b);
    void performInitTradeCallBack();
    void setTradePlayers(int side, int seat);
    // Limited to the paying side's cash; returns the value used.
    int setTradeMoney(int money);
    int getTradeMoney() const { return m_iTradeMoney; }
    int flagPropertyForTrade(short sq, bool on);
    int flagGetOutJailCardForTrade(short deck, bool on);
    bool isPropertyFlaggedForTrade(short sq) const;
    int numberOfPropertiesForTrade(short side);
    bool willHousesBeSoldForTrade(const TradeData* offer, short side);
    bool areMortgagedPropertiesUpForTrade(const TradeData* offer, short side);
    void backupTradeData();
    void restoreTradeData();
    // Carries out the open trade: 1 done; 0 when no trade is open, a side has
    // not accepted or an item is not held by either trade seat.
    int doTrade();
    bool isTradeInProgress() const { return m_bTradeInProgress; }
    bool isTradeAccepted(int side) const { return side >= 0 && side < 2 && m_bTradeAccepted[side]; }
    void setTradeAccepted(int side, bool on);
    bool canPerformTrade();
    // Speed board only (else false): the current computer seat's judgement.
    bool isFairTrade(int seat, const TradeData& offer);
    bool isFairStealCard(int seat, const TradeData& offer);
    std::vector<short> getRushModeSpecialTradePropertieList(short seat);

    // ---- Speed board (Game_rush.cpp) ----
    int getRushRent(short sq, short level);
    int getRushRentData(short sq, short level, bool wholeGroup);

    // ---- Square and group queries (Game_queries.cpp) ----
    int getBoardSize();
    bool isOnBoard(short sq);
    int wrapSquare(int sq);
    const PropertyData* square(short sq);
    int getPropertyGroupID(short sq);
    int getPropertyCost(short sq);
    int getPropertyHouseCost(short sq);
    int getPropertyMortgageValue(short sq);
    int getPropertyUnMortgageCost(short sq);
    int getPropertyName(short sq);
    int getPropertyCardName(short sq);
    const char* getPropertyCardPngName(short sq);
    short getPropertyOwner(short sq);
    short getPropertyHouses(short sq) const;
    void setPropertyHouses(short sq, short level);
    bool isPropertyMortgaged(short sq) const;
    bool propertyHasHotel(short sq) const;
    bool setPropertyAsMortgaged(short sq, bool on);
    void setPlayerAsPropertyOwner(short seat, short sq);
    // The group's squares in board order (empty for a group no square names).
    const std::vector<short>& getGroupMembers(short group);
    // Forgets the groups' members, to be found again from m_Squares at the
    // next query: the rule pack's load calls it, and so must anything else
    // that changes a square's group.
    void indexGroups();
    int getNumberOfPropertiesInGroup(short group);
    int numberOfGroupOwnedByPlayer(short group, short seat);
    int numberOfGroupNotOwnedByPlayer(short group, short seat);
    int numberOfPlayersThatOwnGroup(short group);
    bool doesPlayerOwnGroup(short seat, short group);
    bool doesOnePlayerOwnGroup(short group);
    short getGroupOwner(short group, short exceptSeat);
    bool isAnyOfGroupMortgaged(short group);
    bool isGroupCompletelyBuiltUp(short group);
    int getGroupHouses(short group);
    bool isPropertyEmpty(short group);
    int numberOfPropertiesOwnedByPlayer(short seat);
    int numberOfVantriesOwnedByPlayer(short seat, bool colourOnly);
    short findNextPropertyOfGroup(short sq);
    short findPreviousPropertyOfGroup(short sq);
    short getFirstPropertyofGroup(short group);
    short getLastPropertyofGroup(short group);
    short getNextUnownedProperty(short from);
    short getNextPropertyOwnedByOtherPlayer(short from, short seat);
    short findPropInNextBuyableGroup(short sq, bool forward);
    int computeMoveToSpaces(short from, short to);
    int getNumberOfPlayersLeft();
    int getNumberOfHumanPlayers();
    int getNumberOfHumanPlayersLeft();
    StatData& getStatData() { return m_StatData; }
    static void resetStats(StatData* stats);
    int getGamesWon() const { return m_StatData.v[StatData::kGamesWon]; }
    int getMostMoney() const { return m_StatData.v[StatData::kMostMoney]; }
    int getPropertyLandedOnCount(short sq) const;
    int getPropertyTotalIncome(short sq) const;

    // ---- Saved game (Game_savedfields.cpp, Game_load.cpp, Game_loadcommit.cpp) ----
    // Capacity saveGame assumes for its caller's buffer (a four-seat blob of
    // network seats in table-top mode is 3,935 bytes).
    static constexpr unsigned kSaveBufferSize = 4000;
    // Writes the whole game in `version` into `buf` (kSaveBufferSize bytes);
    // returns the length, 0 when it does not fit.
    int saveGame(char* buf, unsigned version, bool flag);
    // Restores a blob written in `version`. Everything is read and checked
    // first; a short, corrupt or inconsistent blob changes nothing and gives
    // 0. Otherwise returns the end position.
    int loadGame(const char* data, unsigned len, unsigned version, bool flag);
    // 1 when the blob's CRC holds and its names are known to the catalogue
    // hook (when one is installed), else 0. Version 1 is always 1.
    int canLoadGame(const char* data, unsigned len, unsigned version);
    void writeHouseRulesToBuffer(RecordWriter& out, unsigned version);
    // Reads a house-rules record into the game; false (nothing changed) when short.
    bool readHouseRulesFromBuffer(RecordReader& in, unsigned version);
    // Blob CRC: reflected CRC-32 from 1, no final inversion.
    static uint32_t blobCrc(const char* data, unsigned len);

    // Rule set name saved with the game (the board-element set).
    std::string m_RuleSetName;
    // Asset catalogue categories asked by canLoadGame.
    enum AssetCategory : int {
        kAssetCategoryRuleSets = 2,
        kAssetCategoryEnvironments = 3,
        kAssetCategoryTokens = 4,
        kAssetCategorySpeedTokens = 5,
    };
    // Controller hooks of loading, each skipped when null: the rule set named
    // by a loaded blob (reloads the pack when it differs), the touch
    // behaviour for table-top mode, a pending level-up, and the catalogue
    // check of canLoadGame.
    void (*m_pfnRuleSetChanged)(void* user, const char* name) = nullptr;
    void (*m_pfnTableTopChanged)(void* user, bool tableTop) = nullptr;
    void (*m_pfnLevelUpPending)(void* user) = nullptr;
    bool (*m_pfnIsKnownAssetSet)(int category, const char* name) = nullptr;

    // ---- Plain state ----
    short getCurrentPlayerID() const { return m_sCurrentPlayer; }
    short getPreviousPlayerID() const { return m_sPreviousPlayer; }
    bool isGameRunning() const { return m_bGameRunning; }
    short getTurnCount() const { return m_sTurnCount; }
    int getDie(int i) const { return i == 0 ? m_cDie1 : (i == 1 ? m_cDie2 : m_cDie3); }
    short getMoveTotal() const { return m_sMoveTotal; }
    short getDoublesCount() const { return m_sDoublesCount; }
    bool rolledDoubles() const { return m_bRolledDoubles; }
    bool getCardRentModifier() const { return m_bCardRentModifier; }
    void setCardRentModifier(bool on) { m_bCardRentModifier = on; }
    int getStartingCash() const { return m_iStartingCash; }
    int getSalary() const { return m_iSalary; }
    bool isDoubleSalaryOnStart() const { return m_bDoubleSalaryOnStart; }
    int getJackpot() const { return m_iJackpot; }
    int getJackpotRule() const { return m_iJackpotRule; }
    void addToJackpot(int amount, bool cardPayment);
    int getIncomeTax() const { return m_iIncomeTax; }
    int getIncomeTaxDivisor() const { return m_iIncomeTaxDivisor; }
    int getLuxuryTax() const { return m_iLuxuryTax; }
    int getBail() const { return m_iBail; }
    int getMaxJailTurns() const { return m_cMaxJailTurns; }
    int getMortgageInterestDivisor() const { return m_iMortgageInterestDivisor; }
    int getAuctionMode() const { return m_iAuctionMode; }
    int getPackDefault(int index) const;
    const std::vector<int32_t>& getPackInts() const { return m_PackInts; }
    int getPackParam(int index) const;
    int getRentCount() const { return m_iRentCount; }
    const DiceStats& getDiceStats() const { return m_DiceStats; }
    void setLandedOnUnowned(bool on) { m_bLandedOnUnowned = on; }
    bool landedOnUnowned() const { return m_bLandedOnUnowned; }
    void countLanding(short sq);
    void addPropertyIncome(short sq, int amount);
    bool isAnimationsEnabled() const { return m_bAnimationsEnabled; }

protected:
    short levelOf(short sq) const;
    int buildGroupOf(short sq);
    short maxBuildLevel() const;
    void reportMoney(short from, short to, int amount, int reason);
    void reportPropertyState(short seat, short sq, int state, int amount);
    void reportOwnerChange(short sq, short previous);
    int buildStepPrice(short sq, short level);
    int unmortgagePrice(short sq, bool onBoard);
    int raisePrice(short m, short level, bool free);
    int lowerValue(short m, short level);
    void applyBankForRaise(short newLevel);
    void applyBankForLower(short newLevel);
    bool bankHasBuildingFor(short level) const;
    int sellGroupNoBuild(short group);
    int sellGroupInBuild(short group);
    int breakHotelWithShortage(short sq);
    void settleBuild(short seat, int total);
    void resetSquaresForStart();
    void resetDecksForStart();
    void resetBankForStart();
    void resetDealsForStart();
    short chooseDealSquare(int boardSize);
    bool dealPerSeat(int n);
    void dealAll();
    bool isCardSkippable(short deck, short card, short seat);
    void moveSeatBy(Player* p, int steps);
    void loseProperty(Player* p);
    int cardRepairs(Player* p, int perHouse, int perHotel);
    int collectFromEach(short seat, int amount);
    int payEachSeat(short seat, int amount);
    void payToBank(short seat, int amount);
    void applyCardMoney(short deck, short card, short seat, const CardData& c, int d);
    void applyCardAction(short deck, const CardData& c, Player* p);
    void applySpeedCardAction(const CardData& c, Player* p);
    void advanceTo(Player* p, short target);
    int specialSquareAction(short sq);
    int payJackpot();
    Qorv::VantryDavivov::AIPlayer* computerPart(short seat);
    int streetRent(short sq, short level, short group);
    // Asks the current computer seat's `judge` (ownCost, otherCost, cash) about
    // an offer on the speed board; false elsewhere or for a human seat.
    bool judgeOffer(int seat, const TradeData& offer,
        bool (Qorv::VantryDavivov::AIPlayer::*judge)(int, int, int));
    short tradeSideOfOwner(short sq) const;
    bool isJailCardHeldInTrade(short deck);
    bool tradeItemsHeld();
    void withdrawTradeAcceptance();
    void recordTradePrices();
    void moveTradedSquares();
    void moveTradedJailCards();
    void reportTrade(short from, short to, short item, int value);
    bool isSealedAuctionPending();
    // The saved game's fields, each described once and walked by saving,
    // parsing and committing (IO: SaveFields, ParseFields, CommitFields).
    template <class IO> bool describeSavedGame(IO& io, SavedGame& g, unsigned version);
    template <class IO> bool describeSavedHeader(IO& io, SavedGame& g, unsigned version);
    template <class IO> bool describeSavedSection(IO& io, SavedGame& g, unsigned version);
    template <class IO> void describeHouseRules(IO& io, HouseRulesData& r, unsigned version);
    template <class IO> void describeDecks(IO& io, SavedGame& g, unsigned version);
    template <class IO> void describeBuildings(IO& io, SavedGame& g);
    template <class IO> void describeAuction(IO& io, SavedGame& g);
    template <class IO> void describeStatistics(IO& io, SavedGame& g, unsigned version);
    void dropWhatVersionLacks(unsigned version);
    bool parseSavedHeader(RecordReader& in, unsigned version, SavedGame& out);
    bool parseSavedGame(RecordReader& in, unsigned version, SavedGame& out);
    bool checkSavedGame(const SavedGame& g) const;
    // Applies a checked record (the walk may adjust the record as it goes).
    void commitSavedGame(SavedGame& g, unsigned version);
    void commitGameType(const SavedGame& g, unsigned version);
    // What follows a loaded game's fields: the open build and trade closed,
    // the auction restored, the chances recomputed, the controller told.
    void finishLoadedGame(unsigned version);
    void restoreAuctionSquare();
    short auctionRunnerUp(short first, short leader, short n);
    short applyAuctionLeader(short leader, short runnerUp);

    BoardManager* m_pBoardManager = nullptr;

public:
    // Field names follow the design documents; the controller and the saved
    // game read and write them directly.
    short m_sCurrentPlayer = 0;
    short m_sPreviousPlayer = 0;
    short m_sNumPlayers = kMinSeatsInPlay;
    bool m_bBonusesOn = false;
    int m_iGameType = 0;
    bool m_bTableTopMode = false;
    bool m_bHouseRulesOn = false;
    uint8_t m_cDie1 = 0, m_cDie2 = 0, m_cDie3 = 0;
    short m_sMoveTotal = 0;
    short m_sDoublesCount = 0;
    bool m_bRolledDoubles = false;
    bool m_bCountDoubles = true;
    bool m_bCheatRoll = false;
    int m_iRandomSeed = 0;
    short m_sOwner[kSquares] = {};
    short m_sBuildingPlayer = kNoSeat;
    short m_sHousesBeingBuilt[kSquares] = {};
    bool m_bBuilding = false;
    int m_iTotalBuildingCost = 0;
    bool m_bFreeHouseUsed = false;
    short m_sTradePlayers[2] = {kNoSeat, kNoSeat};
    int m_iAuctionBids[kSeats] = {};
    int m_iAuctionPrice = 0;
    short m_sHotelLevel = kDefaultHotelLevel;
    short m_sHouses[kSquares] = {};
    short m_sMaxHouses = kDefaultBankHouses;
    short m_sMaxHotels = kDefaultBankHotels;
    short m_sHousesInBank = kDefaultBankHouses;
    short m_sHotelsInBank = kDefaultBankHotels;
    StatData m_StatData;
    DiceStats m_DiceStats;
    int m_iTimeStamp = 0;
    void* m_pCallbackUserData = nullptr;
    GameCallbacks m_Callbacks;
    bool m_bGameRunning = false;
    short m_sTurnCount = 0;
    std::string m_EnvironmentName;
    std::vector<int32_t> m_PackInts;
    int m_iStartingCash = 0;
    int m_iSalary = 0;
    bool m_bDoubleSalaryOnStart = false;
    int m_iJackpot = 0;
    int m_iLastJackpotPaid = 0;
    int m_iJackpotRule = 0;
    int m_iIncomeTaxDivisor = 0;
    int m_iIncomeTax = 0;
    int m_iLuxuryTax = 0;
    int m_iBail = 0;
    uint8_t m_cMaxJailTurns = kDefaultMaxJailTurns;
    int m_iMortgageInterestDivisor = 0;
    bool m_bHouseRuleFlag5 = false;
    bool m_bNoRentInJail = false;
    bool m_bMustPassStartToBuy = false;
    bool m_bSnakeEyesBonus = false;
    CardDeckManager m_CardDeckManager;
    bool m_bCardRentModifier = false;
    bool m_bHandlingCard = false;
    short m_sLandedCount[kSquares] = {};
    int m_iPropertyIncome[kSquares] = {};
    short m_sStartingProperties = 0;
    PropertyData m_Squares[kBoards][kSquares];
    int m_iBoard = 0;
    // Per board, the members of each group its squares name: found once and
    // kept until the squares change (indexGroups). Groups -64 to 63 are
    // looked up by number, any other in a short list.
    struct GroupMembers {
        int group;
        std::vector<short> squares;
    };
    struct GroupIndex {
        static constexpr int kLowest = -64;
        static constexpr int kCount = 128;
        bool made = false;
        std::vector<short> byNumber[kCount];
        std::vector<GroupMembers> others;
    };
    GroupIndex m_GroupIndex[kBoards];
    void makeGroupIndex(GroupIndex& index);
    int m_iRentCount = 0;
    int m_iPackParams[10] = {};
    bool m_bLandedOnUnowned = false;
    int m_iPackDefaults[kPackDefaultCount] = {};
    int m_iAuctionMode = kAuctionPayOwnBid;
    short m_sAuctionWinner = kLeaderNoBid;
    short m_sAuctionProperty = kNoSquare;
    short m_sAuctionFirstBidder = kNoSeat;
    bool m_bAuctionDecided = false, m_bAuctionTie = false, m_bAuctionInProgress = false;
    bool m_bLimitedBank = true;
    short m_sPendingHouses = 0;
    short m_sPendingHotels = 0;
    int m_iTradeMoney = 0;
    bool m_bTradeFlags[kSquares] = {};
    bool m_bTradeJailCards[2] = {};
    bool m_bTradeAccepted[2] = {};
    bool m_bTradeInProgress = false;
    int m_iTradeBackupState = -1;
    int m_iTradeBackupMoney = 0;
    bool m_bTradeBackupAccepted[2] = {};
    bool m_bTradeBackupFlags[kSquares] = {};
    bool m_bTradeBackupJailCards[2] = {};
    bool m_bTradeOpenNotified = false;
    short m_sControllerAuctionState[5] = {kNoSeat, kNoSeat, -1, 0, 0};
    bool m_bSavedFlagA = false, m_bSavedFlagB = false, m_bSavedFlagC = false;
    bool m_bControllerFlagD = false;
    // Whether the controller plays board animations (passed to token changes).
    bool m_bAnimationsEnabled = true;
};
