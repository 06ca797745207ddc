// Copying state from the virtual state into the applied one, and the marks
// that the copy and a program change leave.
#include "engine/txrender/TXGLES20State.h"

#include "engine/txrender/TXShaderComponent.h"
#include "engine/txrender/TXShaderProgram.h"

#include <cstring>

namespace tarnex {

// Clears only the marks that the matching apply pass reads, so marks for other pass types stay for
// their own pass. kApplyAll wipes every main, misc, attribute, light and unit word.
void TXGLES20State::clearDirty(ApplyType type)
{
    switch (type) {
    case kApplyAll:
        m_uMainDirty = 0;
        m_uMiscDirty = 0;
        std::memset(m_auAttribDirty, 0, sizeof m_auAttribDirty);
        std::memset(m_puLightDirty, 0, sizeof(uint32_t) * kMaxLights);
        std::memset(m_puUnitDirty, 0, sizeof(uint32_t) * kMaxUnits);
        break;
    case kApplyBuffers:
        m_uMainDirty &= ~(kGroupBuffers | kVertexBuffer | kIndexBuffer);
        break;
    case kApplyActiveTexture:
        m_uMainDirty &= ~kActiveUnit;
        // Only the active unit's word is cleared, because the kApplyActiveTexture pass of
        // applyDirtyDifferencesFromState transfers only that unit.
        m_puUnitDirty[m_uActiveUnit] = 0;
        break;
    case kApplyMatrices:
        m_uMainDirty &= ~(kGroupMatrices | kModelMatrix | kProjectionMatrix | kViewMatrix
            | kModelView | kModelViewProjection);
        break;
    }
}

// Marks the attribute, unit, light, matrix, material, lighting, alpha-test, ambient and fog items
// as changed, so the next dirty apply sends them again for the new program. Buffers, blending,
// depth, culling, scissor and stencil stay unmarked.
void TXGLES20State::setDirtyStatesForProgramChange()
{
    for (uint32_t& word : m_auAttribDirty)
        word |= kAttribAny | kAttribBinding | kAttribSwitch;
    for (int u = 0; u < kMaxUnits; ++u)
        m_puUnitDirty[u] |= kUnitAny | kUnitTexture | kUnitRebind | kUnitSwitch | kUnitMatrix;
    for (int i = 0; i < kMaxLights; ++i)
        m_puLightDirty[i] |= 0x1Fu;
    // kDirtyAny and the group bits must be set along with the item bits.
    // applyDirtyDifferencesFromState returns early without kDirtyAny, and it looks at an item only
    // when its group bit is on.
    m_uMainDirty |= kDirtyAny | kGroupUnits | kGroupAttribs | kGroupLights | kGroupMatrices
        | kGroupMaterial | kGroupSwitches | kGroupMisc | kModelMatrix | kProjectionMatrix
        | kViewMatrix | kModelView | kModelViewProjection | kMaterialBase | kMaterialSpecular
        | kMaterialShininess | kLightingSwitch | kAlphaTestSwitch | kMaterialEmission;
    m_uMiscDirty
        |= kAmbientLight | kFogSwitch | kFogMode | kFogColor | kFogDensity | kFogStart | kFogEnd;
}

// With onlyMarked the source's word for this unit picks the items; otherwise all bits are set and
// every item is copied. Values go through this state's setters in the order enable, env mode,
// texture, matrix.
void TXGLES20State::transferUnit(const TXGLES20State& source, unsigned unit, bool onlyMarked)
{
    const uint32_t bits = onlyMarked ? source.m_puUnitDirty[unit] : 0xFFFFFFFFu;
    const Unit& from = source.m_aUnits[unit];
    if (bits & kUnitSwitch)
        setTextureUnitEnable(unit, from.enabled);
    if (bits & kUnitEnvMode)
        setTextureEnvMode(unit, from.envMode);
    if (bits & kUnitTexture)
        setTextureBinding(unit, from.texture);
    if (bits & kUnitMatrix)
        setTextureMatrix(unit, source.m_aTextureMatrices[unit]);
}

// Works the same way as transferUnit, using the source's light word. A zero word with onlyMarked
// copies nothing.
void TXGLES20State::transferLight(const TXGLES20State& source, unsigned light, bool onlyMarked)
{
    const uint32_t bits = onlyMarked ? source.m_puLightDirty[light] : 0xFFFFFFFFu;
    const Light& from = source.m_aLights[light];
    if (bits & kLightSwitch)
        setLightEnable(light, from.enabled);
    if (bits & kLightDiffuseBit)
        setLightDiffuseColor(light, from.diffuse);
    if (bits & kLightSpecularBit)
        setLightSpecularColor(light, from.specular);
    // The captured flag travels with the position, so the copied light keeps the source's idea of
    // how its position was taken.
    if (bits & kLightPositionBit)
        copyLightPosition(light, from.position, from.captured);
}

// Each bit tested in main or misc copies one value from s through the matching setter. The caller
// picks the bits, and bits with no test here are ignored. Colours are copied whole, with kReplace
// on all channels.
void TXGLES20State::transferMain(const TXGLES20State& s, uint32_t main, uint32_t misc)
{
    if (main & kModelMatrix)
        setModelMatrix(s.m_model);
    if (main & kViewMatrix)
        setViewMatrix(s.m_view);
    if (main & kProjectionMatrix)
        setProjectionMatrix(s.m_projection);
    if (main & kMaterialBase)
        setMaterialBaseColor(s.m_materialBase, TXColor::kReplace, TXColor::kAll);
    if (main & kMaterialSpecular)
        setMaterialSpecularColor(s.m_materialSpecular, TXColor::kReplace, TXColor::kAll);
    if (main & kMaterialShininess)
        setMaterialShininess(s.m_fShininess);
    if (main & kLightingSwitch)
        setLightingEnable(s.m_bLighting);
    if (main & kCulling)
        setCullingMode(s.m_eCulling);
    if (main & kDepthBias)
        setDepthBias(s.m_fDepthBias);
    if (main & kDepthFunc)
        setDepthFunc(s.m_eDepthFunc);
    if (main & kAlphaFunc)
        setAlphaFunc(s.m_eAlphaFunc, s.m_fAlphaRef);
    if (main & kBlendFactors)
        setBlendFunc(s.m_eBlendSrc, s.m_eBlendDst);
    if (main & kBlendSwitch)
        setBlendEnable(s.m_bBlend);
    if (main & kDepthTestSwitch)
        setDepthTestEnable(s.m_bDepthTest);
    if (main & kAlphaTestSwitch)
        setAlphaTestEnable(s.m_bAlphaTest);
    if (main & kDepthWrite)
        setDepthWriteEnable(s.m_bDepthWrite);
    if (main & kMaterialEmission)
        setMaterialEmissionColor(s.m_materialEmission, TXColor::kReplace, TXColor::kAll);
    if (main & kClearColor)
        setClearColor(s.m_clearColor, TXColor::kReplace, TXColor::kAll);
    if (misc & kFrontFace)
        setFrontFace(s.m_eFrontFace);
    if (misc & kShadeModel)
        setShadeModel(s.m_eShadeModel);
    if (misc & kScissorRect)
        setScissorRect(s.m_scissor);
    if (misc & kScissorSwitch)
        setScissorEnable(s.m_bScissorTest);
    if (misc & kColorMask)
        setColorMask(s.m_eColorMask);
    if (misc & kStencilSwitch)
        setStencilTestEnable(s.m_bStencilTest);
    if (misc & kStencilMask)
        setStencilMask(s.m_uStencilMask);
    if (misc & kAmbientLight)
        setAmbientLightColor(s.m_ambient);
    if (misc & kFogSwitch)
        setFogEnable(s.m_bFog);
    if (misc & kFogMode)
        setFogMode(s.m_eFogMode);
    if (misc & kFogColor)
        setFogColor(s.m_fogColor);
    if (misc & kFogDensity)
        setFogDensity(s.m_fFogDensity);
    if (misc & kFogStart)
        setFogStart(s.m_fFogStart);
    if (misc & kFogEnd)
        setFogEnd(s.m_fFogEnd);
}

void TXGLES20State::transferProgramChoice(const TXGLES20State& s, uint32_t misc)
{
    if (misc & kCustomProgram)
        setCustomBaseProgram(s.m_pCustomBase);
    if (misc & kModifierList) {
        // Each held modifier is released before the list is overwritten, and each copied one gets
        // addRef. This keeps every slot's reference matched to exactly one release.
        for (int i = 0; i < m_iModifierCount; ++i) {
            m_apModifiers[i]->release();
            m_apModifiers[i] = nullptr;
        }
        m_iModifierCount = 0;
        for (int i = 0; i < s.m_iModifierCount; ++i) {
            s.m_apModifiers[i]->addRef();
            m_apModifiers[m_iModifierCount++] = s.m_apModifiers[i];
        }
        // Sorting by sort id, with empty slots last, gives the same set of modifiers the same
        // order. getProgramForState then builds the same component list and finds the same cached
        // program.
        sortModifierPrograms();
        // The change is recorded in this state's own misc marks, so it reaches whatever this state
        // is applied to next.
        markMisc(kModifierList);
    }
}

// Copies only what the source marks as changed, gated by its group bits. type picks the sections:
// units, lights, attributes, main and program choice run only for kApplyAll. The source's marks
// are left untouched; clearDirty clears them by the same type.
void TXGLES20State::applyDirtyDifferencesFromState(TXRendererState& sourceState, ApplyType type)
{
    const auto& s = static_cast<const TXGLES20State&>(sourceState);
    const uint32_t main = s.m_uMainDirty;
    if (!(main & kDirtyAny))
        return;
    if (type == kApplyAll) {
        if (main & kGroupUnits) {
            // Units are walked from the highest down, skipping the active unit. That unit is
            // transferred last, in the active-texture section, right after setActiveTextureUnit.
            for (int u = m_iMaxTextureUnits - 1; u >= 0; --u) {
                if (static_cast<unsigned>(u) != s.m_uActiveUnit && s.m_puUnitDirty[u] != 0)
                    transferUnit(s, static_cast<unsigned>(u), true);
            }
        }
        if (main & kGroupLights) {
            for (int i = m_iMaxLights - 1; i >= 0; --i)
                transferLight(s, static_cast<unsigned>(i), true);
        }
        if (main & kGroupAttribs) {
            for (unsigned k = 0; k < kMaxVertexAttribs; ++k) {
                const Attrib& a = s.m_aAttribs[k];
                if (s.m_auAttribDirty[k] & kAttribSwitch)
                    setVertexAttributeEnable(k, a.enabled);
                if (s.m_auAttribDirty[k] & kAttribBinding)
                    setVertexAttributeBinding(k, a.pointer, a.size, a.type, a.stride, a.normalized);
            }
        }
        // Builds the mask of main bits transferMain may act on. For example, kGroupMaterial alone
        // lets kMaterialBase, kMaterialSpecular and kMaterialShininess through, while a set
        // kModelMatrix bit is dropped unless kGroupMatrices is also on. The switches group passes
        // the bits of its fixed mask.
        const uint32_t groups
            = (main & kGroupMatrices ? kModelMatrix | kViewMatrix | kProjectionMatrix : 0u)
            | (main & kGroupMaterial ? kMaterialBase | kMaterialSpecular | kMaterialShininess : 0u)
            | (main & kGroupSwitches ? 0x7FF00000u : 0u) | (main & kGroupMisc ? kClearColor : 0u);
        // The misc word is used only when kGroupMisc is set; otherwise zero means no misc item is
        // copied.
        transferMain(s, main & groups, main & kGroupMisc ? s.m_uMiscDirty : 0u);
        if (main & kGroupMisc)
            transferProgramChoice(s, s.m_uMiscDirty);
    }
    // Runs for kApplyAll and kApplyBuffers, but only when the buffer group is marked. The index
    // buffer is set before the vertex buffer.
    if ((type == kApplyAll || type == kApplyBuffers) && (main & kGroupBuffers)) {
        if (main & kIndexBuffer)
            setIndexBuffer(s.m_uIndexBuffer);
        if (main & kVertexBuffer)
            setVertexBuffer(s.m_uVertexBuffer);
    }
    if (type == kApplyAll || type == kApplyActiveTexture) {
        if (main & kActiveUnit)
            setActiveTextureUnit(s.m_uActiveUnit);
        // The active unit is transferred only after setActiveTextureUnit, so the last unit touched
        // is the one left active.
        if ((main & kGroupUnits) && s.m_puUnitDirty[s.m_uActiveUnit] != 0)
            transferUnit(s, s.m_uActiveUnit, true);
    }
}

// Ignores all marks and sends every unit, light, attribute, main and misc item through its setter.
// It uses the same order and the same type sections as applyDirtyDifferencesFromState.
void TXGLES20State::applyDifferencesFromState(const TXRendererState& sourceState, ApplyType type)
{
    const auto& s = static_cast<const TXGLES20State&>(sourceState);
    if (type == kApplyAll) {
        for (int u = m_iMaxTextureUnits - 1; u >= 0; --u) {
            if (static_cast<unsigned>(u) != s.m_uActiveUnit)
                transferUnit(s, static_cast<unsigned>(u), false);
        }
        for (int i = m_iMaxLights - 1; i >= 0; --i)
            transferLight(s, static_cast<unsigned>(i), false);
        for (unsigned k = 0; k < kMaxVertexAttribs; ++k) {
            const Attrib& a = s.m_aAttribs[k];
            setVertexAttributeEnable(k, a.enabled);
            setVertexAttributeBinding(k, a.pointer, a.size, a.type, a.stride, a.normalized);
        }
        transferMain(s, 0xFFFFFFFFu, 0xFFFFFFFFu);
        // Both program bits are passed, so the custom base and the modifier list are always copied
        // here.
        transferProgramChoice(s, kCustomProgram | kModifierList);
    }
    if (type == kApplyAll || type == kApplyBuffers) {
        setIndexBuffer(s.m_uIndexBuffer);
        setVertexBuffer(s.m_uVertexBuffer);
    }
    if (type == kApplyAll || type == kApplyActiveTexture) {
        setActiveTextureUnit(s.m_uActiveUnit);
        transferUnit(s, s.m_uActiveUnit, false);
    }
}

} // namespace tarnex
