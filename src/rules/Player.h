#pragma once

#include "rules/GameDimensions.h"
#include "rules/SeatCodes.h"

#include <cstdint>
#include <string>

class RecordWriter;
class Game;
class RecordReader;
class Token;
struct SavedSeat;
namespace Qorv::VantryDavivov {
class AIPlayerData;
}

// One seat of a game: cash and debts, square, jail state, jail cards, one-off
// bonuses, speed-mode level and the chance of landing on each square.
// Abstract: the computer player and the concrete network seat derive from it.
class Player {
public:
    struct LevelData {
        float rentMultiplier[2]; // other squares, by payer level
        float stationMultiplier[2]; // stations, by payer level
        int maxBuildingLevel[2];
    };
    static const LevelData m_PlayerLevelData;
    // A forced trade of the speed cards: own square, other square, cash (-1, -1, 0 empty).
    struct ForcetradeData {
        int32_t ownSquare = -1;
        int32_t otherSquare = -1;
        int32_t cash = 0;
    };
    static constexpr float RUSH_MODE_FAIR_TRADE_DIFFERENCE_LIMIT = 0.1f;
    static const int m_RushHotelCostMultipliers[4];
    static const int m_RushHouseCountUsedForRent[4];

    Player() = default;
    virtual ~Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    virtual void init(Game* game, short seat);
    virtual void startGame();

    virtual bool isRemote() const = 0;
    virtual int payToGetOutOfJail(bool force);
    virtual int useGetOutOfJailFreeCard(int deck);
    virtual int buyProperty(short sq);
    virtual int mortgageProperty(short sq);
    virtual int unmortgageProperty(short sq);
    virtual int getAILevelCurrent() const = 0;
    virtual Qorv::VantryDavivov::AIPlayerData& GetAIPlayerData() = 0;
    virtual void DecayPricePaidForProperty() = 0;
    virtual void upgradePlayerLevel();
    virtual void downgradeLevel();

    // ---- Saved game (Player_save.cpp) ----
    // Writes this seat's record in `version` of the saved-game layout.
    virtual void saveGame(RecordWriter& out, unsigned version, bool tableTop);
    // Reads a seat record into `rec` without applying it; false when short.
    virtual bool readSavedSeat(RecordReader& in, unsigned version, bool tableTop, SavedSeat& rec);
    // Applies a record read by readSavedSeat (fields a version does not store
    // take the record's defaults).
    virtual void applySavedSeat(const SavedSeat& rec, unsigned version);
    const std::string& getTokenName() const { return m_TokenName; }
    void setTokenName(const std::string& name) { m_TokenName = name; }

    // Turn and movement.
    void startTurn();
    short move(short steps);
    short restartMove();
    void gotoJail();
    bool atMaxTurnsInJail() const;

    // Money. Returns what the receiver got (amount - debt).
    int payPlayer(short to, int amount);
    int gainMoney(int amount);
    int getTotalMoneyAvailable() const;
    int getTotalWorth() const;
    bool canAffordProperty(short sq) const;
    int payRent(short sq, bool useHalfRent);
    float getPenaltyMultiplier(short sq) const;
    int payIncomeTax(int kind);
    int computeIncomeTax(bool capped) const;
    int getIncomeTax();
    int payCreditCardDebt();
    int paySpeedExcessFine();
    int payEcoTaxFine();
    static int getSpeedExcessFine() { return 200; }
    static int getEcoTaxFine() { return 100; }

    // Property.
    bool doesOwnProperty(short sq) const;
    bool canMortgageProperties() const;
    bool canPerformTrade() const;
    void goBankrupt(bool toBank);

    // One-off bonuses.
    bool isCheatAvailable(int bit) const { return (m_iBonusFlags & (1 << bit)) == 0; }
    void markCheatAsUsed(int bit, bool used);

