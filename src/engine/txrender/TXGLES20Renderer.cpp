/*
 * Creates and tears down the GL ES 2.0 renderer, and gives it its built-in shader parts and the
 * 2-D and 3-D default states. The constructor looks up the GL interface, reads the texture unit
 * limit and gives each FFP uniform name a numeric id. It then builds the built-in components, then
 * the programs assembled from them, and only then initializes both state copies. The default
 * setters and the program setters write only the virtual state, so nothing here reaches GL until a
 * later flush or commit.
 */
#include "engine/txrender/TXGLES20Renderer.h"

#include "engine/txrender/TXGLES20ShaderProgram.h"
#include "engine/txrender/TXGraphicsInterface.h"
#include "engine/txrender/TXShaderManager.h"
#include "engine/txscene/TXLightingState.h"
#include "engine/txtexture/TXGLES20Texture.h"
#include "engine/txutility/TXUtil.h"
#include "gfx/gles/IOpenGLES20.h"

#include <algorithm>
#include <cstring>

namespace tarnex {

// Indexed by FFPUniform. The array size is kFFPUniformCount, so a name added here without an enum
// entry fails to compile. Array uniforms are listed one element at a time, such as
// "u_enableLight[2]".
const char* const TXGLES20Renderer::s_aFFPUniformNames[kFFPUniformCount] = {
    "u_model",
    "u_view",
    "u_invView",
    "u_projection",
    "u_modelView",
    "u_invModelView",
    "u_modelViewProjection",
    "u_enableLighting",
    "u_enableLightingFloat",
    "u_ambientLightColor",
    "u_enableLight[0]",
    "u_enableLight[1]",
    "u_enableLight[2]",
    "u_enableLight[3]",
    "u_enableLightFloat[0]",
    "u_enableLightFloat[1]",
    "u_enableLightFloat[2]",
    "u_enableLightFloat[3]",
    "u_lightDiffuse[0]",
    "u_lightDiffuse[1]",
    "u_lightDiffuse[2]",
    "u_lightDiffuse[3]",
    "u_lightSpecular[0]",
    "u_lightSpecular[1]",
    "u_lightSpecular[2]",
    "u_lightSpecular[3]",
    "u_lightPosition[0]",
    "u_lightPosition[1]",
    "u_lightPosition[2]",
    "u_lightPosition[3]",
    "u_materialBase",
    "u_materialSpecular",
    "u_materialEmission",
    "u_materialShininess",
    "u_enableTex[0]",
    "u_enableTex[1]",
    "u_enableTex[2]",
    "u_enableTex[3]",
    "u_enableTexFloat[0]",
    "u_enableTexFloat[1]",
    "u_enableTexFloat[2]",
    "u_enableTexFloat[3]",
    "u_textureMat[0]",
    "u_textureMat[1]",
    "u_textureMat[2]",
    "u_textureMat[3]",
    "u_texture0",
    "u_texture1",
    "u_texture2",
    "u_texture3",
    "u_alphaTestEnabled",
    "u_alphaTestValue",
    "u_fogEnable",
    "u_fogEnableFloat",
    "u_fogStart",
    "u_fogEnd",
    "u_fogColor",
    "u_fogMode",
    "u_fogDensity",
};

TXGLES20Renderer::TXGLES20Renderer()
    : m_pGL(lookupOpenGLES20())
{
    // Started before createFFPPrograms, which adds each program to the manager's cache. It is shut
    // down first in the destructor.
    TXShaderManager::startup(64);
    // Stays 1 when there is no GL interface, so at least one texture unit is always assumed.
    GLint units = 1;
    if (m_pGL != nullptr)
        m_pGL->glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    // For example, a driver that reports 0 still yields 1, and a report above
    // TXRendererState::kMaxUnits is cut down to that limit.
    m_iMaxTextureUnits = std::clamp<GLint>(units, 1, TXRendererState::kMaxUnits);
    // The anisotropy limit stays 1 until initCapabilities finds the extension and queries the real
    // value.
    m_iMaxLights = kMaxLightsGLES20;
    m_fMaxAnisotropy = 1.0f;
    // Each id is TXUtil::crc32 over the name's bytes, without the terminating zero. getUniformId
    // hands these ids out by FFPUniform index.
    for (int i = 0; i < kFFPUniformCount; ++i) {
        const char* name = s_aFFPUniformNames[i];
        m_auUniformIds[i] = TXUtil::crc32(1, reinterpret_cast<const unsigned char*>(name),
            static_cast<unsigned>(std::strlen(name)));
    }
    // Components must exist first, because createFFPPrograms looks them up by index.
    createFFPComponents();
    createFFPPrograms();
    m_virtual.init(this);
    // The applied copy is committed in full right away, so it starts out sent to GL as a whole
    // rather than only its dirty part.
    m_applied.init(this);
    m_applied.commit(kApplyAll);
    // Every level of every stack starts as the identity. The depths start at 0, so each top is the
    // identity.
    for (auto& stack : m_aStacks) {
        for (TXMatrix44& m : stack)
            m.setIdentity();
    }
}

// Tears down in the reverse order of creation: the shader manager is shut down, the program
// references are dropped, then the built-in programs, then the components they were assembled
// from, last created first.
TXGLES20Renderer::~TXGLES20Renderer()
{
    TXShaderManager::shutdown();
    m_spDefault3DProgram = nullptr;
    m_spDefault2DProgram = nullptr;
    m_spLastActiveProgram = nullptr;
    m_spActiveProgram = nullptr;
    // Each slot gives back the one reference taken in createFFPPrograms and is then cleared. A
    // slot that failed to be created is simply cleared.
    for (TXShaderProgram*& p : m_apFFPPrograms) {
        if (p != nullptr)
            p->release();
        p = nullptr;
    }
    for (int i = TXGLES20ShaderCode::kComponentCount - 1; i >= 0; --i) {
        if (m_apFFPComponents[i] != nullptr)
            m_apFFPComponents[i]->release();
        m_apFFPComponents[i] = nullptr;
    }
}

// The renderer keeps one reference on each component that was created. A null result leaves its
// slot null.
void TXGLES20Renderer::createFFPComponents()
{
    for (int c = 0; c < TXGLES20ShaderCode::kComponentCount; ++c) {
        m_apFFPComponents[c]
            = TXGLES20ShaderCode::createComponent(static_cast<TXGLES20ShaderCode::Component>(c));
        if (m_apFFPComponents[c] != nullptr)
            m_apFFPComponents[c]->addRef();
    }
}

// s_programComponents[p] is a list of component indices ended by a negative value. For example,
// {0, 3, -1} adds components 0 and 3 and then compiles. A program that could not be created is
// skipped, and its slot stays null.
void TXGLES20Renderer::createFFPPrograms()
{
    for (int p = 0; p < TXGLES20ShaderCode::kProgramCount; ++p) {
        TXShaderProgram* program = createShaderProgram();
        if (program == nullptr)
            continue;
        program->addRef();
        for (const int* c = TXGLES20ShaderCode::s_programComponents[p]; *c >= 0; ++c)
            program->addComponent(m_apFFPComponents[*c]);
        program->compile();
        m_apFFPPrograms[p] = program;
        TXShaderManager::addToCache(program);
    }
}

const char* TXGLES20Renderer::getGLExtensions()
{
    // Returns null without a GL interface. Otherwise it returns GL's own extension string, which
    // GL owns.
    if (m_pGL == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(m_pGL->glGetString(GL_EXTENSIONS));
}

void TXGLES20Renderer::initCapabilities()
{
    m_bPVRTC = isExtensionSupported("GL_IMG_texture_compression_pvrtc");
    m_bBGRA8888 = isExtensionSupported("GL_IMG_texture_format_BGRA8888");
    m_bAnisotropic = isExtensionSupported("GL_EXT_texture_filter_anisotropic");
    m_bMappedBuffers = isExtensionSupported("GL_OES_mapbuffer");
    // GL ES 2.0 always has programmable shaders and tangent attributes, so these are set without a
    // query.
    m_bProgrammableShaders = 1;
    m_bTangentAttributes = 1;
    // The limit is queried only when the extension is present. Otherwise it stays at the 1 set in
    // the constructor.
    if (m_bAnisotropic && m_pGL != nullptr)
        m_pGL->glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_fMaxAnisotropy);
}

// Each factory returns a new object with no reference taken here. The caller decides its lifetime.
TXTexture* TXGLES20Renderer::createTextureInstance()
{
    return new TXGLES20Texture;
}

TXShaderProgram* TXGLES20Renderer::createShaderProgram()
{
    return new TXGLES20ShaderProgram(1);
}

TXShaderComponent* TXGLES20Renderer::createShaderComponent(int maxUniforms)
{
    return new TXGLES20ShaderComponent(maxUniforms);
}

// Any type without a GL ES counterpart maps to 0.
unsigned TXGLES20Renderer::glDataType(VertexAttribDataType type) const
{
    switch (type) {
    case kTypeByte:
        return GL_BYTE;
    case kTypeUnsignedByte:
        return GL_UNSIGNED_BYTE;
    case kTypeShort:
        return GL_SHORT;
    case kTypeUnsignedShort:
        return GL_UNSIGNED_SHORT;
    case kTypeFloat:
        return GL_FLOAT;
    default:
        return 0;
    }
}

int TXGLES20Renderer::activateProgram(TXShaderProgram* program, unsigned char force)
{
    // Nothing is done when the same program is requested without force. The caller can tell this
    // case from the 0 it returns.
    if (program == m_spActiveProgram.get() && force == 0)
        return 0;
    // A null program is accepted: it clears the active program without any activate call.
    if (program != nullptr)
        program->activate();
    // Recorded before the replacement, so the last active program is always the one that was
    // current before this call.
    m_spLastActiveProgram = m_spActiveProgram.get();
    m_spActiveProgram = program;
    return 1;
}

// The program and the modifier changes are stored in the virtual state only. They take effect at
// the next flush.
void TXGLES20Renderer::setCustomBaseProgram(TXShaderProgram* program)
{
    m_virtual.setCustomBaseProgram(program);
}

void TXGLES20Renderer::addModifierProgram(TXShaderComponent* component)
{
    m_virtual.addModifier(component);
}

void TXGLES20Renderer::removeModifierProgram(TXShaderComponent* component)
{
    m_virtual.removeModifier(component);
}

// Drops both references without touching GL. Because the active program is then null, the next
// activateProgram call with any program will activate it.
void TXGLES20Renderer::purgeProgram()
{
    m_spActiveProgram = nullptr;
    m_spLastActiveProgram = nullptr;
}

void TXGLES20Renderer::purgeCustomPrograms()
{
    purgeProgram();
    TXShaderManager::purgeCustomPrograms();
}

void TXGLES20Renderer::restoreDefault3DBaseProgram()
{
    setCustomBaseProgram(m_spDefault3DProgram.get());
}

void TXGLES20Renderer::applyLightingState(const TXLightingState* state)
{
    // A null state, or one whose priority is 0, leaves the lighting setting as it is.
    if (state != nullptr && state->priority != 0)
        setCap(kCapLighting, state->enabled != 0 ? 1 : 0);
}

void TXGLES20Renderer::setCommonDefaults()
{
    m_virtual.setColorMask(TXColor::kAll);
    m_virtual.setDepthBias(0.0f);
    m_virtual.setStencilTestEnable(0);
    m_virtual.setAlphaTestEnable(0);
    m_virtual.setLightingEnable(0);
    m_virtual.setFogEnable(0);
    m_virtual.setBlendEnable(0);
    m_virtual.setFrontFace(kCounterClockwise);
    m_virtual.setShadeModel(kSmooth);
    // Only units below m_iMaxTextureUnits are reset. Unit 0 is left enabled and every other unit
    // disabled, and each gets modulate mode and an identity texture matrix in the virtual state.
    // The renderer's matrix stacks are not touched.
    for (int u = 0; u < m_iMaxTextureUnits; ++u) {
        const auto unit = static_cast<unsigned>(u);
        m_virtual.setTextureUnitEnable(unit, unit == 0 ? 1 : 0);
        m_virtual.setTextureEnvMode(unit, kTexEnvModulate);
        m_virtual.setTextureMatrix(unit, TXMatrix44::identity());
    }
    m_virtual.setVertexBuffer(0);
    m_virtual.setIndexBuffer(0);
    for (unsigned k = 0; k < kMaxVertexAttribs; ++k)
        m_virtual.setVertexAttributeEnable(k, 0);
}

// 2-D drawing turns off depth writes, depth tests and culling, sets the base color to white, and
// installs the default 2-D program, which may be null.
void TXGLES20Renderer::set2DDefaults()
{
    setCommonDefaults();
    m_virtual.setDepthWriteEnable(0);
    m_virtual.setDepthTestEnable(0);
    m_virtual.setCullingMode(kCullNone);
    m_virtual.setMaterialBaseColor(TXColor::white(), TXColor::kReplace, TXColor::kAll);
    setCustomBaseProgram(m_spDefault2DProgram.get());
}

// 3-D drawing turns on depth writes and a less-than depth test, culls back faces, and installs the
// default 3-D program. The base color is left as it was.
void TXGLES20Renderer::set3DDefaults()
{
    setCommonDefaults();
    m_virtual.setDepthWriteEnable(1);
    m_virtual.setDepthTestEnable(1);
    m_virtual.setDepthFunc(kLess);
    m_virtual.setCullingMode(kCullBack);
    setCustomBaseProgram(m_spDefault3DProgram.get());
}

} // namespace tarnex
