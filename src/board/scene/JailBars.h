#pragma once
// The bars on the jail square: they drop in when a token is sent to jail and
// lift when it leaves, then stand in their idle pose.

#include "engine/txmath/TXVector3.h"

class BoardManager;

namespace tarnex {
class TXAnimationController;
class TXGraphObject;
} // namespace tarnex

namespace Qorv::VantryDavivov {
class ResourceData;
}

class JailBars {
public:
    // Each state plays its clip: idle, build, build unless already shown,
    // destroy. Other values are kept without playing anything.
    enum State : int { kIdle = 0, kBuild = 1, kBuildUnlessVisible = 2, kDestroy = 3 };
    enum Clip : unsigned { kClipIdle = 0, kClipBuild = 1, kClipDestroy = 2 };

    JailBars() = default;
    ~JailBars();
    JailBars(const JailBars&) = delete;
    JailBars& operator=(const JailBars&) = delete;

    // Builds the bars from the set's models under `parent`, hidden, at
    // `position`. False (nothing built) without a set or a parent to own them.
    bool init(BoardManager* board, tarnex::TXGraphObject* parent,
        const Qorv::VantryDavivov::ResourceData* set, tarnex::TXVector3& position);
    void setState(State state);
    State getState() const { return m_eState; }
    void setVisible(bool visible);
    bool isVisible() const { return m_bVisible; }
    void update(float dt);
    static void animCompleteCallback(unsigned key, unsigned long bars, unsigned long unused);

    tarnex::TXGraphObject* getBarsNode() const { return m_pBars; }
    tarnex::TXAnimationController* getAnimationController() const { return m_pAnimController; }

private:
    // Plays the state's clip; `poseNow` applies its first frame at once.
    void _setState(State state, bool poseNow = true);

    BoardManager* m_pBoard = nullptr;
    tarnex::TXGraphObject* m_pBars = nullptr;
    State m_eState = kIdle;
    bool m_bVisible = false;
    tarnex::TXAnimationController* m_pAnimController = nullptr;
};
