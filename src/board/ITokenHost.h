#pragma once
// What the board's token moves ask of the game flow controller: its flags for
// the speed board's choice at the start square, for the move that waited on
// a level change and for pacing the tutorials, its state changes, its
// tutorials and its notices to the UI presenter. The flags live in the
// controller; the board reads and writes them here and keeps no copies. The
// game installs one (BoardManager::setTokenHost); without a host the moves
// ask nothing of anyone.

class ITokenHost {
public:
    // The controller's state in which a computer or remote seat decides.
    static constexpr int kStateSeatDecides = 35;
    // The UI presenter's event offering the speed board's level choice.
    static constexpr unsigned kUiStartSquareChoice = 10413;

    virtual ~ITokenHost() = default;

    // The start-square choice of the speed board is being offered (true) or
    // was taken (false).
    virtual void setStartSquareChoiceShown(bool shown) = 0;
    // Lets the controller's polling go on while the board still animates.
    virtual void setContinueWhileAnimating(bool on) = 0;
    // The board started the move that waited for a level change.
    virtual void setMoveAfterLevelChange(bool on) = 0;
    virtual void setControllerState(int state) = 0;
    // Turns the tutorial pacing counted for the first human seat, and that seat.
    virtual int getTutorialTurnCount() const = 0;
    virtual short getTutorialTrackedSeat() const = 0;
    virtual bool isTutorialShown(int step) const = 0;
    // Shows a tutorial step docked to the in-game bubble, pausing the game
    // without its menu; false when it was not shown.
    virtual bool showDockedTutorial(int step) = 0;
    // Posts an event without data to the UI presenter.
    virtual void postUIEvent(unsigned id) = 0;
    // The HUD and the log learn that the current seat's level changed.
    virtual void onPlayerLevelChange() = 0;
};
