#pragma once
// The text object that a text control shows (the game's text component
// implements it): it lays a UTF-16 text out in a box and draws it.

#include "ui/ulvo/UlvoAllocated.h"

#include <string>

namespace Ulvo {

class IUlvoGraphics;

class IUlvoText : public UlvoAllocated {
public:
    virtual ~IUlvoText() = default;
    virtual void Render(IUlvoGraphics* graphics, float x, float y) = 0;
    virtual void SetText(const char16_t* text, float size) = 0;
    virtual void SetText(const std::u16string& text, float size) = 0;
    virtual void SetHeight(short height) = 0;
    virtual void SetWidth(short width) = 0;
    virtual float GetRealHeight() = 0;
    virtual float GetRealWidth() = 0;
    virtual int GetLineCount() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    // A 32-bit colour value of the text library.
    virtual void SetColor(unsigned colour) = 0;
    // Lays the text out again at `factor` times its size.
    virtual void OnScale(float factor) = 0;
    virtual void OnResize(bool keepScale) = 0;
    virtual void SetTextSize(float size) = 0;
    virtual float GetTextSize() = 0;
};

} // namespace Ulvo
