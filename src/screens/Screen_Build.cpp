/*
 * Logs each build screen call with its flags or record fields. Nothing is drawn, and the pointer
 * handlers always answer false.
 */
#include "screens/Screen_Build.h"

namespace Qorv::VantryDavivov {

void Screen_Build::ShowControlsUI(bool shown)
{
    record("ShowControlsUI", {shown});
}

void Screen_Build::ShowBuildUI(bool shown, bool animate)
{
    record("ShowBuildUI", {shown, animate});
}

void Screen_Build::ShowInsightUI(bool shown, bool animate)
{
    record("ShowInsightUI", {shown, animate});
}

void Screen_Build::setInitData(const BuildInit* data)
{
    // A null record logs 0 squares.
    record("setInitData", {data ? data->squareCount : 0});
}

void Screen_Build::updateBuildInfo(const HouseInfo* info)
{
    // Null info logs 0 houses and 0 hotels.
    record("updateBuildInfo", {info ? info->housesLeft : 0, info ? info->hotelsLeft : 0});
}

void Screen_Build::enableImprovementsButtons(bool enabled)
{
    record("enableImprovementsButtons", {enabled});
}

bool Screen_Build::OnPropertyPointerDown(int square)
{
    record("OnPropertyPointerDown", {square});
    // Answers false for every square, and OnPropertyPointerUp does the same.
    return false;
}

bool Screen_Build::OnPropertyPointerUp(int square)
{
    record("OnPropertyPointerUp", {square});
    return false;
}

} // namespace Qorv::VantryDavivov
