#pragma once
// Command numbers of board and screen touches handed to the controller's
// `onTouch`, `onTouchStart` and the manage touches.

enum TouchCommand : int {
    kTouchSelectedRuleSet = 206,
    kTouchBuildCommit = 215,
    kTouchLeaveOverride = 221,
    kTouchFirstRuleSet = 258,
    // A square of the board: the base plus the square's index.
    kTouchSquareBase = 300,
    kTouchSquareLast = 339,
    // The drawn card's view was tapped: the card is carried out.
    kTouchCardView = 900,
    // Answer of a touch handler that leaves the command to another.
    kNotMyCommand = -6,
};
