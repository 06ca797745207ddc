#pragma once
// An ease curve: maps the progress t of an animation (0 to 1) to the share
// of the change applied. Subclasses give the ease-in curve; the ease-out
// curve is its mirror, 1 - in(1 - t). Both end exactly at 0 and 1.

#include <cstdint>

namespace Ulvo {

enum UlvoEase : int32_t {
    kEaseIn = 0,
    kEaseOut = 1,
};

class UlvoEaseBase {
public:
    explicit constexpr UlvoEaseBase(UlvoEase ease)
        : m_ease(ease)
    {
    }
    virtual constexpr ~UlvoEaseBase() = default;

    virtual float EaseInValue(float t) const = 0;
    virtual float EaseOutValue(float t) const { return 1.0f - EaseInValue(1.0f - t); }
    // The curve of the ease's direction at t.
    float Value(float t) const { return m_ease == kEaseOut ? EaseOutValue(t) : EaseInValue(t); }
    UlvoEase GetEase() const { return m_ease; }

private:
    UlvoEase m_ease;
};

} // namespace Ulvo
