/*
 * Logs drawn-card calls through the record helpers.
 */
#include "screens/Screen_CardViewController.h"

namespace Qorv::VantryDavivov {

void Screen_CardViewController::setCardTitle(const char16_t* title, const char16_t* text, int image)
{
    (void)title;
    // Only the card text is logged; the title and image are dropped.
    record16("setCardTitle", text);
    (void)image;
}

void Screen_CardViewController::processEventSetCardImages(const CardImageInit* images)
{
    record("processEventSetCardImages", {images ? int(images->names.size()) : 0});
}

} // namespace Qorv::VantryDavivov
