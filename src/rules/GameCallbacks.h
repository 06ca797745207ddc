#pragma once

// The controller's callbacks into which the rules model reports every change.
// Each takes the game's callback user data first; a null entry is skipped.
struct GameCallbacks {
    // Money moved (kBank = the bank); the result is returned by Game::changeMoney.
    int (*moneyChangedHandsCB)(void* user, short from, short to, int amount, int reason) = nullptr;
    void (*diceRollCB)(void* user) = nullptr;
    void (*buildingsChangedCB)(void* user, short seat, short square, short oldLevel, short newLevel)
        = nullptr;
    // Item: a square, a jail card or a trade event (kTradeItem..., kTrade...).
    void (*itemTradedCB)(void* user, short from, short to, short item, int value) = nullptr;
    // State: a PropertyState.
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
    kMoneySnakeEyes = 12, // the snake-eyes bonus (paid by the controller)
    kMoneyLevelRaised = 13, // a speed-board level raise (paid by the controller)
    kMoneyRefund = 14,
};

// States of propertyStateChangedCB.
enum PropertyState : int {
    kPropertyBought = 1,
    kPropertyMortgaged = 2,
    kPropertyUnmortgaged = 3,
};

// Items of itemTradedCB besides a square: the jail cards (also the trade
// lists' squares -1 and -2) and the trade's own events.
constexpr short kTradeItemJailCardDeck0 = -1;
constexpr short kTradeItemJailCardDeck1 = -2;
constexpr short kTradeItemMoney = -10; // value: the amount
constexpr short kTradeStarted = -11;
constexpr short kTradeExecuted = -12;
constexpr short kTradeCancelled = -13;
