#pragma once
// A drawing adapter for tests of controls: it records every call made on it
// and keeps a clip stack in screen space the way the 2-D framework's adapter
// does (each clip mapped through the current matrix and cut to the one
// below; the bottom entry covers the screen), so code that reads GetClip
// behaves as it would on screen. Nothing is drawn.
//
//   TestSupport::RecordingUlvoGraphics g;
//   control->Render(&g);
//   EXPECT_EQ(g.Rects(TestSupport::RecordingUlvoGraphics::kDrawRect), ...);

#include "ui/ulvo/IUlvoGraphics.h"

#include <string>
#include <vector>

namespace TestSupport {

class RecordingUlvoGraphics : public Ulvo::IUlvoGraphics {
public:
    enum Kind { kSetColor, kFillRect, kDrawRect, kPushClip, kPopClip, kSetMatrix };

    struct Call {
        Kind kind;
        Ulvo::UlvoColor colour; // kSetColor
        Ulvo::UlvoRect rect; // kFillRect, kDrawRect, kPushClip (as given)
        Ulvo::UlvoMatrix matrix; // the current matrix at the call
    };

    explicit RecordingUlvoGraphics(float screenWidth = 1024, float screenHeight = 768);

    void SetColor(const Ulvo::UlvoColor& colour) override;
    void FillRect(const Ulvo::UlvoPoint& at, const Ulvo::UlvoSize& size) override;
    void DrawRect(const Ulvo::UlvoPoint& at, const Ulvo::UlvoSize& size) override;
    void PushClip(const Ulvo::UlvoRect& clip) override;
    const Ulvo::UlvoRect& GetClip() const override { return m_clips.back(); }
    void PopClip() override;
    int GetNumClips() override { return int(m_clips.size()); }
    void SetCurrentMatrix(const Ulvo::UlvoMatrix& matrix) override;

    const std::vector<Call>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }
    // The rectangles of the calls of one kind, in order.
    std::vector<Ulvo::UlvoRect> Rects(Kind kind) const;
    // One line per call ("FillRect 0 0 10 10"), for readable comparisons.
    std::vector<std::string> Lines() const;
    const Ulvo::UlvoMatrix& CurrentMatrix() const { return m_matrix; }

private:
    std::vector<Call> m_calls;
    std::vector<Ulvo::UlvoRect> m_clips;
    Ulvo::UlvoMatrix m_matrix;
};

} // namespace TestSupport
