#pragma once

// The controller's callbacks into which the rules model reports every change.
// Each takes the game's callback user data first; a null entry is skipped.
struct GameCallbacks {
    // Money moved (-1 = the bank); the result is returned by Game::changeMoney.
    int (*moneyChangedHandsCB)(void* user, short from, short to, int amount, int reason) = nullptr;
    void (*diceRollCB)(void* user) = nullptr;
    void (*buildingsChangedCB)(void* user, short seat, short square, short oldLevel, short newLevel)
        = nullptr;
    void (*itemTradedCB)(void* user, short from, short to, short item, int value) = nullptr;
    // States: 1 bought, 2 mortgaged, 3 unmortgaged.
    void (*propertyStateChangedCB)(void* user, short seat, short square, int state, int amount)
        = nullptr;
    void (*propertyChangedHandsCB)(void* user, short square, short previousOwner) = nullptr;
    void (*buildingCheatUsedCB)(void* user, short seat) = nullptr;
};

// Reason codes of moneyChangedHandsCB.
enum MoneyReason {
    kMoneyBankruptCash = 0,
    kMoneyTrade = 1,
    kMoneyPurchase = 2,
    kMoneyBail = 3,
    kMoneyCard = 4,
    kMoneySalary = 5,
    kMoneyRent = 6,
    kMoneyJackpot = 7,
    kMoneyTax = 8,
    kMoneyBuildings = 9,
    kMoneyAuction = 10,
    kMoneyMortgage = 11,
    kMoneyRefund = 14,
};
