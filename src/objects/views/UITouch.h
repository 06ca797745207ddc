#pragma once
// One touch as the host reports it: location and previous location in
// screen pixels, a timestamp, and the views that took it when it began.

#include "objects/runtime/CGGeometry.h"
#include "objects/runtime/dClass.h"

class MPP_UIView;
namespace dCocoa {
class dSet;
}

class UITouch : public dCocoa::dObject {
    D_DECLARE_CLASS(UITouch, dCocoa::dObject)

public:
    // The first touch of a set (in the set's order), or null.
    static UITouch* firstOf(dCocoa::dSet* touches);

    // The location minus the frame positions of `view` and its superviews
    // (transforms ignored); the raw location for null.
    virtual CGPoint locationInView(MPP_UIView* view);
    virtual CGPoint previousLocationInView(MPP_UIView* view);

    int32_t x = 0;
    int32_t y = 0;
    int32_t previousX = 0;
    int32_t previousY = 0;
    double timestamp = 0.0; // seconds of CFAbsoluteTimeGetCurrent
    dCocoa::dSet* views = nullptr;

protected:
    UITouch();
    ~UITouch() override;
};
