// The four small programs of 2-D drawing, built from components of their own.
#include "engine/tx2d/TXGraphics.h"

#include "core/trace/TracePoint.h"

#include "engine/txrender/TXRenderer.h"
#include "engine/txrender/TXShaderComponent.h"
#include "engine/txrender/TXShaderProgram.h"

#include <cstring>

namespace tarnex {

namespace {

using T = TXShaderDefs::DataTp;

// The three vertex declarations differ by attribute set: position only, position plus texture
// coordinate, and those plus a per-vertex colour.
const char* const kVertexPlain = "uniform highp mat4 u_modelViewProjection;\n"
                                 "attribute vec4 a_position;";
const char* const kVertexTextured = "uniform highp mat4 u_modelViewProjection;\n"
                                    "uniform highp mat4 u_textureMat[1];\n"
                                    "attribute vec4 a_position;\n"
                                    "attribute vec2 a_texcoord0;\n"
                                    "varying vec2 v_texcoord[1];";
const char* const kVertexColored = "uniform highp mat4 u_modelViewProjection;\n"
                                   "uniform highp mat4 u_textureMat[1];\n"
                                   "attribute vec4 a_position;\n"
                                   "attribute vec4 a_color;\n"
                                   "attribute vec2 a_texcoord0;\n"
                                   "varying vec2 v_texcoord[1];\n"
                                   "varying lowp vec4 v_primaryColor;";
const char* const kPositionEntry = "    gl_Position = u_modelViewProjection * a_position;";
// Texture coordinates pass through u_textureMat[0] before reaching the fragment stage.
const char* const kTexturedEntry
    = "    gl_Position = u_modelViewProjection * a_position;\n"
      "    v_texcoord[0] = (u_textureMat[0] * vec4(a_texcoord0.xy, 0.0, 1.0)).xy;";
const char* const kColoredEntry
    = "    gl_Position = u_modelViewProjection * a_position;\n"
      "    v_texcoord[0] = (u_textureMat[0] * vec4(a_texcoord0.xy, 0.0, 1.0)).xy;\n"
      "    v_primaryColor = a_color;";

// One row describes one program: the fragment text and its uniforms, plus a shared vertex
// declaration and entry. A null second fragment uniform means the program has one.
struct ProgramSpec {
    const char* name;
    const char* fragmentDeclaration;
    const char* fragmentEntry;
    const char* fragmentUniforms[2];
    T fragmentTypes[2];
    const char* vertexDeclaration;
    const char* vertexEntry;
    int vertexUniformCount; // u_modelViewProjection, then u_textureMat[0]
};

// Row order must follow the Program enum, because buildShaders stores row i in
// s_spShaderPrograms[i] and activate2DProgram indexes that array by enum value.
const ProgramSpec kPrograms[4] = {
    {"2DConstantColor", "uniform lowp vec4 u_materialBase;", "    gl_FragColor = u_materialBase;",
        {"u_materialBase", nullptr}, {T::kVec4, T::kNone}, kVertexPlain, kPositionEntry, 1},
    {"2DTexturing", "uniform sampler2D u_texture0;\nvarying vec2 v_texcoord[1];",
        "    gl_FragColor = texture2D(u_texture0, v_texcoord[0]);", {"u_texture0", nullptr},
        {T::kInt, T::kNone}, kVertexTextured, kTexturedEntry, 2},
    {"2DConstantColorTexturing",
        "uniform lowp vec4 u_materialBase;\nuniform sampler2D u_texture0;\n"
        "varying vec2 v_texcoord[1];",
        "    gl_FragColor = u_materialBase * texture2D(u_texture0, v_texcoord[0]);",
        {"u_materialBase", "u_texture0"}, {T::kVec4, T::kInt}, kVertexTextured, kTexturedEntry, 2},
    {"2DVertexColorTexturing",
        "uniform bool u_enableTex[1];\nuniform sampler2D u_texture0;\n"
        "varying vec2 v_texcoord[1];\nvarying lowp vec4 v_primaryColor;",
        "    gl_FragColor = v_primaryColor;\n"
        "    if (u_enableTex[0]) gl_FragColor *= texture2D(u_texture0, v_texcoord[0]);",
        {"u_enableTex[0]", "u_texture0"}, {T::kBool, T::kInt}, kVertexColored, kColoredEntry, 2},
};

// Asks the renderer for a component sized for `uniforms` uniforms, then names it and sets its
// declaration and entry text with lengths from strlen. Returns null when the renderer gives none.
TXShaderComponent* makeComponent(TXRenderer& r, const char* name, TXShaderDefs::ShaderTp stage,
    const char* declaration, const char* entry, int uniforms)
{
    TXShaderComponent* c = r.createShaderComponent(uniforms);
    if (c == nullptr)
        return nullptr;
    c->init(TXString(name), stage, 0);
    c->setDeclaration(declaration, static_cast<int>(std::strlen(declaration)));
    c->setEntry(entry, static_cast<int>(std::strlen(entry)));
    return c;
}

} // namespace

void TXGraphics::buildShaders()
{
    TXRenderer* r = TXRenderer::s_pInstance;
    // Nothing is done without a programmable renderer, or when the programs are already built.
    if (r == nullptr || !r->hasProgrammableShaders() || s_shadersBuilt)
        return;
    // Set before the loop, so a program that fails to build is not retried until shutdown clears
    // the flag.
    s_shadersBuilt = 1;
    for (int i = 0; i < 4; ++i) {
        const ProgramSpec& spec = kPrograms[i];
        // For example, 2DTexturing declares 1 fragment uniform and 2DConstantColorTexturing
        // declares 2.
        const int fragmentUniforms = spec.fragmentUniforms[1] != nullptr ? 2 : 1;
        TXSmartPointer<TXShaderComponent> fragment(
            makeComponent(*r, spec.name, TXShaderDefs::kFragment, spec.fragmentDeclaration,
                spec.fragmentEntry, fragmentUniforms));
        TXSmartPointer<TXShaderComponent> vertex(makeComponent(*r, spec.name, TXShaderDefs::kVertex,
            spec.vertexDeclaration, spec.vertexEntry, spec.vertexUniformCount));
        TXSmartPointer<TXShaderProgram> program(r->createShaderProgram());
        // If any part fails to create, that slot keeps its previous value, which is null after
        // startup or shutdown.
        if (fragment == nullptr || vertex == nullptr || program == nullptr)
            continue;
        for (int u = 0; u < fragmentUniforms; ++u)
            fragment->addUniform(spec.fragmentUniforms[u], spec.fragmentTypes[u]);
        // Every vertex component takes the model-view-projection matrix; those with a count of 2
        // also take the texture matrix.
        vertex->addUniform("u_modelViewProjection", T::kMat4);
        if (spec.vertexUniformCount > 1)
            vertex->addUniform("u_textureMat[0]", T::kMat4);
        program->addComponent(fragment);
        program->addComponent(vertex);
        program->compile();
        s_spShaderPrograms[i] = program.get();
    }
}

void TXGraphics::activate2DProgram(Program which)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    if (r == nullptr || !r->hasProgrammableShaders())
        return;
    // Builds lazily, for a renderer that arrived after construction or after a shutdown reset.
    if (!s_shadersBuilt)
        buildShaders();
    // Accepts only enum values 0 to 3; anything else is traced as an error and changes nothing.
    if (which < kProgramConstantColor || which > kProgramVertexColorTexturing) {
        QORV_TRACE_ERROR("Engine",
            "Error:  activate2DShader called with an invalid color "
            "modulation mode");
        return;
    }
    r->setCustomBaseProgram(s_spShaderPrograms[which]);
}

} // namespace tarnex
