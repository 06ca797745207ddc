#pragma once
// What the board's owner markers and cards ask of the game flow controller,
// whose flags these are: whether a network override holds the board's calls
// back, the notice that a human seat completed a colour group, and the
// purchase sound. The controller installs itself (BoardManager::setSquaresHost).

class IBoardSquaresHost {
public:
    virtual ~IBoardSquaresHost() = default;

    // A network override is in force and the call being made is not one of
    // its own.
    virtual bool isBoardCallOverridden() const = 0;
    // Sets the controller's notice that a human seat owns a colour group whole.
    virtual void noteHumanCompletedGroup() = 0;
    virtual void playPropertyBoughtSound() = 0;
};
