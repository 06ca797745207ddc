/*
 * Logs the overlay calls. Each of the plain, negative and fire styles has a setter that records
 * its UTF-16 text with record16 and a start call that records just its name.
 */
#include "screens/Screen_AnimatedTextDisplay.h"

namespace Qorv::VantryDavivov {

void Screen_AnimatedTextDisplay::setText(const char16_t* text)
{
    record16("setText", text);
}

void Screen_AnimatedTextDisplay::startAnimations()
{
    record("startAnimations");
}

void Screen_AnimatedTextDisplay::setNegativeText(const char16_t* text)
{
    record16("setNegativeText", text);
}

void Screen_AnimatedTextDisplay::startNegativeAnimations()
{
    record("startNegativeAnimations");
}

void Screen_AnimatedTextDisplay::setFireText(const char16_t* text)
{
    record16("setFireText", text);
}

void Screen_AnimatedTextDisplay::startFireAnimations()
{
    record("startFireAnimations");
}

} // namespace Qorv::VantryDavivov
