/*
 * Implements the GL ES interface object. The constructor resets the process-wide mirrored GL state
 * and raises the generation count. For GL ES 2.0 only, it then builds the extension table in
 * allocator memory, which the destructor releases. The texture and attribute-array entry points
 * read and update g_state before calling m_core. Calls that act on the selected unit go through
 * ApplyPendingTextureUnit, and the remaining core entry points are generated from the function
 * list as plain forwarders.
 */
#include "gfx/gles/OpenGLES20.h"

#include "core/allocator/ICoreAllocator.h"
#include "gfx/gles/OpenGLES20Ext.h"

#include <cstring>
#include <new>

namespace Qorv::Graphics {
namespace {

// GL state mirrored for every interface object of the process.
struct SharedGlState {
    // requestedUnit is what glActiveTexture last recorded, and appliedUnit is what GL has
    // selected; they differ until a call needs the unit. Both start at 0, which is GL's initial
    // GL_TEXTURE0.
    int requestedUnit = 0; // counted from GL_TEXTURE0
    int appliedUnit = 0;
    // Indexed by unit; 0 means nothing bound, which matches GL's initial state.
    GLuint bound2D[OpenGLES20::kCachedTextureUnits] = {};
    GLuint boundOther[OpenGLES20::kCachedTextureUnits] = {};
    bool arrayEnabled[OpenGLES20::kFilteredAttributeArrays] = {};
};

// A single instance that every OpenGLES20 object reads and writes, so the cache follows GL state
// rather than any one object.
SharedGlState g_state;
unsigned g_contextGeneration = 0;

bool IsCachedUnit(int unit)
{
    return unit >= 0 && unit < OpenGLES20::kCachedTextureUnits;
}

} // namespace

OpenGLES20::OpenGLES20(
    Allocator::ICoreAllocator* allocator, GLESVersion version, const GlesCoreTable* core)
    : m_allocator(allocator ? allocator : Allocator::ICoreAllocator::GetDefaultAllocator())
    , m_version(version)
    , m_core(core ? *core : PlatformGlesCoreTable())
{
    // Cached names from an earlier context would wrongly drop real binds in the fresh one, so the
    // mirror returns to initial state first.
    g_state = SharedGlState();
    ++g_contextGeneration;
    if (version != kGLESVersion20)
        return;
    // When allocation fails, m_ext stays null, so both GetGLES20Ext and the "IOpenGLES20Ext"
    // lookup return null.
    void* memory = m_allocator->Alloc(sizeof(OpenGLES20Ext), nullptr, 0);
    if (memory) {
        m_ext = new (memory) OpenGLES20Ext();
        m_ext->LoadExtensions();
    }
}

OpenGLES20::~OpenGLES20()
{
    if (m_ext) {
        // The table was built with placement new, so its destructor runs explicitly before the
        // memory goes back with the same size it was allocated with.
        m_ext->~OpenGLES20Ext();
        m_allocator->Free(m_ext, sizeof(OpenGLES20Ext));
        m_ext = nullptr;
    }
}

unsigned OpenGLES20::ContextGeneration()
{
    return g_contextGeneration;
}

void* OpenGLES20::GetGraphicsInterface(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // Each cast selects the matching base subobject; with three bases, these pointers need not
    // equal `this`.
    if (std::strcmp(name, "Qorv::Graphics::IGraphicsContext") == 0)
        return static_cast<IGraphicsContext*>(this);
    if (std::strcmp(name, "Qorv::Graphics::IOpenGLES20") == 0)
        return static_cast<IOpenGLES20*>(this);
    if (std::strcmp(name, "Qorv::Graphics::IOpenGLES20Ext") == 0)
        return static_cast<IOpenGLES20Ext*>(m_ext);
    if (std::strcmp(name, "Qorv::Graphics::IOpenGLES20Impl") == 0)
        return static_cast<IOpenGLES20Impl*>(this);
    return nullptr;
}

IOpenGLES20Ext* OpenGLES20::GetGLES20Ext()
{
    return m_ext;
}

void OpenGLES20::ApplyPendingTextureUnit()
{
    // Skipping an unchanged unit saves GL calls: glActiveTexture(GL_TEXTURE3) followed by two
    // binds that reach GL selects unit 3 in GL only once.
    if (g_state.requestedUnit == g_state.appliedUnit)
        return;
    g_state.appliedUnit = g_state.requestedUnit;
    m_core.glActiveTexture(GLenum(GL_TEXTURE0 + g_state.requestedUnit));
}

void OpenGLES20::glActiveTexture(GLenum texture)
{
    // The value is not range-checked: GL_TEXTURE0 + 150 records unit 150, which is outside the
    // cache, so binds there always reach GL.
    g_state.requestedUnit = int(texture - GL_TEXTURE0);
}

void OpenGLES20::glBindTexture(GLenum target, GLuint texture)
{
    const int unit = g_state.requestedUnit;
    if (IsCachedUnit(unit)) {
        // The cache entry is updated before the GL call, so a repeat of this bind on the same unit
        // and table is dropped.
        GLuint& entry = target == GL_TEXTURE_2D ? g_state.bound2D[unit] : g_state.boundOther[unit];
        if (entry == texture)
            return;
        entry = texture;
    }
    // The unit is applied only when a bind actually reaches GL, so dropped binds leave GL's
    // selected unit unchanged.
    ApplyPendingTextureUnit();
    m_core.glBindTexture(target, texture);
}

void OpenGLES20::glDeleteTextures(GLsizei n, const GLuint* textures)
{
    // A null array skips the scan but is still forwarded. Name 0 is skipped because 0 already
    // means an empty slot.
    for (GLsizei i = 0; textures && i < n; ++i) {
        if (textures[i] == 0)
            continue;
        // The name is cleared on every cached unit, because it may be bound on several; without
        // this, binding the name after GL reissues it would be dropped.
        for (int unit = 0; unit < kCachedTextureUnits; ++unit) {
            if (g_state.bound2D[unit] == textures[i])
                g_state.bound2D[unit] = 0;
            if (g_state.boundOther[unit] == textures[i])
                g_state.boundOther[unit] = 0;
        }
    }
    m_core.glDeleteTextures(n, textures);
}

void OpenGLES20::glEnableVertexAttribArray(GLuint index)
{
    // The enabled flags start false, as in GL, so the first enable of each index always reaches
    // GL.
    if (index >= kFilteredAttributeArrays || g_state.arrayEnabled[index])
        return;
    g_state.arrayEnabled[index] = true;
    m_core.glEnableVertexAttribArray(index);
}

void OpenGLES20::glDisableVertexAttribArray(GLuint index)
{
    if (index >= kFilteredAttributeArrays || !g_state.arrayEnabled[index])
        return;
    g_state.arrayEnabled[index] = false;
    m_core.glDisableVertexAttribArray(index);
}

// The core list tags each entry as forwarded, needing the unit applied, or written by hand above.
// BY_HAND expands to nothing so the hand-written definitions do not clash.
#define QORV_GLES_FORWARD(result, name, parameters, arguments)                                     \
    result OpenGLES20::name parameters                                                             \
    {                                                                                              \
        return m_core.name arguments;                                                              \
    }
#define QORV_GLES_APPLY_UNIT(result, name, parameters, arguments)                                  \
    result OpenGLES20::name parameters                                                             \
    {                                                                                              \
        ApplyPendingTextureUnit();                                                                 \
        return m_core.name arguments;                                                              \
    }
#define QORV_GLES_BY_HAND(result, name, parameters, arguments)
QORV_GLES20_CORE_FUNCTIONS(QORV_GLES_FORWARD, QORV_GLES_APPLY_UNIT, QORV_GLES_BY_HAND)
#undef QORV_GLES_FORWARD
#undef QORV_GLES_APPLY_UNIT
#undef QORV_GLES_BY_HAND

} // namespace Qorv::Graphics
