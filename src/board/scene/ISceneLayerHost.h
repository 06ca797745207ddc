#pragma once
// What the board's scene layer asks of the game flow around it: the
// controller's own handling of raw board touches (dice throws, camera
// drags), its state and flags, the screens that cover the board, the build
// screen, the UI orientation, and whether a board call made now is refused
// because a network override is in force. The game flow controller is the
// host (SceneManager::setGameController).

class BoardManager;

namespace tarnex {
struct TXTouchArgs;
}

class ISceneLayerHost {
public:
    virtual ~ISceneLayerHost() = default;

    // Non-zero when the controller took the touch.
    virtual int touchBegan(const tarnex::TXTouchArgs& touch) = 0;
    virtual int touchMoved(const tarnex::TXTouchArgs& touch) = 0;
    virtual int touchEnded(const tarnex::TXTouchArgs& touch) = 0;
    virtual int touchCancelled() = 0;

    // The numbered game state, and the network override state (-1 none).
    virtual int getState() const = 0;
    virtual int getNetworkOverrideState() const = 0;
    virtual bool isNetworkGameInProgress() const = 0;
    // Every seat has its own screen orientation.
    virtual bool isTableTop() const = 0;
    // The build screen holds building changes not committed yet.
    virtual bool hasPendingBuildingChanges() const = 0;
    // The board picks no square on the build screen while this is set.
    virtual bool blocksBoardPicking() const = 0;
    // A screen of the selected kinds is pushed or being pushed (the screens
    // that always count included).
    virtual bool isDialogVisible(bool purchase, bool dialogs, bool passDevice, bool build,
        bool trade, bool pause, bool manage, bool auction, bool pinPad) const = 0;
    // Stack state of the build screen (the screens' substates, 3 active), -1
    // when there is no build screen.
    virtual int getBuildScreenSubstate() const = 0;
    // The build screen exists and the player drags a building on it.
    virtual bool isBuildScreenDraggingBuilding() const = 0;
    // The UI's screen orientation (1, 2, 4 or 8).
    virtual unsigned getUIOrientation() const = 0;
    // A network override is in force and the call being made is not one of
    // its own: board camera and visibility requests are held back.
    virtual bool refusesBoardCalls() const = 0;
    virtual BoardManager* getBoardManager() = 0;
};
