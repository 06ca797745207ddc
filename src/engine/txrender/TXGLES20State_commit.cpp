// Sending the state to GL: commit sends everything within an apply scope,
// commitDirty only what is marked.
#include "engine/txrender/TXGLES20State.h"

#include "engine/txrender/TXFFPUniforms.h"
#include "engine/txrender/TXGLES20Renderer.h"
#include "engine/txrender/TXGLES20ShaderProgram.h"
#include "engine/txtexture/TXTexture.h"
#include "gfx/gles/IOpenGLES20.h"

namespace tarnex {

namespace {

// Indexed by the CompareFunc value that compareFunc receives, so the order of these entries
// decides which GL function each value maps to.
const GLenum kCompareFuncs[8]
    = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Indexed by the BlendFunc value that blendFactor receives, in the same way.
const GLenum kBlendFactors[11] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
    GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};

// Any value outside 0 to 7 falls back to GL_LESS. For example, 8 or -1 both give GL_LESS.
GLenum compareFunc(int f)
{
    return f >= 0 && f < 8 ? kCompareFuncs[f] : GL_LESS;
}
// Any value outside 0 to 10 falls back to GL_ONE. For example, 11 gives GL_ONE.
GLenum blendFactor(int f)
{
    return f >= 0 && f < 11 ? kBlendFactors[f] : GL_ONE;
}

} // namespace

// Looks the attribute up in the renderer's active program. It gives -1 when no program is active,
// and callers treat any negative result as "the program has no such input".
int TXGLES20State::attribLocation(unsigned attribute) const
{
    const auto* program = static_cast<TXGLES20ShaderProgram*>(m_pRenderer->getActiveProgram());
    return program != nullptr ? program->getAttribLocation(static_cast<int>(attribute)) : -1;
}

// Maps the renderer-wide uniform name to the active program's uniform through getUniformId. `size`
// is in bytes: 4 for a scalar, 16 for a colour or vector, 64 for a matrix. With no active program
// the value is silently dropped.
void TXGLES20State::sendUniform(int name, const void* value, int size)
{
    TXShaderProgram* program = m_pRenderer->getActiveProgram();
    if (program == nullptr)
        return;
    TXGLES20ShaderProgram::setUniformValue(
        program->getUniform(m_pRenderer->getUniformId(name)), value, size);
}

// Any non-zero switch becomes the GLint 1, sent as 4 bytes.
void TXGLES20State::sendBool(int name, unsigned char on)
{
    const GLint value = on != 0 ? 1 : 0;
    sendUniform(name, &value, 4);
}

void TXGLES20State::sendFloat(int name, float value)
{
    sendUniform(name, &value, 4);
}

void TXGLES20State::commitTextureUnitEnable(unsigned unit)
{
    // Each switch goes out twice, as a bool uniform and as a 1.0/0.0 float uniform. The per-unit
    // uniform is found by adding the unit to the unit-0 name, so these names are assumed to be
    // consecutive.
    sendBool(kUniformEnableTex0 + static_cast<int>(unit), m_aUnits[unit].enabled);
    sendFloat(
        kUniformEnableTexFloat0 + static_cast<int>(unit), m_aUnits[unit].enabled ? 1.0f : 0.0f);
}

void TXGLES20State::commitLightEnable(unsigned light)
{
    sendBool(kUniformEnableLight0 + static_cast<int>(light), m_aLights[light].enabled);
    sendFloat(kUniformEnableLightFloat0 + static_cast<int>(light),
        m_aLights[light].enabled ? 1.0f : 0.0f);
}

void TXGLES20State::commitLightingEnable()
{
    sendBool(kUniformEnableLighting, m_bLighting);
    sendFloat(kUniformEnableLightingFloat, m_bLighting ? 1.0f : 0.0f);
}

void TXGLES20State::commitFogEnable()
{
    sendBool(kUniformFogEnable, m_bFog);
    sendFloat(kUniformFogEnableFloat, m_bFog ? 1.0f : 0.0f);
}

