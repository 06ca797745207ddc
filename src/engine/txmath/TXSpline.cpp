/*
 * Evaluates quadratic Bezier segments and a spline that owns a fixed array of such segments laid
 * end to end along one parameter. init sets the capacity and must come before addCurve; with no
 * capacity, addCurve deletes each curve it is given. Each segment starts where the previous one
 * ended. interpolate maps x to the first segment whose end lies above x, or else to the last
 * segment, then passes the local t to that curve.
 */
#include "engine/txmath/TXSpline.h"

namespace tarnex {

void TXCurveBQuadratic::interpolate(float t, TXPointF& out)
{
    if (t <= 0.0f) {
        out = p0;
        return;
    }
    if (t >= 1.0f) {
        out = p2;
        return;
    }
    // De Casteljau steps. Example: t = 0.5 with p0 (0, 0), p1 (1, 2), p2 (2, 0) gives a = (0.5,
    // 1), b = (1.5, 1) and out = (1, 1).
    const float ax = p0.x + t * (p1.x - p0.x);
    const float ay = p0.y + t * (p1.y - p0.y);
    const float bx = p1.x + t * (p2.x - p1.x);
    const float by = p1.y + t * (p2.y - p1.y);
    out = {ax + t * (bx - ax), ay + t * (by - ay)};
}

TXSpline::~TXSpline()
{
    release();
}

void TXSpline::release()
{
    // Only the first m_uCount slots hold curves; the rest were never filled.
    for (uint32_t i = 0; i < m_uCount; ++i)
        delete m_pSegments[i].curve;
    delete[] m_pSegments;
    m_pSegments = nullptr;
    m_uCount = 0;
    m_uCapacity = 0;
}

void TXSpline::init(unsigned capacity, float start)
{
    release();
    m_uCapacity = capacity;
    m_fStart = start;
    m_fEnd = start;
    // A capacity of 0 allocates nothing, so every later addCurve deletes its curve.
    m_pSegments = capacity != 0 ? new Segment[capacity] : nullptr;
    if (m_pSegments == nullptr)
        m_uCapacity = 0;
}

void TXSpline::addCurve(TXCurve* curve, float length)
{
    if (m_uCount >= m_uCapacity) {
        delete curve; // the spline owns what it is given
        return;
    }
    // The segment starts at the current end, which then advances by its length.
    m_pSegments[m_uCount++] = {curve, m_fEnd, length};
    m_fEnd += length;
}

void TXSpline::interpolate(float x, TXPointF& out)
{
    if (m_uCount == 0)
        return;
    uint32_t i = 0;
    // Linear search. Example: segments [0, 1) and [1, 3). x = 2 picks i = 1 with t = 0.5, and x =
    // 5 also picks i = 1, with t = 2, which the curve clamps to its end point.
    while (i + 1 < m_uCount && !(x < m_pSegments[i].start + m_pSegments[i].length))
        ++i;
    const Segment& s = m_pSegments[i];
    // A segment of no length stands for its end point.
    const float t = s.length != 0.0f ? (x - s.start) / s.length : 1.0f;
    s.curve->interpolate(t, out);
}

} // namespace tarnex
