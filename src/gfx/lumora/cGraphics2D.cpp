/*
 * Creates the single 2-D renderer, compiles its three GL ES programs, and keeps the current colour
 * and clip that the drawing code reads. CreateInstance builds the object once, and its constructor
 * runs BuildPrograms. BuildPrograms compiles one shared vertex shader with each fragment body,
 * binds attributes 0 to 2 to the member vertex arrays, and caches uniform locations per program.
 * The colour setters fill m_colour, which is copied into every vertex added afterwards. SetClip
 * only records a rectangle in GL window coordinates and marks it dirty; FlushClip, called from
 * Flush, applies it to the scissor test. SetStates empties the batch and zeroes m_currentProgram,
 * so the next flush sets the GL state up again.
 */
#include "gfx/lumora/cGraphics2D.h"

#include "core/trace/TracePoint.h"
#include "gfx/gles/CompileGlesShader.h"

#include <new>

namespace Lumora {

cGraphics2D* cGraphics2D::s_pInstance = nullptr;

namespace {

// Positions arrive already transformed by the model-view in AddPoint, so the shader applies only
// the projection.
const char kVertexShader[] = R"(attribute vec4 av2position;
attribute vec4 av4colour;
attribute vec2 av2texCoord;
uniform mat4 projMat;
uniform mat4 mvMat;
varying vec4 vv4colour;
varying vec2 vv2texCoord;
void main()
{
    vv4colour = av4colour;
    vv2texCoord = av2texCoord;
    gl_Position = projMat * av2position;
}
)";

// Common declarations, passed to CompileGlesShader along with each body below.
const char kFragmentHead[] = R"(precision lowp float;
varying vec4 vv4colour;
varying vec2 vv2texCoord;
uniform int uieffect;
uniform sampler2D ustexMap;
)";

// Indexed by eProgramTypes: flat vertex colour; texel times colour; texel RGB times colour with
// alpha taken from the red channel of alphaTexMap.
const char* const kFragmentBodies[] = {
    "void main() { gl_FragColor = vv4colour; }\n",
    "void main() { gl_FragColor = texture2D(ustexMap, vv2texCoord) * vv4colour; }\n",
    "uniform sampler2D alphaTexMap;\n"
    "void main()\n"
    "{\n"
    "    vec4 texel = texture2D(ustexMap, vv2texCoord);\n"
    "    gl_FragColor = vec4(texel.rgb * vv4colour.rgb,\n"
    "        texture2D(alphaTexMap, vv2texCoord).r * vv4colour.a);\n"
    "}\n",
};

} // namespace

cGraphics2D* cGraphics2D::CreateInstance(Qorv::Graphics::IOpenGLES20* gl, int width, int height)
{
    // Once an instance exists, later calls return it and ignore the new arguments. With nothrow, a
    // failed allocation leaves the pointer null, so a later call can try again.
    if (s_pInstance == nullptr && gl != nullptr)
        s_pInstance = new (std::nothrow) cGraphics2D(gl, width, height);
    return s_pInstance;
}

void cGraphics2D::DeleteInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

cGraphics2D::cGraphics2D(Qorv::Graphics::IOpenGLES20* gl, int width, int height)
    : m_width(width)
    , m_height(height)
    , m_gl(gl)
{
    BuildPrograms();
}

void cGraphics2D::BuildPrograms()
{
    Qorv::Graphics::IOpenGLES20& gl = *m_gl;
    // Builds one program per type; the vertex shader is compiled again on each pass.
    for (int type = 0; type < kProgramCount; ++type) {
        const GLuint vertex
            = Qorv::Graphics::CompileGlesShader(gl, GL_VERTEX_SHADER, "", kVertexShader, "2-D");
        const GLuint fragment = Qorv::Graphics::CompileGlesShader(
            gl, GL_FRAGMENT_SHADER, kFragmentHead, kFragmentBodies[type], "2-D");
        const GLuint program = gl.glCreateProgram();
        gl.glAttachShader(program, vertex);
        gl.glAttachShader(program, fragment);
        // Locations bound before linking take effect at link time; they must match the indices
        // used in PointArrays.
        gl.glBindAttribLocation(program, 0, "av2position");
        gl.glBindAttribLocation(program, 1, "av4colour");
        gl.glBindAttribLocation(program, 2, "av2texCoord");
        gl.glLinkProgram(program);
        GLint linked = GL_FALSE;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        // A link failure is only traced, and the program name is stored anyway.
        if (!linked)
            QORV_TRACE_ERROR("Gfx", "2-D program %d does not link", type);
        m_programs[type] = program;
        // Programs without a uniform get location -1 (only type 2 declares alphaTexMap); GL
        // ignores glUniform1i at -1.
        m_alphaTexMap[type] = gl.glGetUniformLocation(program, "alphaTexMap");
        m_texMap[type] = gl.glGetUniformLocation(program, "ustexMap");
        m_mvMat[type] = gl.glGetUniformLocation(program, "mvMat");
        m_projMat[type] = gl.glGetUniformLocation(program, "projMat");
        gl.glUseProgram(program);
        // Samplers are fixed to units 0 and 1, the units BindCommandTextures binds.
        gl.glUniform1i(m_texMap[type], 0);
        gl.glUniform1i(m_alphaTexMap[type], 1);
        PointArrays();
    }
}