    // Speed mode.
    int getPlayerLevel() const { return m_iLevel; }
    bool canUpgradeLevel() const { return m_iLevel <= kSpeedLevelBase; }
    bool canDowngradeLevel() const { return m_iLevel > kSpeedLevelBase; }
    bool isAtMaxUpgradeLevel() const { return m_iLevel == kSpeedLevelRaised; }
    int getRushModeHotelCostMultiplier(short sq, short step) const;
    int getRushModeHouseCountForRent(int level) const;
    bool canBuildRushModeHotel(short sq) const;
    bool shouldPlayerbeRefundedDuringLosePropertyCard() const;
    void addFreeHotelCard() { ++m_iFreeHotelCards; }
    int getNumFreeHotelCards() const { return m_iFreeHotelCards; }
    void updateFreeHotelCardCount();
    bool isBuildingFreeRushHotels() const;
    void addFreeUpgadeCard() { ++m_iFreeUpgradeCards; }
    void useFreeUpgadeCard();
    bool hasFreeUpgradeCards() const { return m_iFreeUpgradeCards > 0; }
    bool enableRushDie() const;
    // Asset catalogue category of the seat's token.
    enum TokenAssetType : int {
        kTokenAssetClassic = 4,
        kTokenAssetSpeed = 5,
        kTokenAssetSpeedRaised = 6,
    };
    int getTokenAssetType() const;

    // Chance of ending the next move on each square.
    void recomputeChanceToLandOnProperties();
    float getChanceToLand(short sq) const;

    void SetBoardSquareCount(unsigned n) { m_iBoardSquareCount = n; }
    void setToken(Token* token) { m_pToken = token; }
    void setJailCallback(void (*cb)(int seat, bool inJail)) { m_pJailCallback = cb; }

    short getPlayerID() const { return m_sPlayerID; }
    int getCash() const { return m_iCash; }
    void setCash(int cash) { m_iCash = cash; }
    short getSquare() const { return m_sSquare; }
    void setSquare(short sq) { m_sSquare = sq; }
    short getPreviousSquare() const { return m_sPreviousSquare; }
    short getJailTurns() const { return m_sJailTurns; }
    void setJailTurns(short turns) { m_sJailTurns = turns; }
    bool isInJail() const { return m_sJailTurns >= 0; }
    bool isTurnOver() const { return m_bTurnOver; }
    void setTurnOver(bool over) { m_bTurnOver = over; }
    bool hasPassedStart() const { return m_bPassedStart; }
    void setPassedStart(bool passed) { m_bPassedStart = passed; }
    int getPassedStartCount() const { return m_iPassedStartCount; }
    bool isBankrupt() const { return m_bBankrupt; }
    short getCreditor() const { return m_sCreditor; }
    void setCreditor(short seat) { m_sCreditor = seat; }
    int getDebt() const { return m_iDebt; }
    bool hasJailCard(int deck) const { return deck >= 0 && deck < 2 && m_bJailCards[deck]; }
    void setJailCard(int deck, bool held);
    bool isHuman() const { return m_bHuman; }
    void setHuman(bool human) { m_bHuman = human; }
    int getAILevel() const { return m_iAILevel; }
    void setAILevel(int level) { m_iAILevel = level; }
    void setAILevelCurrent(int level) { m_iAILevelCurrent = level; }
    int getBonusFlags() const { return m_iBonusFlags; }
    short getColourIndex() const { return m_sColourIndex; }
    void setColourIndex(short index) { m_sColourIndex = index; }
    const std::string& getSecondName() const { return m_Name; }
    void setSecondName(const std::string& name) { m_Name = name; }
    int getSavedInt() const { return m_iSavedInt; }
    void setSavedInt(int value) { m_iSavedInt = value; }
    int getScreenOrientation() const { return m_iScreenOrientation; }
    void setScreenOrientation(int orientation) { m_iScreenOrientation = orientation; }
    void setPreviousSquare(short square) { m_sPreviousSquare = square; }
    // The controller's rent question is pending for this seat (kept in the
    // saved game as the seat's controller byte).
    bool isRentQuestionPending() const { return m_bSavedAIFlag; }
    void setRentQuestionPending(bool pending) { m_bSavedAIFlag = pending; }

