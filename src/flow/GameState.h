#pragma once
// The game flow controller's state numbers. GameController::setState accepts
// any number; states without entry actions only record the change.

enum GameState : int {
    kStateNone = -1, // before start-up, or parked while a tutorial bubble is up
    kStateLoaded = 1, // the controller is initialised; the menu follows
    kStateMainMenu = 3,
    kStateMenuBack = 4, // a board touch returns to the main menu
    kStateMenuOverlay = 9, // the main menu's board set-up is skipped when leaving it
    kStateRuleSetLoaded = 10, // a rule set was chosen on the main menu
    kStateNewGame = 12,
    kStateLoadedGame = 13, // a loaded, resumed or joined game starts
    kStateResumeTurn = 14,
    kStateTurnStart = 15,
    kStateTurn = 16, // the current seat's turn continues
    kStateDiceThrown = 17,
    kStateTokenMove = 18, // the token moves by the roll, or a drawn card is applied
    kStateAfterMove = 19,
    kStateShowSquare = 21,
    kStatePropertyBought = 22,
    kStateRent = 23,
    kStateTax = 24,
    kStateCard = 25,
    kStateTrade = 26,
    kStateBuild = 27,
    kStateAuction = 31,
    kStateAuctionResume = 32,
    kStateAuctionReenter = 33,
    kStateAuctionNext = 34, // auction of the next unowned property
    kStateDecide = 35, // a computer or remote seat decides
    kStateSeatMessage = 36,
    kStateRaiseMoney = 37,
    kStateComputerTrade = 38,
    kStateBankrupt = 40,
    kStateEndTurn = 41,
    kStateGameOver = 43,
    kStateEndTurnRemote = 46,
    kStateGoToJail = 51,
    kStateBonusRoll = 52, // the one-off bonus roll: pick the destination
    kStateSpeedDieWait = 53,
    kStateSpeedBus = 54,
    kStateSpeedMascot = 55,
    kStateSpeedAnySquare = 56,
    kStateFairTrade = 57,
    kStateStealTrade = 58,
    kStateForcedTradeRefused = 59,
    kStateMainMenuFirstGame = 60, // the main menu before an age was entered
    kStateReevaluateSquare = 61,
    kStateSpeedMove = 62, // the token moves by the speed die's choice
};

// Values of the network override, kept beside the state.
enum NetworkOverride : int {
    kOverrideNone = -1,
    kOverrideManage = 47, // manage properties out of turn
    kOverrideLeave = 48,
    kOverrideLeaveKeepCamera = 49,
    kOverrideDealCards = 50,
};
