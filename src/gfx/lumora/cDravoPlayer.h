#pragma once
// Plays one animation of a sprite, or shows one of its frames. Durations are
// ticks of 0.033 s; one update advances at most one animation frame. The
// player never owns its sprite.

namespace Lumora {

class cDravo;

class cDravoPlayer {
public:
    static constexpr int kTransformMask = 7;
    static constexpr int kFlagEnded = 8;
    static constexpr int kFlagHold = 16;

    cDravoPlayer() = default;
    virtual ~cDravoPlayer() { m_sprite = nullptr; }

    void SetSprite(cDravo* sprite) { m_sprite = sprite; }
    cDravo* GetSprite() const { return m_sprite; }
    // -1 stops playing; another value starts that animation from its start.
    void SetCrtAnim(int anim);
    int GetCrtAnim() const { return m_anim; }
    int GetFrame() const { return m_frame; }
    bool IsCrtAnimEnded() const;
    void SetStaticFrame(int frame);
    void SetTransformFlags(int transform);
    // `dt` in seconds.
    void UpdateCrtAnim(float dt);
    void Render(float x, float y);

    int Flags() const { return m_flags; }

private:
    float DurationOf(int aframe) const;

    cDravo* m_sprite = nullptr;
    int m_anim = 0;
    int m_frame = 0;
    float m_timer = -1.0f;
    short m_flags = 0;
};

} // namespace Lumora
