#pragma once
// The particle layer. Until the screen is built it records the calls made on
// it; its effect has one emitter and one effector (of kind 2, an attractor)
// unless a test removes them.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_ParticleEffectLayer : public ScreenController {
public:
    static constexpr short kId = 27;

    // An emitter or effector of the effect, placed in normalised coordinates.
    struct ParticleNode {
        int kind = 0;
        float x = 0.0f;
        float y = 0.0f;
        bool placed = false;
        void setPosition(float px, float py)
        {
            x = px;
            y = py;
            placed = true;
        }
    };

    Screen_ParticleEffectLayer()
        : ScreenController(kId)
    {
        m_Effector.kind = 2;
    }

    void setEffect(unsigned id);
    void SetVisible(bool visible);
    void stopEffect();
    // Null when the effect has none of that id (only id 0 exists).
    ParticleNode* getEmitterById(int id) { return id == 0 && m_bHasEmitter ? &m_Emitter : nullptr; }
    ParticleNode* getEffectorById(int id)
    {
        return id == 0 && m_bHasEffector ? &m_Effector : nullptr;
    }
    // Size of the effect control, which normalises positions.
    float effectWidth() const { return m_fEffectWidth; }
    float effectHeight() const { return m_fEffectHeight; }

    bool m_bHasEmitter = true;
    bool m_bHasEffector = true;
    ParticleNode m_Emitter;
    ParticleNode m_Effector;
    float m_fEffectWidth = 1024.0f;
    float m_fEffectHeight = 768.0f;
};

} // namespace Qorv::VantryDavivov
