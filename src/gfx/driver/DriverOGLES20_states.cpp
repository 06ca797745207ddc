// Render states: applied to GL in groups (the states GL sets together share
// their pending bits) and read back from GL as the indices applying takes.

#include "gfx/driver/DriverOGLES20.h"
#include "gfx/gles/IOpenGLES20.h"

#include <cstddef>

namespace Qorv::GraphicsDriver {
namespace {

// The blend factors in GL's own order.
const GLenum kBlendFactors[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA, GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR, GL_CONSTANT_ALPHA,
    GL_ONE_MINUS_CONSTANT_ALPHA, GL_SRC_ALPHA_SATURATE};
// The stencil operations in GL's own order; states 6 to 8 hold indices into this table.
const GLenum kStencilOps[]
    = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

// Maps a state value to its GL enum; a negative or too large index gives `otherwise`, so blend
// factor index 15 applies GL_ZERO.
template <size_t N> GLenum FromIndex(const GLenum (&table)[N], int index, GLenum otherwise)
{
    return index >= 0 && size_t(index) < N ? table[index] : otherwise;
}

// Inverse of FromIndex by linear search; a GL value missing from the table reads back as
// `otherwise`, which is 0 at every call below.
template <size_t N> int ToIndex(const GLenum (&table)[N], GLint value, int otherwise)
{
    for (size_t i = 0; i < N; ++i) {
        if (GLint(table[i]) == value)
            return int(i);
    }
    return otherwise;
}

// Indices 0 to 7 run from GL_NEVER to GL_ALWAYS, whose GL enums are consecutive; any other index
// applies GL_LESS, which is index 1.
GLenum Comparison(int index)
{
    return index >= 0 && index <= 7 ? GLenum(GL_NEVER + index) : GL_LESS;
}

// Inverse of Comparison; a value outside GL_NEVER..GL_ALWAYS reads back as 1, the index of
// GL_LESS.
int ComparisonIndex(GLint value)
{
    return value >= GL_NEVER && value <= GL_ALWAYS ? int(value - GL_NEVER) : 1;
}

// The states of each group, as bits.
const unsigned long long kGroups[] = {1ull << 0, 1ull << 1, 1ull << 2, 3ull << 3, 1ull << 5,
    7ull << 6, 7ull << 9, 1ull << 12, 1ull << 13, 3ull << 14, 1ull << 16, 1ull << 17};

// Index of the lowest set bit, which is the key Apply and Read switch on: 7ull << 6 gives 6. Every
// entry of kGroups has a bit set, so the loop ends.
int FirstState(unsigned long long group)
{
    int state = 0;
    while (!(group & (1ull << state)))
        ++state;
    return state;
}

void Switch(Graphics::IOpenGLES20& gl, GLenum capability, int on)
{
    on ? gl.glEnable(capability) : gl.glDisable(capability);
}

// Sends one whole group to GL, keyed by its first state and taking every member from `v`, so a
// change to state 7 also resends states 6 and 8, and their slots must hold valid values too. A key
// that starts no group sends nothing.
void Apply(Graphics::IOpenGLES20& gl, int first, const int* v)
{
    switch (first) {
    case 0:
        Switch(gl, GL_DEPTH_TEST, v[0]);
        break;
    case 1:
        gl.glDepthMask(GLboolean(v[1] & 0xFF));
        break;
    case 2:
        gl.glDepthFunc(Comparison(v[2]));
        break;
    case 3:
        // Both values zero turns polygon offset off and skips glPolygonOffset; otherwise state 4
        // is the factor and state 3 the units, so v[3] = 2, v[4] = 1 gives glPolygonOffset(1, 2).
        Switch(gl, GL_POLYGON_OFFSET_FILL, v[3] != 0 || v[4] != 0);
        if (v[3] != 0 || v[4] != 0)
            gl.glPolygonOffset(float(v[4]), float(v[3]));
        break;
    case 5:
        Switch(gl, GL_STENCIL_TEST, v[5]);
        break;
    case 6:
        gl.glStencilOp(FromIndex(kStencilOps, v[6], GL_KEEP), FromIndex(kStencilOps, v[7], GL_KEEP),
            FromIndex(kStencilOps, v[8], GL_KEEP));
        break;
    case 9:
        gl.glStencilFunc(Comparison(v[9]), v[10] & 0xFF, GLuint(v[11] & 0xFF));
        break;
    case 12:
        gl.glStencilMask(GLuint(v[12] & 0xFF));
        break;
    case 13:
        Switch(gl, GL_BLEND, v[13]);
        break;
    case 14:
        gl.glBlendFunc(
            FromIndex(kBlendFactors, v[14], GL_ZERO), FromIndex(kBlendFactors, v[15], GL_ZERO));
        break;
    case 16:
        // 0 disables culling and 1 to 3 enable it for back, front or both faces; any other value
        // leaves GL's culling as it was.
        if (v[16] == 0)
            gl.glDisable(GL_CULL_FACE);
        else if (v[16] >= 1 && v[16] <= 3) {
            gl.glEnable(GL_CULL_FACE);
            gl.glCullFace(v[16] == 1 ? GL_BACK : v[16] == 2 ? GL_FRONT : GL_FRONT_AND_BACK);
        }
        break;
    case 17:
        Switch(gl, GL_SCISSOR_TEST, v[17]);
        break;
    }
}

GLint Integer(Graphics::IOpenGLES20& gl, GLenum name)
{
    GLint value = 0;
    gl.glGetIntegerv(name, &value);
    return value;
}

// Reads one whole group back from GL into `v` as the indices Apply takes, so a saved group can be
// resent unchanged.
void Read(Graphics::IOpenGLES20& gl, int first, int* v)
{
    switch (first) {
    case 0:
        v[0] = gl.glIsEnabled(GL_DEPTH_TEST);
        break;
    case 1:
        v[1] = Integer(gl, GL_DEPTH_WRITEMASK);
        break;
    case 2:
        v[2] = ComparisonIndex(Integer(gl, GL_DEPTH_FUNC));
        break;
    case 3: {
        GLfloat units = 0, factor = 0;
        gl.glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
        gl.glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        // Offsets are truncated to int, so a fractional offset set outside this driver comes back
        // rounded toward zero.
        v[3] = int(units);
        v[4] = int(factor);
        break;
    }
    case 5:
        v[5] = gl.glIsEnabled(GL_STENCIL_TEST);
        break;
    case 6:
        v[6] = ToIndex(kStencilOps, Integer(gl, GL_STENCIL_FAIL), 0);
        v[7] = ToIndex(kStencilOps, Integer(gl, GL_STENCIL_PASS_DEPTH_FAIL), 0);
        v[8] = ToIndex(kStencilOps, Integer(gl, GL_STENCIL_PASS_DEPTH_PASS), 0);
        break;
    case 9:
        v[9] = ComparisonIndex(Integer(gl, GL_STENCIL_FUNC));
        v[10] = Integer(gl, GL_STENCIL_REF);
        v[11] = Integer(gl, GL_STENCIL_VALUE_MASK) & 0xFF;
        break;
    case 12:
        v[12] = Integer(gl, GL_STENCIL_WRITEMASK) & 0xFF;
        break;
    case 13:
        v[13] = gl.glIsEnabled(GL_BLEND);
        break;
    case 14:
        v[14] = ToIndex(kBlendFactors, Integer(gl, GL_BLEND_SRC_RGB), 0);
        v[15] = ToIndex(kBlendFactors, Integer(gl, GL_BLEND_DST_RGB), 0);
        break;
    case 16: {
        const GLint mode = Integer(gl, GL_CULL_FACE_MODE);
        // With culling off the mode is ignored and 0 is stored; a mode other than GL_BACK or
        // GL_FRONT reads as 3.
        v[16] = !gl.glIsEnabled(GL_CULL_FACE) ? 0 : mode == GL_BACK ? 1 : mode == GL_FRONT ? 2 : 3;
        break;
    }
    case 17:
        v[17] = gl.glIsEnabled(GL_SCISSOR_TEST);
        break;
    }
}

} // namespace

// Walks the groups in kGroups order, applies each one with any bit in `mask` and clears that
// group's bits, so bits 0 to 17 of the caller's mask are all clear on return.
void DriverOGLES20::SetRenderStates(unsigned long long& mask, const int* values)
{
    for (unsigned long long group : kGroups) {
        if (mask & group) {
            mask &= ~group;
            Apply(*m_gl, FirstState(group), values);
        }
    }
}

// Same walk as SetRenderStates, filling `values` from GL; one requested state still fills every
// slot of its group.
void DriverOGLES20::GetRenderStates(unsigned long long& mask, int* values)
{
    for (unsigned long long group : kGroups) {
        if (mask & group) {
            mask &= ~group;
            Read(*m_gl, FirstState(group), values);
        }
    }
}

} // namespace Qorv::GraphicsDriver
