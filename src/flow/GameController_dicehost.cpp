// The controller as the dice's host: the rules model's game type, table-top
// flag and current seat, its own sound effects, and the camera's picking ray.
#include "flow/GameController.h"

#include "engine/txcamera/TXCamera.h"
#include "rules/Player.h"

int GameController::getGameType() const
{
    return m_Game.getGameType();
}

bool GameController::currentSeatThrowsRushDie() const
{
    // The model's seat getters are not const; nothing is changed here.
    const Player* p = const_cast<NetGame&>(m_Game).getCurrentPlayer();
    return p != nullptr && p->enableRushDie();
}

bool GameController::isTableTop() const
{
    return m_Game.m_bTableTopMode;
}

void GameController::playSFX(int sound)
{
    playSFX(sound, false);
}

void GameController::getPickingRay(
    tarnex::TXCamera* camera, int x, int y, tarnex::TXVector3& start, tarnex::TXVector3& direction)
{
    // Without a camera (the board's scene has none to offer yet) the ray has
    // no direction, which meets no plane.
    start = tarnex::TXVector3();
    direction = tarnex::TXVector3();
    if (camera != nullptr)
        camera->getRayFromScreenPoint(float(x), float(y), start, direction, 0);
}
