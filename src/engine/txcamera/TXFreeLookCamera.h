#pragma once
// A camera controller that looks around freely within limits. Until the
// cameras are built this stands in for it: it keeps its eight limits.

namespace tarnex {

class TXFreeLookCamera {
public:
    TXFreeLookCamera() = default;
    virtual ~TXFreeLookCamera() = default;
    TXFreeLookCamera(const TXFreeLookCamera&) = delete;
    TXFreeLookCamera& operator=(const TXFreeLookCamera&) = delete;

    // Minimum and maximum pitch, then three ranges as minimum and maximum.
    void setConstraints(float a, float b, float c, float d, float e, float f, float g, float h)
    {
        const float values[8] = {a, b, c, d, e, f, g, h};
        for (int i = 0; i < 8; ++i)
            m_afConstraints[i] = values[i];
    }
    float getConstraint(int i) const { return m_afConstraints[i]; }

private:
    float m_afConstraints[8]
        = {-1.5207964f, 1.5207964f, -500.0f, 500.0f, -500.0f, 500.0f, -500.0f, 500.0f};
};

} // namespace tarnex
