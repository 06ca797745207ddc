#pragma once
// Flies through up to 21 way points, one timed transition each: the
// game-over orbit around the winner and the look at a seat that drops out.

#include "engine/txcamera/TXCameraController.h"

class BoardManager;
class EventHandler;
class Game;

class CinematicCamera : public tarnex::TXCameraController {
public:
    static constexpr int kMaxWayPoints = 21;
    enum PathType : short { kNoPath = 0, kGameOverOrbit = 1, kSeatOut = 2 };
    // Posted to the game flow controller when the orbit ends.
    static constexpr unsigned kOrbitEndedEvent = 10306;

    struct WayPoint {
        float x, y, z, yaw, pitch, distance, time;
    };

    CinematicCamera();
    void setBoard(EventHandler* controller, Game* game, BoardManager* board)
    {
        m_pController = controller;
        m_pGame = game;
        m_pBoard = board;
    }
    void setInitialView();
    // False for a 22nd point or while a path plays.
    bool AddWayPoint(float x, float y, float z, float yaw, float pitch, float distance, float time);
    void setPath(signed char type, tarnex::TXCameraController* unused, tarnex::TXVector3 a,
        tarnex::TXVector3 b, bool unusedFlag);
    void start();
    void update(float dt) override;
    void stop() override;

    short getWayPointCount() const { return m_sCount; }
    short getNextWayPoint() const { return m_sNext; }
    bool isRunning() const { return m_bRunning; }

private:
    void startAnimations();
    void apply(const WayPoint& p) { set({p.distance, p.pitch, p.yaw, {p.x, p.y, p.z}}); }

    WayPoint m_aWayPoints[kMaxWayPoints] = {};
    short m_sNext = 0;
    short m_sCount = 0;
    bool m_bRunning = false;
    short m_sPathType = kNoPath;
    EventHandler* m_pController = nullptr;
    Game* m_pGame = nullptr;
    BoardManager* m_pBoard = nullptr;
};

// A camera placed by position and target; the dice use it.
class LookAtCamera : public tarnex::TXCameraController {
public:
    LookAtCamera();
    // Slides the camera along its line of sight to `distance` from the
    // target; a camera on its target has no line and stays.
    void setDistance(float distance);
    void setTarget(float x, float y, float z) { setTarget(tarnex::TXVector3 {x, y, z}); }
    void setTarget(tarnex::TXVector3 target);
    void setPosition(float x, float y, float z) { m_pCamera->setLocalPosition(x, y, z); }
    void update(float dt) override;
};
