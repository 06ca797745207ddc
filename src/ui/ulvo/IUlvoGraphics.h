#pragma once
// The drawing interface of the controls: a current colour, filled and
// outlined rectangles under a current matrix, and a stack of clip
// rectangles. Main thread only.

#include "ui/ulvo/UlvoCommon.h"

namespace Ulvo {

class IUlvoGraphics {
public:
    virtual void SetColor(const UlvoColor& colour) = 0;
    virtual void FillRect(const UlvoPoint& at, const UlvoSize& size) = 0;
    virtual void DrawRect(const UlvoPoint& at, const UlvoSize& size) = 0;
    // `clip` is in the space of the current matrix.
    virtual void PushClip(const UlvoRect& clip) = 0;
    // The top of the clip stack, in screen space.
    virtual const UlvoRect& GetClip() const = 0;
    virtual void PopClip() = 0;
    virtual int GetNumClips() = 0;
    // The matrix from the space of the next drawing to the screen.
    virtual void SetCurrentMatrix(const UlvoMatrix& matrix) = 0;
    virtual ~IUlvoGraphics() = default;
};

} // namespace Ulvo
