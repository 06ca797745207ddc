/*
 * Compiles the program in stages. It drops any old GL objects and splits the components by stage,
 * then builds and compiles both shaders, binds attributes and links. With the program current, it
 * reads attribute locations, records uniforms, points each sampler at its unit and uploads. It
 * returns 1 on success; every failure returns 0 after deleteProgram, so no half-built GL objects
 * remain.
 */
#include "engine/txrender/TXGLES20ShaderProgram.h"

#include "core/trace/TracePoint.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txutility/TXUtil.h"
#include "gfx/gles/IOpenGLES20.h"

#include <cstdio>
#include <cstring>

namespace tarnex {

int TXGLES20ShaderProgram::compile()
{
    deleteProgram();
    if (m_pGL == nullptr || m_iComponentCount == 0)
        return 0;
    TXShaderComponent* vertex[kMaxComponents];
    TXShaderComponent* fragment[kMaxComponents];
    int vertexCount = 0;
    int fragmentCount = 0;
    // Components keep their relative order within each stage; any of another type are left out.
    for (int i = 0; i < m_iComponentCount; ++i) {
        if (m_apComponents[i]->getShaderType() == TXShaderDefs::kVertex)
            vertex[vertexCount++] = m_apComponents[i];
        else if (m_apComponents[i]->getShaderType() == TXShaderDefs::kFragment)
            fragment[fragmentCount++] = m_apComponents[i];
    }
    if (vertexCount == 0 || fragmentCount == 0)
        return 0;
    buildSource(TXShaderDefs::kVertex, vertexCount, vertex);
    buildSource(TXShaderDefs::kFragment, fragmentCount, fragment);

    m_uVertexShader = compileShader(GL_VERTEX_SHADER, m_vertexSource);
    m_uFragmentShader = compileShader(GL_FRAGMENT_SHADER, m_fragmentSource);
    // Both stages are compiled before either result is checked, so a failure in each stage is
    // logged.
    if (m_uVertexShader == 0 || m_uFragmentShader == 0) {
        deleteProgram();
        return 0;
    }
    m_uProgram = m_pGL->glCreateProgram();
    if (m_uProgram == 0) {
        deleteProgram();
        return 0;
    }
    m_pGL->glAttachShader(m_uProgram, m_uVertexShader);
    m_pGL->glAttachShader(m_uProgram, m_uFragmentShader);
    bindVertexAttributes();
    m_pGL->glLinkProgram(m_uProgram);
    GLint linked = 0;
    m_pGL->glGetProgramiv(m_uProgram, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        char log[512] = {};
        m_pGL->glGetProgramInfoLog(m_uProgram, sizeof log, nullptr, log);
        QORV_TRACE_ERROR(
            "Engine", "program of %s does not link: %s", m_apComponents[0]->getName().c_str(), log);
        deleteProgram();
        return 0;
    }
    // The next call makes this program current behind the renderer's back.
    if (TXRenderer::s_pInstance != nullptr)
        TXRenderer::s_pInstance->purgeProgram();
    m_pGL->glUseProgram(m_uProgram);
    fetchVertexAttributeLocations();
    bindUniforms();

    const int units
        = TXRenderer::s_pInstance != nullptr ? TXRenderer::s_pInstance->getMaxTextureUnits() : 1;
    // Sets sampler u_textureK to unit K; for k = 2 the 10 bytes of "u_texture2" are hashed. Names
    // the program lacks give nullptr, which setUniformValue ignores. Without a renderer only unit
    // 0 is set.
    for (int k = 0; k < units; ++k) {
        char name[16];
        const int length = std::snprintf(name, sizeof name, "u_texture%d", k);
        const GLint unit = k;
        setUniformValue(getUniform(TXUtil::crc32(1, reinterpret_cast<unsigned char*>(name),
                            static_cast<unsigned>(length))),
            &unit, sizeof unit);
    }
    applyUniforms(0);
    m_bCompiled = 1;
    m_vertexSource.clear();
    m_fragmentSource.clear();
    return 1;
}

} // namespace tarnex
