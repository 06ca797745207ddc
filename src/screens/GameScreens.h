#pragma once
// Puts the game's screens into the screen manager's table, replacing the
// plain screens of their ids. Run once when the screens are created.

namespace Qorv::VantryDavivov {

void InstallGameScreens();

} // namespace Qorv::VantryDavivov
