// Render-state setters: each writes the virtual state only.
#include "engine/txrender/TXGLES20Renderer.h"

#include <algorithm>

namespace tarnex {

// Caps not listed here are ignored. Nothing reaches GL until the next flush.
void TXGLES20Renderer::setCap(CapType cap, unsigned char on)
{
    switch (cap) {
    case kCapAlphaTest:
        m_virtual.setAlphaTestEnable(on);
        break;
    case kCapBlend:
        m_virtual.setBlendEnable(on);
        break;
    case kCapDepthTest:
        m_virtual.setDepthTestEnable(on);
        break;
    case kCapFog:
        m_virtual.setFogEnable(on);
        break;
    case kCapLighting:
        m_virtual.setLightingEnable(on);
        break;
    case kCapScissorTest:
        m_virtual.setScissorEnable(on);
        break;
    default:
        break;
    }
}

unsigned char TXGLES20Renderer::isCapEnabled(CapType cap)
{
    // Reports what is requested in the virtual state, which may not have been sent to GL yet. An
    // unknown cap reads as 0.
    switch (cap) {
    case kCapAlphaTest:
        return m_virtual.isAlphaTestEnabled();
    case kCapBlend:
        return m_virtual.isBlendEnabled();
    case kCapDepthTest:
        return m_virtual.isDepthTestEnabled();
    case kCapFog:
        return m_virtual.isFogEnabled();
    case kCapLighting:
        return m_virtual.isLightingEnabled();
    case kCapScissorTest:
        return m_virtual.isScissorEnabled();
    default:
        return 0;
    }
}

void TXGLES20Renderer::enableLight(unsigned int light)
{
    m_virtual.setLightEnable(light, 1);
}

void TXGLES20Renderer::disableLight(unsigned int light)
{
    m_virtual.setLightEnable(light, 0);
}

// v must point at four floats, which are copied in order. Any other parameter is ignored.
void TXGLES20Renderer::setLightParams(unsigned int light, LightParam param, const float* v)
{
    switch (param) {
    case kLightDiffuse:
        m_virtual.setLightDiffuseColor(light, {v[0], v[1], v[2], v[3]});
        break;
    case kLightSpecular:
        m_virtual.setLightSpecularColor(light, {v[0], v[1], v[2], v[3]});
        break;
    case kLightPosition:
        m_virtual.setLightPosition(light, {v[0], v[1], v[2], v[3]});
        break;
    default:
        break;
    }
}

// rgba must point at four floats.
void TXGLES20Renderer::setLightModelAmbient(const float* rgba)
{
    m_virtual.setAmbientLightColor({rgba[0], rgba[1], rgba[2], rgba[3]});
}

void TXGLES20Renderer::enableTexture(unsigned int unit)
{
    m_virtual.setTextureUnitEnable(unit, 1);
}

void TXGLES20Renderer::disableTexture(unsigned int unit)
{
    m_virtual.setTextureUnitEnable(unit, 0);
}

void TXGLES20Renderer::bindTexture(unsigned int unit, TXTexture* texture)
{
    m_virtual.setTextureBinding(unit, texture);
}

// Clears every unit up to TXRendererState::kMaxUnits, not only the m_iMaxTextureUnits in use. It
// then flushes everything at once, so GL unbinds before this returns.
void TXGLES20Renderer::unbindAllTextures()
{
    for (int u = 0; u < TXRendererState::kMaxUnits; ++u)
        m_virtual.setTextureBinding(static_cast<unsigned>(u), nullptr);
    flushState(kApplyAll);
}

void TXGLES20Renderer::activateTexture(unsigned int unit)
{
    // Later setMatrixMode(kTexture) calls pick the stack of this unit.
    m_virtual.setActiveTextureUnit(unit);
}

void TXGLES20Renderer::setTextureEnvMode(unsigned int unit, TextureEnvMode mode)
{
    m_virtual.setTextureEnvMode(unit, mode);
}

void TXGLES20Renderer::setDepthBias(float bias)
{
    m_virtual.setDepthBias(bias);
}

const TXRect& TXGLES20Renderer::getScissor() const
{
    // The const_cast is needed because getScissorRect is not const. The returned reference points
    // into m_virtual.
    return const_cast<TXGLES20State&>(m_virtual).getScissorRect();
}

void TXGLES20Renderer::setScissor(const TXRect& rect)
{
    m_virtual.setScissorRect(rect);
}

void TXGLES20Renderer::setFrontFace(FrontFace face)
{
    m_virtual.setFrontFace(face);
}

void TXGLES20Renderer::setCullingMode(CullingMode mode)
{
    m_virtual.setCullingMode(mode);
}

void TXGLES20Renderer::depthMask(unsigned char on)
{
    m_virtual.setDepthWriteEnable(on);
}

void TXGLES20Renderer::colorMask(TXColor::ColorMask mask)
{
    m_virtual.setColorMask(mask);
}

void TXGLES20Renderer::setBlendFunc(BlendFunc source, BlendFunc destination)
{
    m_virtual.setBlendFunc(source, destination);
}

TXRendererDefs::BlendFunc TXGLES20Renderer::getSrcBlendFunc()
{
    return m_virtual.getSrcBlendFunc();
}

TXRendererDefs::BlendFunc TXGLES20Renderer::getDstBlendFunc()
{
    return m_virtual.getDstBlendFunc();
}

void TXGLES20Renderer::setAlphaFunc(CompareFunc func, float reference)
{
    m_virtual.setAlphaFunc(func, reference);
}

void TXGLES20Renderer::setDepthFunc(CompareFunc func)
{
    m_virtual.setDepthFunc(func);
}

TXRendererDefs::CompareFunc TXGLES20Renderer::getDepthFunc()
{
    return m_virtual.getDepthFunc();
}

TXRendererDefs::CompareFunc TXGLES20Renderer::getAlphaFunc()
{
    return m_virtual.getAlphaFunc();
}

float TXGLES20Renderer::getAlphaRef()
{
    return m_virtual.getAlphaRef();
}

void TXGLES20Renderer::setFog(FogMode mode, float density, float start, float end)
{
    // The four fog values are set one by one in the virtual state.
    m_virtual.setFogMode(mode);
    m_virtual.setFogDensity(density);
    m_virtual.setFogStart(start);
    m_virtual.setFogEnd(end);
}

void TXGLES20Renderer::setFogColor(const float* rgba)
{
    m_virtual.setFogColor({rgba[0], rgba[1], rgba[2], rgba[3]});
}

void TXGLES20Renderer::setColor(
    const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
{
    // The color set here is the material base color, the same value set2DDefaults resets to white.
    m_virtual.setMaterialBaseColor(color, op, mask);
}

void TXGLES20Renderer::setClearColor(
    const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
{
    m_virtual.setClearColor(color, op, mask);
}

void TXGLES20Renderer::getClearColor(TXColor& color)
{
    m_virtual.getClearColor(color);
}

void TXGLES20Renderer::setMaterial(
    MaterialParam param, const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
{
    // Only specular and emission are handled. The base color is set through setColor, and any
    // other parameter is ignored.
    if (param == kMaterialSpecular)
        m_virtual.setMaterialSpecularColor(color, op, mask);
    else if (param == kMaterialEmission)
        m_virtual.setMaterialEmissionColor(color, op, mask);
}

void TXGLES20Renderer::setMaterialShininess(float shininess)
{
    // Clamped to the range 0 to 128. For example, 200 becomes 128 and -5 becomes 0, and NaN also
    // becomes 0 because the comparison is false.
    m_virtual.setMaterialShininess(shininess > 0.0f ? std::min(shininess, 128.0f) : 0.0f);
}

void TXGLES20Renderer::setShadeModel(ShadeModel model)
{
    m_virtual.setShadeModel(model);
}

void TXGLES20Renderer::enableVertexAttribArray(VertexAttrib attribute)
{
    m_virtual.setVertexAttributeEnable(static_cast<unsigned>(attribute), 1);
}

void TXGLES20Renderer::disableVertexAttribArray(VertexAttrib attribute)
{
    m_virtual.setVertexAttributeEnable(static_cast<unsigned>(attribute), 0);
}

// The last flag is accepted but not used.
void TXGLES20Renderer::setVertexAttribPointer(VertexAttrib attribute, int size,
    VertexAttribDataType type, int stride, void* pointer, unsigned char normalized, unsigned char)
{
    m_virtual.setVertexAttributeBinding(
        static_cast<unsigned>(attribute), pointer, size, type, stride, normalized);
}

void TXGLES20Renderer::bindBuffer(BufferTarget target, unsigned int name)
{
    // Any other target is ignored. The binding reaches GL at the next flush, and the buffer calls
    // flush it themselves.
    if (target == kVertexBuffer)
        m_virtual.setVertexBuffer(name);
    else if (target == kIndexBuffer)
        m_virtual.setIndexBuffer(name);
}

} // namespace tarnex
