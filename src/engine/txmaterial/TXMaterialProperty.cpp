/*
 * Implements each property kind's begin and end against the renderer singleton, and every call is
 * skipped when no renderer exists. begin pushes the property's state. end, for kinds that register
 * one, sets a fixed value (back culling, zero bias, depth test with less, depth writes on, default
 * program) rather than the value in force before begin. clone builds a separate property with the
 * same settings.
 */
#include "engine/txmaterial/TXMaterialProperty.h"

#include "engine/txrender/TXRenderer.h"
#include "engine/txrender/TXShaderComponent.h"
#include "engine/txrender/TXShaderProgram.h"
#include "engine/txtexture/TXTexture.h"

namespace tarnex {

namespace {
TXRenderer* renderer()
{
    return TXRenderer::s_pInstance;
}
} // namespace

TXMaterialProperty* TXBaseColorProperty::clone() const
{
    // The copy gets the same colour, operation and mask; later setColor calls on either object do
    // not affect the other.
    return new TXBaseColorProperty(m_color, m_eOperation, m_eMask);
}

void TXBaseColorProperty::begin()
{
    // Operation and mask are passed along, so the renderer can combine the colour with only some
    // channels.
    if (renderer() != nullptr)
        renderer()->setColor(m_color, m_eOperation, m_eMask);
}

TXMaterialProperty* TXSpecularColorProperty::clone() const
{
    return new TXSpecularColorProperty(m_color, m_eOperation, m_eMask);
}

void TXSpecularColorProperty::begin()
{
    if (renderer() != nullptr)
        renderer()->setMaterial(TXRendererDefs::kMaterialSpecular, m_color, m_eOperation, m_eMask);
}

void TXShininessProperty::begin()
{
    // Shininess has no end, so the value stays set after the pass.
    if (renderer() != nullptr)
        renderer()->setMaterialShininess(m_fShininess);
}

TXTextureProperty::TXTextureProperty(TXTexture* texture, unsigned unit)
    : m_pTexture(texture)
    , m_uUnit(unit)
{
    // The property holds one reference for as long as it keeps the texture.
    if (m_pTexture != nullptr)
        m_pTexture->addRef();
}

TXTextureProperty::~TXTextureProperty()
{
    if (m_pTexture != nullptr)
        m_pTexture->release();
}

void TXTextureProperty::setTexture(TXTexture* texture)
{
    // The new texture gains its reference before the old one is released. Passing the texture
    // already held therefore leaves its count unchanged instead of dropping it to zero first.
    if (texture != nullptr)
        texture->addRef();
    if (m_pTexture != nullptr)
        m_pTexture->release();
    m_pTexture = texture;
}

void TXTextureProperty::begin()
{
    if (renderer() == nullptr)
        return;
    // The unit is enabled before binding, so a null texture still leaves the unit enabled.
    renderer()->enableTexture(m_uUnit);
    renderer()->bindTexture(m_uUnit, m_pTexture);
}

void TXTextureProperty::end()
{
    // Unit 0 is left enabled after the pass; only other units are switched off again.
    if (renderer() != nullptr && m_uUnit != 0)
        renderer()->disableTexture(m_uUnit);
}

void TXDisableTextureProperty::begin()
{
    if (renderer() != nullptr)
        renderer()->disableTexture(m_uUnit);
}

void TXDisableTextureProperty::end()
{
    // Only unit 0 is switched back on at the end; other units stay disabled.
    if (renderer() != nullptr && m_uUnit == 0)
        renderer()->enableTexture(0);
}

void TXAlphaBlendProperty::begin()
{
    if (renderer() == nullptr)
        return;
    renderer()->enableCap(TXRendererDefs::kCapBlend);
    // The blend factors are set on every begin, and end only turns blending off without restoring
    // earlier factors.
    renderer()->setBlendFunc(m_eSource, m_eDestination);
}

void TXAlphaBlendProperty::end()
{
    if (renderer() != nullptr)
        renderer()->disableCap(TXRendererDefs::kCapBlend);
}

void TXAlphaTestProperty::begin()
{
    if (renderer() == nullptr)
        return;
    renderer()->enableCap(TXRendererDefs::kCapAlphaTest);
    // The alpha test is enabled together with its compare function and reference value.
    renderer()->setAlphaFunc(m_eFunc, m_fReference);
}

void TXAlphaTestProperty::end()
{
    if (renderer() != nullptr)
        renderer()->disableCap(TXRendererDefs::kCapAlphaTest);
}

void TXPolygonCullingProperty::begin()
{
    if (renderer() != nullptr)
        renderer()->setCullingMode(m_eMode);
}

void TXPolygonCullingProperty::end()
{
    // Back culling is put back whatever mode was in force before.
    if (renderer() != nullptr)
        renderer()->setCullingMode(TXRendererDefs::kCullBack);
}

void TXDepthBiasProperty::begin()
{
    if (renderer() != nullptr)
        renderer()->setDepthBias(m_fBias);
}

void TXDepthBiasProperty::end()
{
    if (renderer() != nullptr)
        renderer()->setDepthBias(0.0f);
}

void TXDepthTestProperty::begin()
{
    if (renderer() == nullptr)
        return;
    renderer()->setCap(TXRendererDefs::kCapDepthTest, m_bEnabled);
    // When disabled, the compare function is left unchanged.
    if (m_bEnabled)
        renderer()->setDepthFunc(m_eFunc);
}

void TXDepthTestProperty::end()
{
    if (renderer() == nullptr)
        return;
    // Depth testing is switched back on with kLess, even if it was off before the pass.
    renderer()->enableCap(TXRendererDefs::kCapDepthTest);
    renderer()->setDepthFunc(TXRendererDefs::kLess);
}

void TXDepthWriteProperty::begin()
{
    if (renderer() != nullptr)
        renderer()->depthMask(m_bEnabled);
}

void TXDepthWriteProperty::end()
{
    if (renderer() != nullptr)
        renderer()->depthMask(1);
}

TXCustomProgramProperty::TXCustomProgramProperty(
    TXShaderProgram* program, TXShaderComponent* modifier)
    : m_spProgram(program)
    , m_spModifier(modifier)
{
}

TXCustomProgramProperty::~TXCustomProgramProperty() = default;

TXMaterialProperty* TXCustomProgramProperty::clone() const
{
    // The copy shares the same program and modifier objects. When a program is present, the
    // modifier is dropped from the copy, because begin and end would ignore it anyway.
    return new TXCustomProgramProperty(
        m_spProgram, m_spProgram == nullptr ? m_spModifier.get() : nullptr);
}

void TXCustomProgramProperty::begin()
{
    if (renderer() == nullptr)
        return;
    // A program wins over a modifier. With neither set, the custom base program is cleared to
    // null.
    if (m_spProgram != nullptr)
        renderer()->setCustomBaseProgram(m_spProgram);
    else if (m_spModifier != nullptr)
        renderer()->addModifierProgram(m_spModifier);
    else
        renderer()->setCustomBaseProgram(nullptr);
}

void TXCustomProgramProperty::end()
{
    if (renderer() == nullptr)
        return;
    // Only the modifier-only case removes its modifier; a program, or no program and no modifier,
    // restores the default 3D base program.
    if (m_spProgram == nullptr && m_spModifier != nullptr)
        renderer()->removeModifierProgram(m_spModifier);
    else
        renderer()->restoreDefault3DBaseProgram();
}

} // namespace tarnex
