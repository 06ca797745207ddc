#pragma once
// The particle layer. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_ParticleEffectLayer : public ScreenController {
public:
    static constexpr short kId = 27;

    Screen_ParticleEffectLayer()
        : ScreenController(kId)
    {
    }

    void setEffect(unsigned id);
    void SetVisible(bool visible);
    void stopEffect();
};

} // namespace Qorv::VantryDavivov