void TXGLES20State::commitViewMatrix()
{
    // The view matrix and its inverse are always sent together, so the two uniforms stay in step.
    sendMatrix(kUniformView, m_view);
    TXMatrix44 inverse;
    inverse.setInverse(m_view);
    sendMatrix(kUniformInvView, inverse);
}

void TXGLES20State::commitProjection()
{
    // Rebuilt from m_projection on every call, so the bias never piles up. For example, a bias of
    // 2 adds 2 × -3.051805e-05 ≈ -6.1e-05 to element 10.
    m_adjustedProjection = m_projection;
    if (m_fDepthBias != 0.0f)
        m_adjustedProjection.m[10]
            += static_cast<float>(static_cast<double>(m_fDepthBias) * kDepthBiasScale);
    // commitMVPMatrix reads m_adjustedProjection, so this must run before it whenever the
    // projection or the bias changed.
    sendMatrix(kUniformProjection, m_adjustedProjection);
}

void TXGLES20State::commitMVMatrix()
{
    TXMatrix44 modelView;
    // Model-view is view · model. Its inverse is sent alongside it.
    modelView.setMultiply(m_view, m_model);
    sendMatrix(kUniformModelView, modelView);
    TXMatrix44 inverse;
    inverse.setInverse(modelView);
    sendMatrix(kUniformInvModelView, inverse);
}

void TXGLES20State::commitMVPMatrix()
{
    TXMatrix44 projectionView, mvp;
    // MVP is adjustedProjection · view · model, built in two steps, so it carries the depth bias
    // too.
    projectionView.setMultiply(m_adjustedProjection, m_view);
    mvp.setMultiply(projectionView, m_model);
    sendMatrix(kUniformModelViewProjection, mvp);
}

void TXGLES20State::commitCullingMode()
{
    // kCullNone turns culling off entirely. Front gives GL_FRONT, both gives GL_FRONT_AND_BACK,
    // and any other mode gives GL_BACK.
    if (m_eCulling == kCullNone) {
        m_pGL->glDisable(GL_CULL_FACE);
        return;
    }
    m_pGL->glEnable(GL_CULL_FACE);
    m_pGL->glCullFace(m_eCulling == kCullFront ? GL_FRONT
            : m_eCulling == kCullBoth          ? GL_FRONT_AND_BACK
                                               : GL_BACK);
}

void TXGLES20State::commitMaterialBase()
{
    sendColor(kUniformMaterialBase, m_materialBase);
    // The colour attribute takes this value while its array is disabled, so
    // meshes without vertex colours draw in the material colour.
    const int location = attribLocation(kAttribColor);
    // Skipped when the active program has no colour attribute.
    if (location >= 0)
        m_pGL->glVertexAttrib4fv(static_cast<GLuint>(location), m_materialBase.data());
}

void TXGLES20State::commitAlphaTestValue()
{
    // The alpha-test switch is folded into this one value. When the test is on, the reference goes
    // out as is (0.5 stays 0.5). When it is off, the reference is lowered by one (0.5 becomes
    // -0.5). No separate alpha-test switch uniform is sent.
    sendFloat(kUniformAlphaTestValue, m_bAlphaTest ? m_fAlphaRef : m_fAlphaRef - 1.0f);
}

void TXGLES20State::commitLightPosition(unsigned light)
{
    TXVector4 eye;
    const TXVector4& p = m_aLights[light].position;
    const float* c = m_aLights[light].captured.m;
    // Multiplies the given position by the captured matrix, read column-major with the translation
    // in c[12..14]. For example, with a captured translation of (0,0,-5), a directional light
    // (0,0,1,0) stays (0,0,1,0) because w = 0 drops the translation, while a point light (0,0,0,1)
    // becomes (0,0,-5,1).
    eye = {c[0] * p.x + c[4] * p.y + c[8] * p.z + c[12] * p.w,
        c[1] * p.x + c[5] * p.y + c[9] * p.z + c[13] * p.w,
        c[2] * p.x + c[6] * p.y + c[10] * p.z + c[14] * p.w,
        c[3] * p.x + c[7] * p.y + c[11] * p.z + c[15] * p.w};
    sendUniform(kUniformLightPosition0 + static_cast<int>(light), eye.data(), 16);
}

