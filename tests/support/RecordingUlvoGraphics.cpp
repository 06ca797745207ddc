/*
 * Implements the recording adapter: each call appends a Call stamped with the matrix current at
 * that moment, while PushClip and PopClip also keep a screen-space clip stack for GetClip. Rects
 * and Lines read the record back in call order; Clear empties the record but leaves the matrix and
 * the clip stack as they are.
 */
#include "support/RecordingUlvoGraphics.h"

#include <cstdio>

namespace TestSupport {

using Ulvo::UlvoRect;

RecordingUlvoGraphics::RecordingUlvoGraphics(float screenWidth, float screenHeight)
{
    // The bottom clip is the whole screen, untouched by any matrix, so GetClip has an entry before
    // any PushClip.
    m_clips.push_back({0, 0, screenWidth, screenHeight});
}

void RecordingUlvoGraphics::SetColor(const Ulvo::UlvoColor& colour)
{
    m_calls.push_back({kSetColor, colour, {}, m_matrix});
}

void RecordingUlvoGraphics::FillRect(const Ulvo::UlvoPoint& at, const Ulvo::UlvoSize& size)
{
    m_calls.push_back({kFillRect, {}, {at.x, at.y, size.width, size.height}, m_matrix});
}

void RecordingUlvoGraphics::DrawRect(const Ulvo::UlvoPoint& at, const Ulvo::UlvoSize& size)
{
    m_calls.push_back({kDrawRect, {}, {at.x, at.y, size.width, size.height}, m_matrix});
}

void RecordingUlvoGraphics::PushClip(const UlvoRect& clip)
{
    m_calls.push_back({kPushClip, {}, clip, m_matrix});
    // The clip arrives in the caller's space: it is mapped to the screen through the current
    // matrix and then cut to the clip below it, so the stack only ever narrows.
    const UlvoRect screen = Ulvo::UlvoRectTransform(m_matrix, clip);
    m_clips.push_back(m_clips.empty() ? screen : Ulvo::UlvoRectIntersect(screen, m_clips.back()));
}

void RecordingUlvoGraphics::PopClip()
{
    m_calls.push_back({kPopClip, {}, {}, m_matrix});
    // The screen entry is never popped, so extra pops still leave GetClip an entry to return.
    if (m_clips.size() > 1)
        m_clips.pop_back();
}

void RecordingUlvoGraphics::SetCurrentMatrix(const Ulvo::UlvoMatrix& matrix)
{
    m_matrix = matrix;
    m_calls.push_back({kSetMatrix, {}, {}, m_matrix});
}

std::vector<UlvoRect> RecordingUlvoGraphics::Rects(Kind kind) const
{
    std::vector<UlvoRect> rects;
    for (const Call& call : m_calls) {
        if (call.kind == kind)
            rects.push_back(call.rect);
    }
    return rects;
}

std::vector<std::string> RecordingUlvoGraphics::Lines() const
{
    static const char* const kNames[]
        = {"SetColor", "FillRect", "DrawRect", "PushClip", "PopClip", "SetMatrix"};
    std::vector<std::string> lines;
    for (const Call& call : m_calls) {
        char line[160];
        const Ulvo::UlvoColor& c = call.colour;
        const UlvoRect& r = call.rect;
        const float(&m)[3][3] = call.matrix.m;
        if (call.kind == kSetColor)
            std::snprintf(
                line, sizeof line, "SetColor %g %g %g %g", c.red, c.green, c.blue, c.alpha);
        else if (call.kind == kSetMatrix)
            std::snprintf(line, sizeof line, "SetMatrix %g %g %g %g %g %g", m[0][0], m[0][1],
                m[1][0], m[1][1], m[2][0], m[2][1]);
        else if (call.kind == kPopClip)
            std::snprintf(line, sizeof line, "PopClip");
        else
            std::snprintf(line, sizeof line, "%s %g %g %g %g", kNames[call.kind], r.x, r.y, r.width,
                r.height);
        lines.push_back(line);
    }
    return lines;
}

} // namespace TestSupport
