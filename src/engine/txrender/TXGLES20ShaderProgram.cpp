/*
 * Runs the GL side of a program built from shader components. deleteProgram resets it, and
 * buildSource and compileShader make the two shaders. bindVertexAttributes must come before
 * linking; fetchVertexAttributeLocations and bindUniforms come after, with the program current.
 * Each uniform record owns a TXShaderUniform whose data points into m_aDataBlock, plus a crc32 of
 * the name for getUniform and the GL location for applyUniforms. In GL ES 2.0, glUniform affects
 * only the current program, so this one must be active when applyUniforms runs.
 */
#include "engine/txrender/TXGLES20ShaderProgram.h"

#include "core/trace/TracePoint.h"
#include "engine/txrender/TXGraphicsInterface.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txutility/TXUtil.h"
#include "gfx/gles/IOpenGLES20.h"

#include <cstring>

namespace tarnex {

// Index k is bound to location k before linking. GL allows binding a name the shaders do not
// declare, such as a_tangent in the built-in code; its location then reads back as -1.
const char* const TXGLES20ShaderProgram::s_vertexAttribNames[8] = {"a_position", "a_normal",
    "a_tangent", "a_color", "a_texcoord0", "a_texcoord1", "a_texcoord2", "a_texcoord3"};

namespace {
// Hashes the raw name bytes with seed 1. compile hashes the u_textureN names the same way, so
// every caller of getUniform must do likewise.
uint32_t uniformId(const char* name, size_t length)
{
    return TXUtil::crc32(
        1, reinterpret_cast<const unsigned char*>(name), static_cast<unsigned>(length));
}
} // namespace

// -1 marks every attribute unused until a link fetches the real locations.
TXGLES20ShaderProgram::TXGLES20ShaderProgram(unsigned char persistent)
    : TXShaderProgram(persistent)
    , m_pGL(lookupOpenGLES20())
{
    for (int32_t& location : m_aiAttribLocations)
        location = -1;
}

TXGLES20ShaderProgram::~TXGLES20ShaderProgram()
{
    deleteProgram();
    clearRecords();
}

// Linear search by checksum. Without a compiled program there are no records, so the result is
// nullptr.
TXShaderUniform* TXGLES20ShaderProgram::getUniform(unsigned int identifier)
{
    for (int i = 0; i < m_iRecordCount; ++i) {
        if (m_aRecords[i].identifier == identifier)
            return m_aRecords[i].uniform;
    }
    return nullptr;
}

TXShaderUniform* TXGLES20ShaderProgram::getUniformByName(const TXString& name)
{
    for (int i = 0; i < m_iRecordCount; ++i) {
        if (m_aRecords[i].uniform->name.equals(name))
            return m_aRecords[i].uniform;
    }
    return nullptr;
}

// Copies min(size, dataSize(type)) bytes: a longer value is cut to the type's size, and a shorter
// one rewrites only the leading bytes. It returns false and leaves dirty as it was on a null
// uniform or data, on a byte count of zero or less, or when the bytes already match. Repeated
// identical values therefore cause no upload.
bool TXGLES20ShaderProgram::setUniformValue(TXShaderUniform* uniform, const void* value, int size)
{
    if (uniform == nullptr || uniform->data == nullptr)
        return false;
    const int bytes = std::min(size, TXShaderDefs::dataSize(uniform->type));
    if (bytes <= 0 || std::memcmp(uniform->data, value, static_cast<size_t>(bytes)) == 0)
        return false;
    std::memcpy(uniform->data, value, static_cast<size_t>(bytes));
    uniform->dirty = 1;
    return true;
}

void TXGLES20ShaderProgram::activate()
{
    if (m_pGL != nullptr)
        m_pGL->glUseProgram(m_uProgram);
}

void TXGLES20ShaderProgram::clearRecords()
{
    for (int i = 0; i < m_iRecordCount; ++i)
        delete m_aRecords[i].uniform;
    m_iRecordCount = 0;
}

void TXGLES20ShaderProgram::deleteProgram()
{
    // The names are forgotten too, so that a second compile deletes nothing twice.
    if (m_pGL != nullptr) {
        if (m_uProgram != 0) {
            if (m_uVertexShader != 0)
                m_pGL->glDetachShader(m_uProgram, m_uVertexShader);
            if (m_uFragmentShader != 0)
                m_pGL->glDetachShader(m_uProgram, m_uFragmentShader);
            m_pGL->glDeleteProgram(m_uProgram);
        }
        if (m_uVertexShader != 0)
            m_pGL->glDeleteShader(m_uVertexShader);
        if (m_uFragmentShader != 0)
            m_pGL->glDeleteShader(m_uFragmentShader);
    }
    m_uProgram = m_uVertexShader = m_uFragmentShader = 0;
    clearRecords();
    for (int32_t& location : m_aiAttribLocations)
        location = -1;
    m_bCompiled = 0;
}

// Joins the header, then every declaration followed by a newline, then main holding every entry in
// the same order. For example, FFPComponent_VertMVP then FFPComponent_VertNoLights gives a main
// running computeMVP(); then v_primaryColor = a_color;. Anything a component uses must therefore
// be declared by itself or an earlier component.
bool TXGLES20ShaderProgram::buildSource(
    TXShaderDefs::ShaderTp stage, int count, TXShaderComponent** components)
{
    TXString& source = stage == TXShaderDefs::kVertex ? m_vertexSource : m_fragmentSource;
    // #version must be the first line of GLSL ES source, and ES fragment shaders have no default
    // float precision.
    source.set("#version 100\nprecision mediump float;\n");
    for (int i = 0; i < count; ++i) {
        source.concatenate(components[i]->getDeclaration());
        source.concatenate(TXString("\n"));
    }
    source.concatenate(TXString("void main()\n{\n"));
    for (int i = 0; i < count; ++i) {
        source.concatenate(components[i]->getEntry());
        source.concatenate(TXString("\n"));
    }
    source.concatenate(TXString("}\n"));
    return source.length() != 0;
}

// Returns the shader name, or 0 after logging and deleting the shader when it does not compile.
// The log names the program's first component, not the stage, and is cut to 511 characters.
unsigned TXGLES20ShaderProgram::compileShader(unsigned type, const TXString& source)
{
    const unsigned shader = m_pGL->glCreateShader(type);
    if (shader == 0)
        return 0;
    const char* text = source.c_str();
    m_pGL->glShaderSource(shader, 1, &text, nullptr);
    m_pGL->glCompileShader(shader);
    GLint status = 0;
    m_pGL->glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != 0)
        return shader;
    char log[512] = {};
    m_pGL->glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    QORV_TRACE_ERROR("Engine", "shader of %s does not compile: %s",
        m_iComponentCount > 0 ? m_apComponents[0]->getName().c_str() : "?", log);
    m_pGL->glDeleteShader(shader);
    return 0;
}