void TXGLES20State::commitAttribSwitch(unsigned attribute)
{
    const int location = attribLocation(attribute);
    // The array is switched at the attribute index itself, not at the looked-up location. It is
    // enabled only if the attribute is on and the program uses it; otherwise it is disabled.
    if (m_aAttribs[attribute].enabled && location >= 0)
        m_pGL->glEnableVertexAttribArray(attribute);
    else
        m_pGL->glDisableVertexAttribArray(attribute);
}

// A disabled array's pointer is not read by draws; enabling the array marks
// its pointer, which is sent then.
void TXGLES20State::commitAttribPointer(unsigned attribute)
{
    const int location = attribLocation(attribute);
    const Attrib& a = m_aAttribs[attribute];
    // Nothing is sent when the program lacks the input or the array is off.
    if (location < 0 || !a.enabled)
        return;
    // The per-location cache is trusted only while the bound array buffer is known. The buffer is
    // part of the key because, with a buffer bound, the pointer is an offset into it. When the
    // buffer is unknown, the pointer is sent without being recorded.
    if (location < kMaxVertexAttribs && m_bSentVertexBufferKnown) {
        SentPointer& sent = m_aSentPointers[location];
        if (sent.known && sent.buffer == m_uSentVertexBuffer && sent.attrib.pointer == a.pointer
            && sent.attrib.size == a.size && sent.attrib.type == a.type
            && sent.attrib.stride == a.stride && sent.attrib.normalized == a.normalized)
            return;
        // The cache is updated before sending, so the next call with equal fields and the same
        // buffer skips the GL call.
        sent = {true, m_uSentVertexBuffer, a};
    }
    m_pGL->glVertexAttribPointer(static_cast<GLuint>(location), a.size,
        m_pRenderer->glDataType(a.type), a.normalized ? GL_TRUE : GL_FALSE, a.stride, a.pointer);
}

void TXGLES20State::bindVertexBuffer()
{
    m_pGL->glBindBuffer(GL_ARRAY_BUFFER, m_uVertexBuffer);
    // Records what GL now holds, so commitAttribPointer can compare against it.
    m_uSentVertexBuffer = m_uVertexBuffer;
    m_bSentVertexBufferKnown = true;
}

void TXGLES20State::forgetSentArrays()
{
    // After this, every enabled pointer is sent again at its next commit.
    m_bSentVertexBufferKnown = false;
    for (SentPointer& sent : m_aSentPointers)
        sent.known = false;
}

void TXGLES20State::forgetBuffer(unsigned int buffer)
{
    // If the deleted buffer was the bound one, caching stops until bindVertexBuffer runs again.
    if (m_uSentVertexBuffer == buffer)
        m_bSentVertexBufferKnown = false;
    for (SentPointer& sent : m_aSentPointers) {
        if (sent.buffer == buffer)
            sent.known = false;
    }
}

void TXGLES20State::commitTextureBinding(unsigned unit)
{
    // The texture binds itself. Without a texture, GL_TEXTURE_2D is unbound on whichever unit is
    // currently selected, so callers select the unit with glActiveTexture first.
    if (m_aUnits[unit].texture != nullptr)
        m_aUnits[unit].texture->bind();
    else
        m_pGL->glBindTexture(GL_TEXTURE_2D, 0);
}

void TXGLES20State::commitUnitItems(unsigned unit, uint32_t bits, bool dirtyOnly)
{
    // With dirtyOnly false, the switch, binding and matrix are sent whatever `bits` holds. With
    // dirtyOnly true, only the marked items are sent.
    const bool all = !dirtyOnly;
    if (all || (bits & kUnitSwitch))
        commitTextureUnitEnable(unit);
    if (all || (bits & kUnitRebind))
        commitTextureBinding(unit);
    if (all || (bits & kUnitMatrix))
        sendMatrix(kUniformTextureMat0 + static_cast<int>(unit), m_aTextureMatrices[unit]);
    TXTexture* texture = m_aUnits[unit].texture;
    if (texture == nullptr)
        return;
    // A full send pushes all of the texture's own state; otherwise the texture's state goes only
    // when the texture reports itself dirty.
    if (all)
        texture->commitState();
    else if (texture->isDirty())
        texture->commitDirtyState();
}

