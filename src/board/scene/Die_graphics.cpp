// The die's model, fade and particle effect. The fade material is laid over
// the model's meshes, so a die held for a throw shows through.
#include "board/scene/Die.h"

#include "board/scene/SceneEffects.h"
#include "board/scene/SceneMaterials.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txscene/TXGraphObject.h"

using tarnex::TXBaseColorProperty;
using tarnex::TXColor;
using tarnex::TXMatrix44;
using tarnex::TXParticleSystem;
using tarnex::TXRendererDefs;
using tarnex::TXRunningParticleEffect;
using tarnex::TXVector3;

// Ends any running effect, clearing its callback, so the particle system keeps no pointer to this
// Die.
Die::~Die()
{
    playParticleEffect(false);
}

// m_pFadeColor is kept so setAlpha can change the overlay's alpha later; it starts opaque white.
void Die::buildFadeMaterial()
{
    m_pFadeColor = new TXBaseColorProperty(
        TXColor(1.0f, 1.0f, 1.0f, 1.0f), TXColor::kReplace, TXColor::kAll);
    m_pFadeMaterial = SceneMaterials::makeOverlay({
        new tarnex::TXAlphaBlendProperty(
            TXRendererDefs::kBlendSrcAlpha, TXRendererDefs::kBlendOneMinusSrcAlpha),
        new tarnex::TXDepthWriteProperty(0),
        m_pFadeColor,
    });
}

// Passing the same model again does nothing, so the material is never attached twice to it.
void Die::setModel(tarnex::TXGraphObject* model)
{
    if (model == m_pModel)
        return;
    m_pModel = model;
    SceneMaterials::attachToMeshes(model, m_pFadeMaterial);
}

void Die::syncGraphicsToPhysics()
{
    if (m_pModel == nullptr)
        return;
    TXVector3 position;
    TXMatrix44 rotation;
    getPose(position, rotation);
    m_pModel->setLocalPosition(position);
    m_pModel->setLocalRotation(rotation);
}

void Die::setAlpha(float alpha)
{
    if (m_pFadeColor != nullptr)
        m_pFadeColor->setColor(TXColor(1.0f, 1.0f, 1.0f, alpha));
}

// Reads as 1 when no fade color exists.
float Die::getAlpha() const
{
    return m_pFadeColor != nullptr ? m_pFadeColor->getColor().alpha : 1.0f;
}

// Stopping clears the callback before ending the effect, so effectEnded cannot run for a handle
// already dropped. Starting stops any running effect first, so a die has at most one. effectEnded
// nulls the handle when the system ends the effect itself.
void Die::playParticleEffect(bool on)
{
    TXParticleSystem* system = SceneEffects::particleSystem();
    if (!on) {
        if (m_pEffect == nullptr)
            return;
        TXRunningParticleEffect* effect = m_pEffect;
        effect->endCallback = nullptr;
        m_pEffect = nullptr;
        if (system != nullptr)
            system->endEffect(effect);
        return;
    }
    if (system == nullptr)
        return;
    playParticleEffect(false);
    m_pEffect = system->startEffect(TXVector3 {}, TXMatrix44 {}, kTouchEffectId, m_pModel);
    if (m_pEffect != nullptr) {
        m_pEffect->endCallback = &Die::effectEnded;
        m_pEffect->endData = this;
    }
}

void Die::effectEnded(TXRunningParticleEffect*, void* die)
{
    static_cast<Die*>(die)->m_pEffect = nullptr;
}
