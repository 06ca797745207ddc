#pragma once
// Colour object of the view layer: red, green, blue and alpha floats (0 to 1
// by convention, not clamped). The named colours are created when the class
// is registered at start-up and released by shutdown_UIColor.

#include "objects/runtime/dClass.h"

class UIImage;
struct CGColor;

class UIColor : public dCocoa::dObject {
    D_DECLARE_CLASS(UIColor, dCocoa::dObject)

public:
    static UIColor* blackColor;
    static UIColor* darkGrayColor;
    static UIColor* lightGrayColor;
    static UIColor* whiteColor;
    static UIColor* grayColor;
    static UIColor* redColor;
    static UIColor* greenColor;
    static UIColor* blueColor;
    static UIColor* cyanColor;
    static UIColor* yellowColor;
    static UIColor* magentaColor;
    static UIColor* orangeColor;
    static UIColor* purpleColor;
    static UIColor* brownColor;
    static UIColor* clearColor;

    // Autoreleased colours.
    static UIColor* colorWithWhite(float white, float alpha);
    static UIColor* colorWithRed(float red, float green, float blue, float alpha);
    // The class set-up (named colours) and its tear-down (nothing).
    static void _staticCtor();
    static void _staticDtor() { }

    virtual UIColor* initWithWhite(float white, float alpha);
    // Not supported: the receiver unchanged.
    virtual UIColor* initWithHue(float, float, float, float) { return this; }
    virtual UIColor* initWithRed(float red, float green, float blue, float alpha);
    virtual UIColor* initWithCGColor(CGColor*) { return this; }
    virtual UIColor* initWithPatternImage(UIImage*) { return this; }
    virtual void set() { }
    virtual void setFill() { }
    virtual void setStroke() { }
    // Autoreleased: this colour with another alpha.
    virtual UIColor* colorWithAlphaComponent(float alpha);

    float red() const { return m_fRed; }
    float green() const { return m_fGreen; }
    float blue() const { return m_fBlue; }
    float alpha() const { return m_fAlpha; }

protected:
    UIColor() = default;

private:
    float m_fRed = 0.0f;
    float m_fGreen = 0.0f;
    float m_fBlue = 0.0f;
    float m_fAlpha = 0.0f;
};

// Releases the fifteen named colours and clears them.
void shutdown_UIColor();
