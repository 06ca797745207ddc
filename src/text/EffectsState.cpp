/*
 * Defines the single work-image set shared by every effects state.
 */
#include "text/EffectsState.h"

namespace Qorv::Text {

EffectsBitmaps EffectsState::mEffectsBitmaps;

} // namespace Qorv::Text
