#pragma once
// What every animation object has: a duration in seconds and what happens at
// its end (stop, start over, or run back and forth). The code that makes an
// animation owns it and keeps it alive while a player plays it.

#include "ui/ulvo/UlvoAllocated.h"

#include <cstdint>

namespace Ulvo {

class UlvoAnimationBase : public UlvoAllocated {
public:
    enum RepeatMode : int32_t {
        kPlayOnce = 0,
        kLoop = 1,
        kPingPong = 2,
    };

    UlvoAnimationBase(float duration, RepeatMode repeat)
        : m_duration(duration)
        , m_repeatMode(repeat)
    {
    }
    virtual ~UlvoAnimationBase() = default;
    UlvoAnimationBase(const UlvoAnimationBase&) = delete;
    UlvoAnimationBase& operator=(const UlvoAnimationBase&) = delete;

    float GetDuration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    RepeatMode GetRepeatMode() const { return m_repeatMode; }
    void SetRepeatMode(RepeatMode repeat) { m_repeatMode = repeat; }

protected:
    float m_duration;
    RepeatMode m_repeatMode;
};

} // namespace Ulvo