void cGraphics2D::PointArrays()
{
    Qorv::Graphics::IOpenGLES20& gl = *m_gl;
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glEnableVertexAttribArray(2);
    // Client-side arrays with stride 0, so each vertex takes 2 position floats, 4 colour floats
    // and 2 texture-coordinate floats, tightly packed.
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, m_positions);
    gl.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, m_colours);
    gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, m_texCoords);
}

void cGraphics2D::EmptyBatch()
{
    // Resets all three fill counters together, so every array restarts at vertex 0.
    m_positionFill = m_colourFill = m_texCoordFill = 0;
    // -1 means the batch holds no command, which Flush tests before doing anything.
    m_lastCommand = -1;
}

void cGraphics2D::SetStates()
{
    EmptyBatch();
    // Zero matches no built program, so the next Flush runs SetUpGLState and UseProgram issues
    // glUseProgram again.
    m_currentProgram = 0;
    // Forces the scissor state to be sent again at the next flush, even if the clip is unchanged.
    m_clipDirty = true;
}

void cGraphics2D::RestoreStates()
{
    EmptyBatch();
}

void cGraphics2D::SetColor4f(float r, float g, float b, float a)
{
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
}

void cGraphics2D::SetColor(unsigned int rgba)
{
    SetColorNoAlpha(rgba);
    // Alpha comes from the low byte; 0x80 gives 128/255, about 0.502.
    m_colour[3] = float(rgba & 0xFF) / 255.0f;
}

void cGraphics2D::SetColorNoAlpha(unsigned int rgba)
{
    // For 0xFF008000, red is 1, green 0 and blue 128/255.
    m_colour[0] = float((rgba >> 24) & 0xFF) / 255.0f;
    m_colour[1] = float((rgba >> 16) & 0xFF) / 255.0f;
    m_colour[2] = float((rgba >> 8) & 0xFF) / 255.0f;
}

unsigned int cGraphics2D::GetColor() const
{
    unsigned int packed = 0;
    // Packs red first, so each later component shifts the earlier ones up a byte; (1, 0.5, 0, 1)
    // gives 0xFF7F00FF, since 0.5 * 255 = 127.5 truncates to 127.
    for (float component : m_colour)
        packed = packed << 8 | (unsigned(component * 255.0f) & 0xFF);
    return packed;
}

void cGraphics2D::UpdateUniformMV(const float* matrix)
{
    // Reads exactly 16 floats from the caller.
    for (int i = 0; i < 16; ++i)
        m_modelView[i] = matrix[i];
}

void cGraphics2D::SetClip(float x, float y, float w, float h)
{
    // Turns the top-down y into GL's bottom-up window y of the rectangle's lower edge; with height
    // 480, y 100 and h 50, yb is 330.
    float yb = float(m_height) - y - h;
    // The left and bottom edges are clamped by shrinking the size; the right and top edges are
    // then cut to the screen.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (yb < 0) {
        h += yb;
        yb = 0;
    }
    if (x + w > float(m_width))
        w = float(m_width) - x;
    if (yb + h > float(m_height))
        h = float(m_height) - yb;
    // A rectangle wholly off screen becomes zero-sized, so the scissor passes nothing.
    if (w < 0 || h < 0)
        x = yb = w = h = 0;
    const float clip[4] = {x, x + w, yb, yb + h};
    // Turning the clip on counts as a change even when the rectangle equals the stored one.
    bool changed = !m_clipEnabled;
    for (int i = 0; i < 4; ++i) {
        changed = changed || m_clip[i] != clip[i];
        m_clip[i] = clip[i];
    }
    // A pending change is kept until FlushClip, even if a later call sets the same rectangle.
    m_clipDirty = m_clipDirty || changed;
    m_clipEnabled = true;
}

void cGraphics2D::SetClipNone()
{
    if (!m_clipEnabled)
        return;
    m_clipEnabled = false;
    m_clipDirty = true;
}

void cGraphics2D::FlushClip()
{
    if (!m_clipDirty)
        return;
    if (m_clipEnabled) {
        m_gl->glEnable(GL_SCISSOR_TEST);
        // The stored x0, x1, y0, y1 become glScissor's x, y, width and height, truncated to
        // integers.
        m_gl->glScissor(GLint(m_clip[0]), GLint(m_clip[2]), GLsizei(m_clip[1] - m_clip[0]),
            GLsizei(m_clip[3] - m_clip[2]));
    } else {
        m_gl->glDisable(GL_SCISSOR_TEST);
    }
    m_clipDirty = false;
}

} // namespace Lumora
