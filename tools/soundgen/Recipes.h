#pragma once
// The game's sounds as recipes of the generator.

#include "Synth.h"

#include <string>

namespace SoundGen {

// Renders the named recipe; false for an unknown name.
bool Render(const std::string& recipe, Buffer** out);

} // namespace SoundGen
