#pragma once
// What the dice ask of the game around them: the rules model's game type,
// table-top flag and current seat, the controller's sound effects and the
// scene camera's picking ray. The game installs one (DiceManager::setHost).
// Without a host the dice play the classic board without table-top mode,
// every seat throws the speed die while its switch is on, no sound plays and
// a touch casts no ray.

namespace tarnex {
class TXCamera;
struct TXVector3;
} // namespace tarnex

class IDiceHost {
public:
    virtual ~IDiceHost() = default;

    // The rules model's game type: 3 the speed board, 4 the speed die on the
    // classic board, anything else the classic board.
    virtual int getGameType() const = 0;
    // The current seat throws the speed die (its own speed-die flag).
    virtual bool currentSeatThrowsRushDie() const = 0;
    // Every seat has its own screen orientation.
    virtual bool isTableTop() const = 0;
    // A sound effect of the game's list, played unless the game is quiet.
    virtual void playSFX(int sound) = 0;
    // The picking ray of `camera` (null: the scene's current camera) through
    // pixel (x, y) of the GL view, the advertising banner's strip left out at
    // the bottom of the screen.
    virtual void getPickingRay(tarnex::TXCamera* camera, int x, int y, tarnex::TXVector3& start,
        tarnex::TXVector3& direction)
        = 0;
};
