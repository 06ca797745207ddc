#pragma once
// What the board's frame step, dice throw and camera direction ask of the
// game flow around them: the controller's states and network override, the
// UI presenter's dialogs and orientation, the screens that follow the board's
// camera, a sound effect and the UI events the board posts. The game flow
// controller installs one (BoardManager::setPlayHost). Without a host the
// controller has no previous state, no override is in force, no dialog shows,
// the UI stands in orientation 1, the dice are plain and nothing is told or
// played.

class IBoardPlayHost {
public:
    virtual ~IBoardPlayHost() = default;

    // The controller's previous state and its network override state (47
    // while a seat manages its properties out of turn).
    virtual int getPreviousState() const = 0;
    virtual int getNetworkOverrideState() const = 0;
    // A network override is in force and the present call is not part of it:
    // the scene layer then keeps the board's camera requests in its backup.
    virtual bool isOverridingCameraCalls() const = 0;
    // A dialog counts as shown for the mortgage stamp (every kind but the
    // build screen and the auction).
    virtual bool isStampDialogShown() const = 0;
    // The UI presenter's screen orientation (1, 2, 4 or 8; 0 before its
    // first layout).
    virtual unsigned getUIOrientation() const = 0;
    // The dice skin of the options (0: the plain dice).
    virtual int getDiceOption() const = 0;
    // Every screen on the stack gets a new central dock alignment.
    virtual void alignCentralDock(int horizontal, int vertical) = 0;
    // Screen `screenId` lays itself out again (the board's zoom changed).
    virtual void refreshScreen(int screenId) = 0;
    // The trade screen gets ready for a return to the main menu.
    virtual void prepareTradeForQuit() = 0;
    // A sound effect of the game's list, played unless the game is quiet.
    virtual void playSFX(int sound) = 0;
    // Posts an event without data to the UI presenter.
    virtual void postUIEvent(unsigned id) = 0;
};