    // The last trade offer this computer seat made to each seat.
    struct RememberedTrade {
        int16_t squareFlags[kSquares];
        int16_t jailCardFlags[2];
        int32_t money;
    };
    // What the seat's computer player remembers: its trade reasoning (offers
    // made and asked, willingness, values weighed) and the prices it paid for
    // squares. It is kept with the seat in the saved game, but in a network
    // game only the device that plays the seat keeps it up to date: each
    // device holds its own. A default memory is that of a new game.
    struct ComputerMemory {
        short turnsSinceTradeOffer = 0;
        short lastTradeGroup = -1;
        short lastTradeTarget = -1;
        short tradePartner = kNoSeat;
        int tradeWillingness = 100;
        short myTradeSide = 0;
        int tradeValue[2] = {};
        int minTradeValue = 0;
        bool askedToTrade = false;
        RememberedTrade rememberedTrades[kSeats] = {};
        int32_t pricePaid[kSquares] = {};
        int16_t turnsOwned[kSquares] = {};
    };
    void swapComputerMemory(ComputerMemory& memory);

protected:
    // The seat's saved fields, described once and walked by saving, parsing
    // and committing (IO: SaveFields, ParseFields, CommitFields).
    template <class IO> bool describeSeat(IO& io, SavedSeat& r, unsigned version, bool tableTop);
    void tellJail(bool inJail);
    void payFine(int amount);
    int buildingSaleValue(short sq, bool fullPrice) const;
    void recursiveRecomputeChanceToLandOnProperties(int depth, int from, float p);
    // What m_afChanceToLand was last computed from: the same inputs give the
    // same chances, so a recomputation with them changes nothing.
    struct ChanceInputs {
        bool bankrupt;
        int boardSize;
        short square;
        int jail; // -1 free, 0 may stay in jail, 1 must leave
        int goToJail;
        bool operator==(const ChanceInputs&) const = default;
    };
    ChanceInputs chanceInputs() const;
    void returnJailCards(short receiver);

    Game* m_pGame = nullptr;
    Token* m_pToken = nullptr;
    short m_sPlayerID = 0;
    short m_sColourIndex = 0;
    std::string m_TokenName;
    std::string m_Name;
    int m_iSavedInt = 0;
    int m_iCash = 0;
    short m_sSquare = 0;
    short m_sPreviousSquare = 0;
    short m_sJailTurns = kJailFree;
    bool m_bTurnOver = false;
    bool m_bPassedStart = false;
    bool m_bSpeedDieActive = false;
    bool m_bBankrupt = true;
    short m_sCreditor = kNoCreditor;
    int m_iDebt = 0;
    int m_iIncomeTaxDue = kNoTaxDue;
    bool m_bJailCards[2] = {};
    int m_iBonusFlags = 0;
    bool m_bHuman = false;
    int m_iAILevel = kAILevelNormal;
    int m_iAILevelCurrent = kAILevelNormal;
    short m_sJailCardAskedSeat = kNoSeat;
    short m_sTurnsSinceTradeOffer = 0;
    short m_sLastTradeGroup = -1;
    short m_sLastTradeTarget = -1;
    short m_sTradePartner = kNoSeat;
    int m_iTradeWillingness = 100;
    short m_sMyTradeSide = 0;
    int m_iTradeValue[2] = {};
    int m_iMinTradeValue = 0;
    bool m_bCounterOffered = false;
    bool m_bAskedToTrade = false;
    bool m_bSavedAIFlag = false;
    unsigned m_iBoardSquareCount = 40;
    int m_iPassedStartCount = 0;
    int m_iScreenOrientation = 0;
    void (*m_pJailCallback)(int seat, bool inJail) = nullptr;
    float m_afChanceToLand[kSquares] = {};
    ChanceInputs m_ChanceInputs = {false, -1, -1, -1, -1};
    int m_iLevel = kSpeedLevelBase;
    int m_iHotelTier = kHotelTierBase;
    int m_iFreeHotelCards = 0;
    int m_iFreeUpgradeCards = 0;
    bool m_bHadSpeedDieWhenJailed = false;
    RememberedTrade m_RememberedTrades[kSeats] = {};
};
