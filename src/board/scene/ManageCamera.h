#pragma once
// The property-management view: scrubs a looping camera clip around the
// board with one stop per colour group and one per station, is dragged by
// the player's finger, coasts, and settles on the nearest stop.

#include "engine/txcamera/TXAnimatedCamera.h"

class BoardManager;
class EventHandler;
class Game;

class ManageCamera : public tarnex::TXAnimatedCamera {
public:
    static constexpr int kStopCount = 12;
    static constexpr float kLoopFrames = 501.0f;
    static constexpr float kFramesPerSecond = 30.0f;
    // Clip frames of the stops: colour groups 1 to 8, then stations 1 to 4.
    static const float m_afManageFrames[kStopCount];
    // Posted to the UI presenter when a drag starts, and to the game flow
    // controller when the view has settled on a stop.
    static constexpr unsigned kDragStartedEvent = 10344;
    static constexpr unsigned kDragStartedFollowEvent = 10346;
    static constexpr unsigned kSettledEvent = 10341;

    // What the view asks of the game flow controller.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool hasPendingBuildingChanges() const = 0;
        virtual bool canManagePlayerBuild() const = 0;
        virtual short getManagedSquare() const = 0;
        virtual void setManagedSquare(short square) = 0;
        // The build screen is in a substate (2 or 3) that takes the notices.
        virtual bool buildScreenTakesNotices() const = 0;
    };

    ManageCamera(int clipCount, const char** files, const char* nodeName, float rate);
    void init(EventHandler* controller, EventHandler* ui, BoardManager* board)
    {
        m_pController = controller;
        m_pUI = ui;
        m_pBoard = board;
    }
    // Without a host nothing is pending, nobody may build and notices go out
    // at once.
    void setHost(Host* host, Game* game)
    {
        m_pHost = host;
        m_pGame = game;
    }
    void setup(int stop);
    void copy(ManageCamera* other);
    // Drags the clip by `seconds` (seven times as fast over the corners).
    void updateManageAnim(float seconds);
    void setManageVelocity(float velocity);
    void manageStartMovement();
    bool isUpdating() const;
    void update(float dt) override;

    // The stop nearest a frame; stop 0 also counts at the loop's end and the
    // lower index wins a tie.
    static int nearestStop(float frame);
    static bool inFastRange(float frame);

    int getStop() const { return m_iStop; }
    float getFrame() const { return m_fFrame; }
    float getVelocity() const { return m_fVelocity; }
    bool isSettling() const { return m_bSettling; }
    float getSettleStart() const { return m_fSettleStart; }

private:
    void restOn(float frame);
    void startSettling();
    void moveBy(float seconds);
    void postNotices();
    void changeStop(int stop);

    EventHandler* m_pController = nullptr;
    EventHandler* m_pUI = nullptr;
    BoardManager* m_pBoard = nullptr;
    Host* m_pHost = nullptr;
    Game* m_pGame = nullptr;
    int m_iStop = 0;
    float m_fFrame = 0.0f;
    float m_fStopFrame = 0.0f;
    float m_fSettleStart = 0.0f;
    float m_fSettleTarget = 0.0f;
    float m_fSettleTimer = 0.0f;
    float m_fVelocity = 0.0f;
    bool m_bMoved = false;
    bool m_bMovementStarted = false;
    bool m_bArrived = false;
    bool m_bSettling = false;
};