void TXGLES20State::commitGLCap(unsigned cap, unsigned char on)
{
    if (on)
        m_pGL->glEnable(cap);
    else
        m_pGL->glDisable(cap);
}

TXShaderProgram* TXGLES20State::chooseProgram()
{
    // The custom base program is used alone only while no modifiers are added. With modifiers, the
    // program is chosen or built from the state.
    if (m_pCustomBase != nullptr && m_iModifierCount == 0)
        return m_pCustomBase;
    return getProgramForState();
}

void TXGLES20State::commit(ApplyType type)
{
    if (m_pGL == nullptr)
        return;
    // A full commit drops the knowledge of GL's buffer and pointers, so everything is sent afresh.
    if (type == kApplyAll)
        forgetSentArrays();
    TXShaderProgram* program = nullptr;
    // The program is chosen and activated first, so the uniforms below go to the right program.
    if (type == kApplyAll || type == kApplyActiveTexture) {
        program = chooseProgram();
        if (program != nullptr)
            m_pRenderer->activateProgram(program, 1);
    }
    if (type == kApplyAll || type == kApplyBuffers) {
        m_pGL->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);
        bindVertexBuffer();
    }
    if (type == kApplyAll) {
        // Non-active units are walked from the highest down, each selected in turn. The active
        // unit is skipped here and handled last, so GL ends with it selected.
        for (int u = m_iMaxTextureUnits - 1; u >= 0; --u) {
            const auto unit = static_cast<unsigned>(u);
            if (unit == m_uActiveUnit)
                continue;
            m_pGL->glActiveTexture(GL_TEXTURE0 + unit);
            commitUnitItems(unit, 0, false);
            commitAttribSwitch(kAttribTexCoord0 + unit);
            commitAttribPointer(kAttribTexCoord0 + unit);
        }
        for (int i = m_iMaxLights - 1; i >= 0; --i) {
            const auto light = static_cast<unsigned>(i);
            commitLightEnable(light);
            sendColor(kUniformLightDiffuse0 + i, m_aLights[i].diffuse);
            sendColor(kUniformLightSpecular0 + i, m_aLights[i].specular);
            commitLightPosition(light);
        }
        // Attribute indices 0 to 3 are handled here; the texture-coordinate arrays go with their
        // units.
        for (unsigned k = 0; k < 4; ++k) {
            commitAttribSwitch(k);
            commitAttribPointer(k);
        }
        sendMatrix(kUniformModel, m_model);
        commitViewMatrix();
        // The projection must come before commitMVPMatrix, which reads m_adjustedProjection.
        commitProjection();
        commitMVMatrix();
        commitMVPMatrix();
        commitMaterialBase();
        sendColor(kUniformMaterialSpecular, m_materialSpecular);
        sendFloat(kUniformMaterialShininess, m_fShininess);
        // With every bit set, each switch and misc item is sent.
        commitSwitches(0xFFFFFFFFu);
        commitMisc(0xFFFFFFFFu, 0xFFFFFFFFu);
    }
    if (type == kApplyAll || type == kApplyActiveTexture) {
        m_pGL->glActiveTexture(GL_TEXTURE0 + m_uActiveUnit);
        commitAttribSwitch(kAttribTexCoord0 + m_uActiveUnit);
        commitAttribPointer(kAttribTexCoord0 + m_uActiveUnit);
        commitUnitItems(m_uActiveUnit, 0, false);
    }
    // The collected uniform values are applied to the program after all sends, and only then is
    // the dirty state cleared.
    if (program != nullptr)
        program->applyUniforms(1);
    clearDirty(type);
}

