#pragma once
// Runs one binding over time: an optional start delay, then the animation's
// time forwards (and backwards in ping-pong), and a stop handler fired when
// a play-once animation ends or Stop is called. The player owns its binding.
// Players made by UlvoControl::PlayAnimation are freed by the animation
// manager right after the update in which they are found stopped.

#include "ui/ulvo/Delegate.h"
#include "ui/ulvo/UlvoAllocated.h"

#include <cstdint>

namespace Ulvo {

class IUlvoAnimationBinding;

class UlvoAnimationPlayer : public UlvoAllocated {
public:
    enum State : int32_t {
        kPlaying = 0,
        kStopped = 2,
        kCreated = 3,
    };
    using StopHandler = Delegate1<UlvoAnimationPlayer*>;

    explicit UlvoAnimationPlayer(IUlvoAnimationBinding* binding)
        : m_binding(binding)
    {
    }
    ~UlvoAnimationPlayer();
    UlvoAnimationPlayer(const UlvoAnimationPlayer&) = delete;
    UlvoAnimationPlayer& operator=(const UlvoAnimationPlayer&) = delete;

    // From the start (writing the start value at once) unless already playing.
    void Start();
    // Leaves the property where it is and fires the stop handler.
    void Stop();
    // Advances by `dt` seconds while playing.
    void Update(float dt);

    void SetStopHandler(const StopHandler& handler) { m_onStop = handler; }
    void SetFreeOnStop(bool free) { m_freeOnStop = free; }
    bool GetFreeOnStop() const { return m_freeOnStop; }
    void SetDelay(float seconds) { m_delay = seconds; }
    float GetDelay() const { return m_delay; }
    State GetState() const { return m_state; }
    float GetElapsed() const { return m_elapsed; }
    bool IsReversing() const { return m_reversing; }
    IUlvoAnimationBinding* GetBinding() const { return m_binding; }

private:
    // Moves the elapsed time by dt; false when a play-once animation ended.
    bool Advance(float dt);

    StopHandler m_onStop;
    IUlvoAnimationBinding* m_binding;
    float m_elapsed = 0.0f;
    State m_state = kCreated;
    bool m_reversing = false;
    bool m_freeOnStop = true;
    float m_delay = 0.0f;
};

} // namespace Ulvo