// Must run after the shaders are attached and before glLinkProgram, because bindings take effect
// only at link time.
void TXGLES20ShaderProgram::bindVertexAttributes()
{
    for (unsigned k = 0; k < 8; ++k)
        m_pGL->glBindAttribLocation(m_uProgram, k, s_vertexAttribNames[k]);
}

void TXGLES20ShaderProgram::fetchVertexAttributeLocations()
{
    for (int k = 0; k < 8; ++k)
        m_aiAttribLocations[k] = m_pGL->glGetAttribLocation(m_uProgram, s_vertexAttribNames[k]);
}

// Rebuilds the records from the components in order. A name recorded by an earlier component is
// skipped, and an inactive uniform (location -1) takes no slot. One that would exceed 128 records
// or 2048 bytes is logged and skipped, while later smaller ones may still fit. Slots are packed
// from offset 0 in the zeroed block: for the MVP spec, u_modelView gets offset 0 and
// u_modelViewProjection offset dataSize(kMat4).
void TXGLES20ShaderProgram::bindUniforms()
{
    clearRecords();
    std::memset(m_aDataBlock, 0, sizeof m_aDataBlock);
    int offset = 0;
    for (int c = 0; c < m_iComponentCount; ++c) {
        const TXShaderComponent* component = m_apComponents[c];
        for (int u = 0; u < component->getUniformCount(); ++u) {
            const TXShaderUniform& declared = component->getUniform(u);
            if (getUniformByName(declared.name) != nullptr)
                continue;
            const int location = m_pGL->glGetUniformLocation(m_uProgram, declared.name.c_str());
            const int size = TXShaderDefs::dataSize(declared.type);
            if (location < 0)
                continue;
            if (m_iRecordCount >= kMaxUniforms || offset + size > kDataBlockSize) {
                QORV_TRACE_ERROR("Engine", "program uniform %s left out: too many uniforms",
                    declared.name.c_str());
                continue;
            }
            auto* uniform = new TXShaderUniform;
            if (uniform == nullptr)
                return;
            uniform->name = declared.name;
            uniform->type = declared.type;
            uniform->data = m_aDataBlock + offset;
            m_aRecords[m_iRecordCount++]
                = {uniform, uniformId(declared.name.c_str(), declared.name.length()), location};
            offset += size;
        }
    }
}

void TXGLES20ShaderProgram::applyUniforms(unsigned char force)
{
    if (m_pGL == nullptr)
        return;
    for (int i = 0; i < m_iRecordCount; ++i) {
        TXShaderUniform* u = m_aRecords[i].uniform;
        if (!force && !u->dirty)
            continue;
        const int location = m_aRecords[i].location;
        const auto* f = reinterpret_cast<const GLfloat*>(u->data);
        const auto* n = reinterpret_cast<const GLint*>(u->data);
        switch (u->type) {
        case TXShaderDefs::kFloat:
            m_pGL->glUniform1fv(location, 1, f);
            break;
        case TXShaderDefs::kInt:
        case TXShaderDefs::kBool:
            m_pGL->glUniform1iv(location, 1, n);
            break;
        case TXShaderDefs::kVec2:
            m_pGL->glUniform2fv(location, 1, f);
            break;
        case TXShaderDefs::kVec3:
            m_pGL->glUniform3fv(location, 1, f);
            break;
        case TXShaderDefs::kVec4:
            m_pGL->glUniform4fv(location, 1, f);
            break;
        case TXShaderDefs::kIVec2:
        case TXShaderDefs::kBVec2:
            m_pGL->glUniform2iv(location, 1, n);
            break;
        case TXShaderDefs::kIVec3:
        case TXShaderDefs::kBVec3:
            m_pGL->glUniform3iv(location, 1, n);
            break;
        case TXShaderDefs::kIVec4:
        case TXShaderDefs::kBVec4:
            m_pGL->glUniform4iv(location, 1, n);
            break;
        case TXShaderDefs::kMat2:
            m_pGL->glUniformMatrix2fv(location, 1, GL_FALSE, f);
            break;
        case TXShaderDefs::kMat3:
            m_pGL->glUniformMatrix3fv(location, 1, GL_FALSE, f);
            break;
        case TXShaderDefs::kMat4:
            m_pGL->glUniformMatrix4fv(location, 1, GL_FALSE, f);
            break;
        default:
            break;
        }
        u->dirty = 0;
    }
}

} // namespace tarnex