void TXGLES20State::commitSwitches(uint32_t main)
{
    if (main & kLightingSwitch)
        commitLightingEnable();
    if (main & kCulling)
        commitCullingMode();
    if (main & kDepthFunc)
        m_pGL->glDepthFunc(compareFunc(m_eDepthFunc));
    if (main & kBlendFactors)
        m_pGL->glBlendFunc(blendFactor(m_eBlendSrc), blendFactor(m_eBlendDst));
    if (main & kBlendSwitch)
        commitGLCap(GL_BLEND, m_bBlend);
    if (main & kDepthTestSwitch)
        commitGLCap(GL_DEPTH_TEST, m_bDepthTest);
    // Either the alpha function or the alpha switch changes the single value that
    // commitAlphaTestValue sends.
    if (main & (kAlphaFunc | kAlphaTestSwitch))
        commitAlphaTestValue();
    if (main & kDepthWrite)
        m_pGL->glDepthMask(m_bDepthWrite ? GL_TRUE : GL_FALSE);
    if (main & kMaterialEmission)
        sendColor(kUniformMaterialEmission, m_materialEmission);
}

void TXGLES20State::commitMisc(uint32_t main, uint32_t misc)
{
    // The clear colour is a main-group bit; everything below is a misc bit.
    if (main & kClearColor)
        m_pGL->glClearColor(
            m_clearColor.red, m_clearColor.green, m_clearColor.blue, m_clearColor.alpha);
    if (misc & kFrontFace)
        m_pGL->glFrontFace(m_eFrontFace == kClockwise ? GL_CW : GL_CCW);
    if (misc & kScissorRect)
        m_pGL->glScissor(m_scissor.x, m_scissor.y, m_scissor.width, m_scissor.height);
    if (misc & kScissorSwitch)
        commitGLCap(GL_SCISSOR_TEST, m_bScissorTest);
    // Bits 1, 2, 4 and 8 allow red, green, blue and alpha writes. For example, a mask of 7 writes
    // colour but not alpha.
    if (misc & kColorMask)
        m_pGL->glColorMask((m_eColorMask & 1) != 0, (m_eColorMask & 2) != 0,
            (m_eColorMask & 4) != 0, (m_eColorMask & 8) != 0);
    if (misc & kStencilSwitch)
        commitGLCap(GL_STENCIL_TEST, m_bStencilTest);
    if (misc & kStencilMask)
        m_pGL->glStencilMask(m_uStencilMask);
    if (misc & kAmbientLight)
        sendColor(kUniformAmbientLightColor, m_ambient);
    if (misc & kFogSwitch)
        commitFogEnable();
    if (misc & kFogMode) {
        // The fog mode goes out as its integer enum value.
        const GLint mode = m_eFogMode;
        sendUniform(kUniformFogMode, &mode, 4);
    }
    if (misc & kFogColor)
        sendColor(kUniformFogColor, m_fogColor);
    if (misc & kFogDensity)
        sendFloat(kUniformFogDensity, m_fFogDensity);
    if (misc & kFogStart)
        sendFloat(kUniformFogStart, m_fFogStart);
    if (misc & kFogEnd)
        sendFloat(kUniformFogEnd, m_fFogEnd);
}

