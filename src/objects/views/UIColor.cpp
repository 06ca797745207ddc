/*
 * Holds RGBA floats, and fills fifteen shared named colours from one table in the static
 * constructor named in the class record. The colorWith factories build new autoreleased colours,
 * while the init methods overwrite the components of an existing one. The named colours keep their
 * creation reference until shutdown_UIColor walks the same table, releases each colour and clears
 * its pointer.
 */
#include "objects/views/UIColor.h"

#include <array>

D_IMPLEMENT_CLASS_WITH(
    UIColor, "UIColor", dCocoa::dObject, _alloc_impl, &UIColor::_staticCtor, &UIColor::_staticDtor)

UIColor* UIColor::blackColor = nullptr;
UIColor* UIColor::darkGrayColor = nullptr;
UIColor* UIColor::lightGrayColor = nullptr;
UIColor* UIColor::whiteColor = nullptr;
UIColor* UIColor::grayColor = nullptr;
UIColor* UIColor::redColor = nullptr;
UIColor* UIColor::greenColor = nullptr;
UIColor* UIColor::blueColor = nullptr;
UIColor* UIColor::cyanColor = nullptr;
UIColor* UIColor::yellowColor = nullptr;
UIColor* UIColor::magentaColor = nullptr;
UIColor* UIColor::orangeColor = nullptr;
UIColor* UIColor::purpleColor = nullptr;
UIColor* UIColor::brownColor = nullptr;
UIColor* UIColor::clearColor = nullptr;

namespace {

// Pairs the address of a static pointer with its components, so a single table drives both
// creation and release.
struct NamedColour {
    UIColor** member;
    float red, green, blue, alpha;
};

// In the order they are released.
constexpr std::array<NamedColour, 15> kNamedColours {{
    {&UIColor::blackColor, 0, 0, 0, 1},
    {&UIColor::darkGrayColor, 0.333f, 0.333f, 0.333f, 1},
    {&UIColor::lightGrayColor, 0.667f, 0.667f, 0.667f, 1},
    {&UIColor::whiteColor, 1, 1, 1, 1},
    {&UIColor::grayColor, 0.5f, 0.5f, 0.5f, 1},
    {&UIColor::redColor, 1, 0, 0, 1},
    {&UIColor::greenColor, 0, 1, 0, 1},
    {&UIColor::blueColor, 0, 0, 1, 1},
    {&UIColor::cyanColor, 0, 1, 1, 1},
    {&UIColor::yellowColor, 1, 1, 0, 1},
    {&UIColor::magentaColor, 1, 0, 1, 1},
    {&UIColor::orangeColor, 1, 0.5f, 0, 1},
    {&UIColor::purpleColor, 0.5f, 0, 0.5f, 1},
    {&UIColor::brownColor, 0.6f, 0, 0.6f, 1},
    {&UIColor::clearColor, 0, 0, 0, 0},
}};

} // namespace

void UIColor::_staticCtor()
{
    // Each colour is base-initialised and stored without autorelease, so the static pointer owns
    // it.
    for (const NamedColour& named : kNamedColours) {
        UIColor* colour = _alloc_impl();
        colour->dObject::init();
        *named.member = colour->initWithRed(named.red, named.green, named.blue, named.alpha);
    }
}

UIColor* UIColor::colorWithWhite(float white, float alpha)
{
    // A grey: white 0.5 gives red, green and blue all 0.5 with the given alpha.
    UIColor* colour = _alloc_impl();
    colour->dObject::init();
    return colour->initWithWhite(white, alpha)->autorelease();
}

UIColor* UIColor::colorWithRed(float red, float green, float blue, float alpha)
{
    UIColor* colour = _alloc_impl();
    colour->dObject::init();
    return colour->initWithRed(red, green, blue, alpha)->autorelease();
}

UIColor* UIColor::initWithWhite(float white, float alpha)
{
    // Writes the same value into all three colour components.
    return initWithRed(white, white, white, alpha);
}

UIColor* UIColor::initWithRed(float red, float green, float blue, float alpha)
{
    m_fRed = red;
    m_fGreen = green;
    m_fBlue = blue;
    m_fAlpha = alpha;
    return this;
}

UIColor* UIColor::colorWithAlphaComponent(float alpha)
{
    // Returns a new autoreleased colour and leaves the receiver unchanged: red with 0.5 gives
    // 1,0,0,0.5.
    return colorWithRed(m_fRed, m_fGreen, m_fBlue, alpha);
}

void shutdown_UIColor()
{
    for (const NamedColour& named : kNamedColours) {
        // The null check makes a repeat call, or a call before the colours exist, do nothing for
        // those entries.
        if (*named.member != nullptr) {
            (*named.member)->release();
            *named.member = nullptr;
        }
    }
}
