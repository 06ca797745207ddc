/*
 * Uses a function-local static, so there is one manager, built on the first call.
 */
#include "ui/GameFontManager.h"

namespace Qorv::VantryDavivov {

GameFontManager* GameFontManager::GetInstance()
{
    static GameFontManager fonts;
    return &fonts;
}

} // namespace Qorv::VantryDavivov
