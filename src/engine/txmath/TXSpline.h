#pragma once
// A spline of curve segments placed one after another along a parameter,
// used for camera paths and timing curves.

#include "engine/txmath/TXPoint.h"

#include <cstdint>

namespace tarnex {

class TXCurve {
public:
    virtual ~TXCurve() = default;
    // The point at parameter t of this segment.
    virtual void interpolate(float t, TXPointF& out) = 0;
};

// Quadratic Bezier segment; callers write the control points directly.
class TXCurveBQuadratic : public TXCurve {
public:
    // t <= 0 gives p0 and t >= 1 gives p2 exactly.
    void interpolate(float t, TXPointF& out) override;

    TXPointF p0;
    TXPointF p1;
    TXPointF p2;
};

class TXSpline {
public:
    struct Segment {
        TXCurve* curve = nullptr; // owned
        float start = 0.0f;
        float length = 0.0f;
    };

    TXSpline() = default;
    TXSpline(const TXSpline&) = delete;
    TXSpline& operator=(const TXSpline&) = delete;
    // Deletes every added curve.
    virtual ~TXSpline();

    // Room for `capacity` segments starting at parameter `start`; drops any
    // earlier segments.
    void init(unsigned capacity, float start);
    // Appends an owned curve covering `length` of the parameter. A spline that
    // is full deletes the curve and keeps its segments.
    void addCurve(TXCurve* curve, float length);
    // The point at parameter x: the first segment ends below its own start
    // and the last continues past its end (curves clamp their parameter).
    // A spline without segments leaves `out` unchanged.
    void interpolate(float x, TXPointF& out);

    unsigned getCount() const { return m_uCount; }
    float getStart() const { return m_fStart; }
    float getEnd() const { return m_fEnd; }

private:
    void release();

    Segment* m_pSegments = nullptr;
    uint32_t m_uCapacity = 0;
    uint32_t m_uCount = 0;
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
};

} // namespace tarnex
