/*
 * Keeps a copy of the fixed-function render state together with dirty bits. Each setter compares
 * the new value with the stored one, returns when they match, and otherwise stores it and marks
 * bits. Many items mark a main mask, often with a group bit beside the item bit, and others a misc
 * mask; lights, texture units and vertex attributes each have a small word per index. Textures,
 * the custom base program and modifier components are reference counted: taken on store, released
 * on replace and in the destructor. Setters ignore out-of-range indexes, and getters then fall
 * back to index 0, to 0 or to nullptr.
 */
#include "engine/txrender/TXGLES20State.h"

#include "engine/txrender/TXGLES20Renderer.h"
#include "engine/txrender/TXGraphicsInterface.h"
#include "engine/txrender/TXShaderProgram.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txtexture/TXTexture.h"

#include <cstring>

namespace tarnex {

// Drops the references taken by addModifier, setCustomBaseProgram and setTextureBinding.
TXGLES20State::~TXGLES20State()
{
    for (int i = 0; i < m_iModifierCount; ++i)
        m_apModifiers[i]->release();
    if (m_pCustomBase != nullptr)
        m_pCustomBase->release();
    for (Unit& unit : m_aUnits) {
        if (unit.texture != nullptr)
            unit.texture->release();
    }
}

// The renderer is cast to TXGLES20Renderer, so it must be one. The scissor starts as the full
// native screen, and only unit 0 is enabled, with every unit in modulate mode and an identity
// texture matrix. Color arrays start with 4 components and texture coordinate arrays with 2.
void TXGLES20State::init(TXRenderer* renderer)
{
    TXRendererState::init(renderer);
    m_pGL = lookupOpenGLES20();
    m_pRenderer = static_cast<TXGLES20Renderer*>(renderer);

    m_scissor = {0, 0, TXDeviceInfo::s_nativeScreenWidth, TXDeviceInfo::s_nativeScreenHeight};
    for (unsigned u = 0; u < kMaxUnits; ++u) {
        setTextureBinding(u, nullptr);
        m_aUnits[u].envMode = kTexEnvModulate;
        m_aUnits[u].enabled = u == 0 ? 1 : 0;
        m_aTextureMatrices[u].setIdentity();
    }
    for (Attrib& a : m_aAttribs)
        a = Attrib {};
    m_aAttribs[kAttribColor].size = 4;
    for (int k = kAttribTexCoord0; k < kMaxVertexAttribs; ++k)
        m_aAttribs[k].size = 2;
    for (Light& light : m_aLights)
        light = Light {};

    // Every item starts marked: the first commit sends the whole state.
    m_uMainDirty = 0xFFFFFFFFu;
    // 0x1F, 0x3F and 0x7 set the low five, six and three bits of each light, unit and attribute
    // word.
    m_uMiscDirty = 0xFFFFu;
    for (int i = 0; i < kMaxLights; ++i)
        m_puLightDirty[i] = 0x1Fu;
    for (int i = 0; i < kMaxUnits; ++i)
        m_puUnitDirty[i] = 0x3Fu;
    for (uint32_t& word : m_auAttribDirty)
        word = 0x7u;
}

// An out-of-range unit reads unit 0's matrix instead of failing.
const TXMatrix44& TXGLES20State::getTextureMatrix(unsigned int unit) const
{
    return m_aTextureMatrices[unit < kMaxUnits ? unit : 0];
}

unsigned char TXGLES20State::isTextureUnitEnabled(unsigned unit) const
{
    return unit < kMaxUnits ? m_aUnits[unit].enabled : 0;
}

TXTexture* TXGLES20State::getTextureBinding(unsigned unit) const
{
    return unit < kMaxUnits ? m_aUnits[unit].texture : nullptr;
}

unsigned char TXGLES20State::isLightOn(unsigned light) const
{
    return light < kMaxLights ? m_aLights[light].enabled : 0;
}

const TXVector4& TXGLES20State::getLightPosition(unsigned light) const
{
    return m_aLights[light < kMaxLights ? light : 0].position;
}

unsigned char TXGLES20State::isVertexAttributeEnabled(unsigned attribute) const
{
    return attribute < kMaxVertexAttribs ? m_aAttribs[attribute].enabled : 0;
}

// Any nonzero on counts as 1, so passing 2 over a stored 1 marks nothing.
void TXGLES20State::setSwitch(uint8_t& stored, unsigned char on, uint32_t bits)
{
    const uint8_t value = on != 0 ? 1 : 0;
    if (stored == value)
        return;
    stored = value;
    markMain(bits);
}

// The new color is combined with a copy of the stored one through op and mask, and the result is
// compared. A call whose outcome equals the stored color marks nothing.
void TXGLES20State::setColorItem(TXColor& stored, const TXColor& color, TXColor::ColorOperation op,
    TXColor::ColorMask mask, uint32_t bits)
{
    TXColor combined = stored;
    combined.apply(color, op, mask);
    if (combined == stored)
        return;
    stored = combined;
    markMain(bits);
}

// Light setters ignore an index at or past kMaxLights and mark only that light's word.
void TXGLES20State::setLightDiffuseColor(unsigned int light, const TXColor& color)
{
    if (light >= kMaxLights || m_aLights[light].diffuse == color)
        return;
    m_aLights[light].diffuse = color;
    markLight(static_cast<int>(light), kLightDiffuseBit);
}

void TXGLES20State::setLightSpecularColor(unsigned int light, const TXColor& color)
{
    if (light >= kMaxLights || m_aLights[light].specular == color)
        return;
    m_aLights[light].specular = color;
    markLight(static_cast<int>(light), kLightSpecularBit);
}

// Captures the view and model matrices in force at this call; later matrix changes do not alter
// the stored copy.
void TXGLES20State::setLightPosition(unsigned int light, const TXVector4& position)
{
    TXMatrix44 viewModel;
    viewModel.setMultiply(m_view, m_model);
    copyLightPosition(light, position, viewModel);
}

// Position is compared exactly and the matrix within kMatrixEpsilon; only a difference marks the
// position bit.
void TXGLES20State::copyLightPosition(
    unsigned int light, const TXVector4& position, const TXMatrix44& captured)
{
    if (light >= kMaxLights)
        return;
    Light& l = m_aLights[light];
    if (l.position == position && l.captured.nearlyEquals(captured, kMatrixEpsilon))
        return;
    l.position = position;
    l.captured = captured;
    markLight(static_cast<int>(light), kLightPositionBit);
}

void TXGLES20State::setLightEnable(unsigned int light, unsigned char on)
{
    const uint8_t value = on != 0 ? 1 : 0;
    if (light >= kMaxLights || m_aLights[light].enabled == value)
        return;
    m_aLights[light].enabled = value;
    markLight(static_cast<int>(light), kLightSwitch);
}

void TXGLES20State::setVertexAttributeEnable(unsigned int attribute, unsigned char on)
{
    const uint8_t value = on != 0 ? 1 : 0;
    if (attribute >= kMaxVertexAttribs || m_aAttribs[attribute].enabled == value)
        return;
    m_aAttribs[attribute].enabled = value;
    // A newly enabled array needs its pointer in GL again.
    markAttrib(static_cast<int>(attribute), value ? kAttribSwitch | kAttribBinding : kAttribSwitch);
}

// All five fields must match to skip. The binding bit is marked even while the array is disabled.
void TXGLES20State::setVertexAttributeBinding(unsigned int attribute, void* pointer, int size,
    VertexAttribDataType type, int stride, unsigned char normalized)
{
    if (attribute >= kMaxVertexAttribs)
        return;
    Attrib& a = m_aAttribs[attribute];
    const uint8_t norm = normalized != 0 ? 1 : 0;
    if (a.pointer == pointer && a.size == size && a.type == type && a.stride == stride
        && a.normalized == norm)
        return;
    a.pointer = pointer;
    a.size = size;
    a.type = type;
    a.stride = stride;
    a.normalized = norm;
    markAttrib(static_cast<int>(attribute), kAttribBinding);
}

void TXGLES20State::setLightingEnable(unsigned char on)
{
    setSwitch(m_bLighting, on, kLightingSwitch | kGroupSwitches);
}

void TXGLES20State::setMaterialBaseColor(
    const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
{
    setColorItem(m_materialBase, color, op, mask, kMaterialBase | kGroupMaterial);
}

void TXGLES20State::setMaterialSpecularColor(
    const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
{
    setColorItem(m_materialSpecular, color, op, mask, kMaterialSpecular | kGroupMaterial);
}

void TXGLES20State::setMaterialEmissionColor(
    const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
{
    setColorItem(m_materialEmission, color, op, mask, kMaterialEmission | kGroupSwitches);
}

void TXGLES20State::setClearColor(
    const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
{
    setColorItem(m_clearColor, color, op, mask, kClearColor | kGroupMisc);
}

void TXGLES20State::setMaterialShininess(float shininess)
{
    if (m_fShininess == shininess)
        return;
    m_fShininess = shininess;
    markMain(kMaterialShininess | kGroupMaterial);
}

// An attribute array reads from the buffer bound when its pointer was set:
// the pointers of the enabled arrays must be set again over a new buffer,
// even where their values stay the same.
void TXGLES20State::setVertexBuffer(unsigned int name)
{
    // Setting the same buffer again returns here, so the arrays are not marked again.
    if (m_uVertexBuffer == name)
        return;
    m_uVertexBuffer = name;
    markMain(kVertexBuffer | kGroupBuffers);
    // Only enabled arrays are marked here; a disabled one gets its binding bit when it is enabled.
    for (int k = 0; k < kMaxVertexAttribs; ++k) {
        if (m_aAttribs[k].enabled)
            markAttrib(k, kAttribBinding);
    }
}

void TXGLES20State::setIndexBuffer(unsigned int name)
{
    if (m_uIndexBuffer == name)
        return;
    m_uIndexBuffer = name;
    markMain(kIndexBuffer | kGroupBuffers);
}

// Comparison is within kMatrixEpsilon, so a smaller change is dropped and the old matrix kept. The
// model and view setters also mark the model-view and model-view-projection items derived from
// them; projection marks only the latter.
void TXGLES20State::setModelMatrix(const TXMatrix44& m)
{
    if (m_model.nearlyEquals(m, kMatrixEpsilon))
        return;
    m_model = m;
    markMain(kModelMatrix | kModelView | kModelViewProjection | kGroupMatrices);
}

void TXGLES20State::setViewMatrix(const TXMatrix44& m)
{
    if (m_view.nearlyEquals(m, kMatrixEpsilon))
        return;
    m_view = m;
    markMain(kViewMatrix | kModelView | kModelViewProjection | kGroupMatrices);
}

void TXGLES20State::setProjectionMatrix(const TXMatrix44& m)
{
    if (m_projection.nearlyEquals(m, kMatrixEpsilon))
        return;
    m_projection = m;
    markMain(kProjectionMatrix | kModelViewProjection | kGroupMatrices);
}

void TXGLES20State::setTextureMatrix(unsigned int unit, const TXMatrix44& m)
{
    if (unit >= kMaxUnits || m_aTextureMatrices[unit].nearlyEquals(m, kMatrixEpsilon))
        return;
    m_aTextureMatrices[unit] = m;
    markUnit(static_cast<int>(unit), kUnitMatrix);
}

void TXGLES20State::setCullingMode(CullingMode mode)
{
    if (m_eCulling == mode)
        return;
    m_eCulling = mode;
    markMain(kCulling | kGroupSwitches);
}

void TXGLES20State::setDepthBias(float bias)
{
    if (m_fDepthBias == bias)
        return;
    m_fDepthBias = bias;
    // The bias lives in the projection sent to the programs.
    markMain(
        kDepthBias | kGroupSwitches | kGroupMatrices | kProjectionMatrix | kModelViewProjection);
}

void TXGLES20State::setDepthFunc(CompareFunc func)
{
    if (m_eDepthFunc == func)
        return;
    m_eDepthFunc = func;
    markMain(kDepthFunc | kGroupSwitches);
}

// Function and reference are compared together, so a new reference with the same function still
// marks.
void TXGLES20State::setAlphaFunc(CompareFunc func, float reference)
{
    if (m_eAlphaFunc == func && m_fAlphaRef == reference)
        return;
    m_eAlphaFunc = func;
    m_fAlphaRef = reference;
    markMain(kAlphaFunc | kGroupSwitches);
}

void TXGLES20State::setBlendFunc(BlendFunc source, BlendFunc destination)
{
    if (m_eBlendSrc == source && m_eBlendDst == destination)
        return;
    m_eBlendSrc = source;
    m_eBlendDst = destination;
    markMain(kBlendFactors | kGroupSwitches);
}

void TXGLES20State::setBlendEnable(unsigned char on)
{
    setSwitch(m_bBlend, on, kBlendSwitch | kGroupSwitches);
}

void TXGLES20State::setDepthTestEnable(unsigned char on)
{
    setSwitch(m_bDepthTest, on, kDepthTestSwitch | kGroupSwitches);
}

void TXGLES20State::setAlphaTestEnable(unsigned char on)
{
    setSwitch(m_bAlphaTest, on, kAlphaTestSwitch | kGroupSwitches);
}

void TXGLES20State::setDepthWriteEnable(unsigned char on)
{
    setSwitch(m_bDepthWrite, on, kDepthWrite | kGroupSwitches);
}

void TXGLES20State::setFrontFace(FrontFace face)
{
    if (m_eFrontFace == face)
        return;
    m_eFrontFace = face;
    markMisc(kFrontFace);
}

void TXGLES20State::setShadeModel(ShadeModel model)
{
    if (m_eShadeModel == model)
        return;
    m_eShadeModel = model;
    markMisc(kShadeModel);
}

void TXGLES20State::setScissorRect(const TXRect& rect)
{
    if (m_scissor == rect)
        return;
    m_scissor = rect;
    markMisc(kScissorRect);
}

void TXGLES20State::setScissorEnable(unsigned char on)
{
    const uint8_t value = on != 0 ? 1 : 0;
    if (m_bScissorTest == value)
        return;
    m_bScissorTest = value;
    markMisc(kScissorSwitch);
}

void TXGLES20State::setColorMask(TXColor::ColorMask mask)
{
    if (m_eColorMask == mask)
        return;
    m_eColorMask = mask;
    markMisc(kColorMask);
}

void TXGLES20State::setStencilTestEnable(unsigned char on)
{
    const uint8_t value = on != 0 ? 1 : 0;
    if (m_bStencilTest == value)
        return;
    m_bStencilTest = value;
    markMisc(kStencilSwitch);
}

// Only the low 8 bits are kept: 0x1FF is stored as 0xFF, and over a stored 0xFF it marks nothing.
void TXGLES20State::setStencilMask(unsigned int mask)
{
    const auto value = static_cast<uint8_t>(mask);
    if (m_uStencilMask == value)
        return;
    m_uStencilMask = value;
    markMisc(kStencilMask);
}

void TXGLES20State::setAmbientLightColor(const TXColor& color)
{
    if (m_ambient == color)
        return;
    m_ambient = color;
    markMisc(kAmbientLight);
}

void TXGLES20State::setFogEnable(unsigned char on)
{
    const uint8_t value = on != 0 ? 1 : 0;
    if (m_bFog == value)
        return;
    m_bFog = value;
    markMisc(kFogSwitch);
}

void TXGLES20State::setFogMode(FogMode mode)
{
    if (m_eFogMode == mode)
        return;
    m_eFogMode = mode;
    markMisc(kFogMode);
}

void TXGLES20State::setFogColor(const TXColor& color)
{
    if (m_fogColor == color)
        return;
    m_fogColor = color;
    markMisc(kFogColor);
}

void TXGLES20State::setFogDensity(float density)
{
    if (m_fFogDensity == density)
        return;
    m_fFogDensity = density;
    markMisc(kFogDensity);
}

void TXGLES20State::setFogStart(float start)
{
    if (m_fFogStart == start)
        return;
    m_fFogStart = start;
    markMisc(kFogStart);
}

void TXGLES20State::setFogEnd(float end)
{
    if (m_fFogEnd == end)
        return;
    m_fFogEnd = end;
    markMisc(kFogEnd);
}

// Marks the main item bit only, with no group bit.
void TXGLES20State::setActiveTextureUnit(unsigned int unit)
{
    if (unit >= kMaxUnits || m_uActiveUnit == unit)
        return;
    m_uActiveUnit = unit;
    markMain(kActiveUnit);
}

// Out-of-range units and unchanged values mark nothing; any nonzero on is stored as 1.
void TXGLES20State::setTextureUnitEnable(unsigned int unit, unsigned char on)
{
    const uint8_t value = on != 0 ? 1 : 0;
    if (unit >= kMaxUnits || m_aUnits[unit].enabled == value)
        return;
    m_aUnits[unit].enabled = value;
    markUnit(static_cast<int>(unit), kUnitSwitch);
}

void TXGLES20State::setTextureEnvMode(unsigned int unit, TextureEnvMode mode)
{
    if (unit >= kMaxUnits || m_aUnits[unit].envMode == mode)
        return;
    m_aUnits[unit].envMode = mode;
    markUnit(static_cast<int>(unit), kUnitEnvMode);
}

// The new texture is referenced before the old one is released. kUnitRebind is added only when the
// GL id changes: two texture objects sharing an id swap with kUnitTexture alone, while a change to
// or from nullptr always rebinds.
void TXGLES20State::setTextureBinding(unsigned int unit, TXTexture* texture)
{
    if (unit >= kMaxUnits)
        return;
    TXTexture* old = m_aUnits[unit].texture;
    if (old == texture)
        return;
    const bool rebind
        = old == nullptr || texture == nullptr || old->getTextureId() != texture->getTextureId();
    if (texture != nullptr)
        texture->addRef();
    m_aUnits[unit].texture = texture;
    markUnit(static_cast<int>(unit), rebind ? kUnitTexture | kUnitRebind : kUnitTexture);
    if (old != nullptr)
        old->release();
}

// Same order as texture binding: the new program gains a reference before the old one is released.
void TXGLES20State::setCustomBaseProgram(TXShaderProgram* program)
{
    if (program == m_pCustomBase)
        return;
    if (program != nullptr)
        program->addRef();
    TXShaderProgram* old = m_pCustomBase;
    m_pCustomBase = program;
    if (old != nullptr)
        old->release();
    markMisc(kCustomProgram);
}

// A null component or a full list is ignored without marking. The same component may be added
// twice, taking one reference per entry; the list is re-sorted after every change.
void TXGLES20State::addModifier(TXShaderComponent* component)
{
    if (component == nullptr || m_iModifierCount >= kMaxModifiers)
        return;
    component->addRef();
    m_apModifiers[m_iModifierCount++] = component;
    sortModifierPrograms();
    markMisc(kModifierList);
}

// Releases every entry equal to component, so one call drops all copies of a component added
// twice, and keeps the rest in order. A component not in the list still causes a re-sort and a
// mark.
void TXGLES20State::removeModifier(TXShaderComponent* component)
{
    int kept = 0;
    for (int i = 0; i < m_iModifierCount; ++i) {
        TXShaderComponent* c = m_apModifiers[i];
        // Each slot is cleared before refilling, so slots past the new count end as nullptr.
        m_apModifiers[i] = nullptr;
        if (c == component)
            c->release();
        else
            m_apModifiers[kept++] = c;
    }
    m_iModifierCount = kept;
    sortModifierPrograms();
    markMisc(kModifierList);
}

} // namespace tarnex