void TXGLES20State::commitDirty(ApplyType type)
{
    if (m_pGL == nullptr)
        return;
    // A texture whose own state changed is passed to markUnit with no item bits.
    for (int u = 0; u < m_iMaxTextureUnits; ++u) {
        if (m_aUnits[u].texture != nullptr && m_aUnits[u].texture->isDirty())
            markUnit(u, 0);
    }
    // With nothing marked, this returns before clearDirty, so all dirty bits stay as they are.
    if (!(m_uMainDirty & kDirtyAny))
        return;
    TXShaderProgram* program = nullptr;
    // A custom-program change also forces a new choice. When activateProgram returns non-zero,
    // setDirtyStatesForProgramChange adds marks before m_uMainDirty is read below.
    if (type == kApplyAll || type == kApplyActiveTexture || (m_uMiscDirty & kCustomProgram)) {
        program = chooseProgram();
        if (program != nullptr && m_pRenderer->activateProgram(program, 0))
            setDirtyStatesForProgramChange();
    }
    const uint32_t main = m_uMainDirty;
    // Buffers are sent only in the full or buffer scope, and only the marked ones.
    if ((type == kApplyAll || type == kApplyBuffers) && (main & kGroupBuffers)) {
        if (main & kIndexBuffer)
            m_pGL->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);
        if (main & kVertexBuffer)
            bindVertexBuffer();
    }
    if (type == kApplyAll) {
        if (m_uMainDirty & (kGroupUnits | kGroupAttribs)) {
            for (int u = m_iMaxTextureUnits - 1; u >= 0; --u) {
                const auto unit = static_cast<unsigned>(u);
                const uint32_t bits = m_puUnitDirty[u];
                const uint32_t attrib = m_auAttribDirty[kAttribTexCoord0 + u];
                if (unit == m_uActiveUnit || (bits == 0 && attrib == 0))
                    continue;
                // Units are visited only when they have unit or texture-coordinate bits.
                m_pGL->glActiveTexture(GL_TEXTURE0 + unit);
                markMain(kActiveUnit); // the active unit must be selected again below
                if (bits != 0)
                    commitUnitItems(unit, bits, true);
                if (attrib & kAttribSwitch)
                    commitAttribSwitch(kAttribTexCoord0 + unit);
                if (attrib & kAttribBinding)
                    commitAttribPointer(kAttribTexCoord0 + unit);
            }
        }
        // Read again because the unit loop may have marked kActiveUnit.
        const uint32_t now = m_uMainDirty;
        if (now & kGroupLights) {
            for (int i = m_iMaxLights - 1; i >= 0; --i) {
                const uint32_t bits = m_puLightDirty[i];
                if (bits & kLightSwitch)
                    commitLightEnable(static_cast<unsigned>(i));
                if (bits & kLightDiffuseBit)
                    sendColor(kUniformLightDiffuse0 + i, m_aLights[i].diffuse);
                if (bits & kLightSpecularBit)
                    sendColor(kUniformLightSpecular0 + i, m_aLights[i].specular);
                if (bits & kLightPositionBit)
                    commitLightPosition(static_cast<unsigned>(i));
            }
        }
        if (now & kGroupMatrices) {
            if (now & kModelMatrix)
                sendMatrix(kUniformModel, m_model);
            if (now & kViewMatrix)
                commitViewMatrix();
            // The projection goes before MVP, as in commit.
            if (now & kProjectionMatrix)
                commitProjection();
            if (now & kModelView)
                commitMVMatrix();
            if (now & kModelViewProjection)
                commitMVPMatrix();
        }
        if (now & kGroupAttribs) {
            for (unsigned k = 0; k < 4; ++k) {
                if (m_auAttribDirty[k] & kAttribSwitch)
                    commitAttribSwitch(k);
                if (m_auAttribDirty[k] & kAttribBinding)
                    commitAttribPointer(k);
            }
        }
        if (now & kGroupMaterial) {
            if (now & kMaterialBase)
                commitMaterialBase();
            if (now & kMaterialSpecular)
                sendColor(kUniformMaterialSpecular, m_materialSpecular);
            if (now & kMaterialShininess)
                sendFloat(kUniformMaterialShininess, m_fShininess);
        }
        if (now & kGroupSwitches)
            commitSwitches(now);
        if (now & kGroupMisc)
            commitMisc(now, m_uMiscDirty);
    }
    // The active unit comes last. It is reselected only when kActiveUnit is marked, either by a
    // caller or by the loop above.
    if (type == kApplyAll || type == kApplyActiveTexture) {
        const uint32_t now = m_uMainDirty;
        const unsigned a = m_uActiveUnit;
        if (now & kActiveUnit)
            m_pGL->glActiveTexture(GL_TEXTURE0 + a);
        const uint32_t attrib = m_auAttribDirty[kAttribTexCoord0 + a];
        if ((now & kGroupAttribs) && (attrib & kAttribSwitch))
            commitAttribSwitch(kAttribTexCoord0 + a);
        if ((now & kGroupAttribs) && (attrib & kAttribBinding))
            commitAttribPointer(kAttribTexCoord0 + a);
        // Its texture switch, binding, matrix and texture state go out only for marked bits.
        if ((now & kGroupUnits) && m_puUnitDirty[a] != 0)
            commitUnitItems(a, m_puUnitDirty[a], true);
    }
    // Uniforms are applied without forcing, then the scope's dirty bits are cleared.
    if (program != nullptr)
        program->applyUniforms(0);
    clearDirty(type);
}

} // namespace tarnex
