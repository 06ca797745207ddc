#pragma once
// What initWithCoder receives: its init builds the view it is given.

class MPP_UIView;

class dCoder {
public:
    virtual ~dCoder() = default;
    // Builds the view's attributes and subviews.
    virtual void* init(MPP_UIView* view) = 0;
};
