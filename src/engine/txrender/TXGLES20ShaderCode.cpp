/*
 * Holds the GLSL ES source of the built-in fixed-function emulation as a table of specs, one per
 * Component value. Each spec has a declaration placed before main, an entry statement placed
 * inside main, and the uniforms the engine must register. createComponent turns one spec into a
 * TXGLES20ShaderComponent, and s_programComponents lists which specs make up each built-in
 * program. The snippets share names across specs: the lighting declarations use u_modelView and
 * _positionInView from the MVP spec, and the fragment specs read varyings written by the vertex
 * specs. Alpha test and fog read the gl_FragColor set by texturing, so a program needs those specs
 * together and in that order.
 */
#include "engine/txrender/TXGLES20ShaderCode.h"

#include <cstring>

namespace tarnex {

namespace {

using T = TXShaderDefs::DataTp;

// One uniform to register: its GLSL name and its data type. Array elements are named one by one,
// such as "u_lightDiffuse[1]".
struct UniformSpec {
    const char* name;
    T type;
};

// Capacity of each spec's inline uniform list; the longest list, that of
// FFPComponent_VertLightsAll, holds 21. Unused slots are zero-filled by aggregate initialization,
// and the null name of the first unused slot ends the list.
constexpr int kMaxUniforms = 24;

// sortId is handed unchanged to the component. When a program joins its components, the
// declaration text goes before main and the entry text inside main.
struct ComponentSpec {
    const char* name;
    TXShaderDefs::ShaderTp stage;
    int sortId;
    const char* declaration;
    const char* entry;
    UniformSpec uniforms[kMaxUniforms];
};

// COUNT is stringized into the array size, giving 2 or 4 lights. computeLight uses
// u_lightPosition.w as a switch: with w = 0 the light vector is the normalized xyz, and with w = 1
// it runs from the view-space vertex to the light. The half vector adds the fixed eye direction
// (0,0,1). pow is skipped when nDotH is 0, since GLSL leaves pow(0, y) undefined for y <= 0. The
// result is scaled by u_enableLightFloat, so a light sent 0.0 adds nothing.
#define LIGHTING_DECLARATION(COUNT)                                                                \
    "const int kNumLights = " #COUNT ";\n"                                                         \
    "uniform highp mat4 u_model;\n"                                                                \
    "uniform lowp vec4 u_ambientLightColor;\n"                                                     \
    "uniform lowp vec4 u_lightDiffuse[kNumLights];\n"                                              \
    "uniform lowp vec4 u_lightSpecular[kNumLights];\n"                                             \
    "uniform highp vec4 u_lightPosition[kNumLights];\n"                                            \
    "uniform lowp float u_enableLightFloat[kNumLights];\n"                                         \
    "uniform lowp vec4 u_materialSpecular;\n"                                                      \
    "uniform lowp vec4 u_materialEmission;\n"                                                      \
    "uniform highp float u_materialShininess;\n"                                                   \
    "attribute highp vec3 a_normal;\n"                                                             \
    "attribute highp vec4 a_color;\n"                                                              \
    "highp vec3 _normalInView;\n"                                                                  \
    "varying lowp vec4 v_primaryColor;\n"                                                          \
    "lowp vec4 computeLight(int i)\n"                                                              \
    "{\n"                                                                                          \
    "    highp vec3 toLight = normalize(u_lightPosition[i].xyz\n"                                  \
    "        - _positionInView.xyz * u_lightPosition[i].w);\n"                                     \
    "    lowp vec4 diffuse = max(0.0, dot(_normalInView, toLight)) * u_lightDiffuse[i] * "         \
    "a_color;\n"                                                                                   \
    "    highp vec3 halfVector = normalize(toLight + vec3(0.0, 0.0, 1.0));\n"                      \
    "    highp float nDotH = max(0.0, dot(_normalInView, halfVector));\n"                          \
    "    highp float power = nDotH > 0.0 ? pow(nDotH, u_materialShininess) : 0.0;\n"               \
    "    lowp vec4 specular = power * u_lightSpecular[i] * u_materialSpecular;\n"                  \
    "    return clamp(diffuse + specular, 0.0, 1.0) * u_enableLightFloat[i];\n"                    \
    "}\n"

// SUM is a string literal pasted in as the sum of light terms. The normal goes through the upper
// 3x3 of u_modelView from the MVP spec. The vertex color is scaled by the ambient light, then
// emission and the lights are added. Alpha is reset to the vertex alpha before the final clamp, so
// lighting never changes transparency.
#define LIGHTING_ENTRY(SUM)                                                                        \
    "    _normalInView = normalize(mat3(u_modelView[0].xyz, u_modelView[1].xyz,\n"                 \
    "        u_modelView[2].xyz) * a_normal);\n"                                                   \
    "    v_primaryColor = a_color * u_ambientLightColor + u_materialEmission;\n"                   \
    "    v_primaryColor += " SUM ";\n"                                                             \
    "    v_primaryColor.a = a_color.a;\n"                                                          \
    "    v_primaryColor = clamp(v_primaryColor, 0.0, 1.0);"

// The five uniforms both lighting specs share. The per-light arrays are listed element by element
// in each spec, because each element is registered and looked up under its own name.
#define LIGHT_UNIFORMS_COMMON                                                                      \
    {"u_model", T::kMat4}, {"u_ambientLightColor", T::kVec4}, {"u_materialSpecular", T::kVec4},    \
        {"u_materialEmission", T::kVec4},                                                          \
    {                                                                                              \
        "u_materialShininess", T::kFloat                                                           \
    }

// Indexed by Component, so entries must stay in enum order: componentName and createComponent read
// kSpecs[which] directly. Texturing assigns gl_FragColor before alpha test and fog read it, and
// their sortIds rise 50, 100, 150 in that order. Fog mode 0 is linear: with start 10, end 110 and
// distance 60 the factor is (110 - 60) / 100 = 0.5, an even mix of fragment and fog color. Mode 1
// uses exp(-distance * density), and any other mode uses the squared form.
const ComponentSpec kSpecs[TXGLES20ShaderCode::kComponentCount] = {
    {"FFPComponent_VertMVP", TXShaderDefs::kVertex, 0,
        "uniform highp mat4 u_modelView;\n"
        "uniform highp mat4 u_modelViewProjection;\n"
        "attribute highp vec4 a_position;\n"
        "highp vec4 _positionInView;\n"
        "varying float v_distToEye;\n"
        "void computeMVP()\n"
        "{\n"
        "    _positionInView = u_modelView * a_position;\n"
        "    gl_Position = u_modelViewProjection * a_position;\n"
        "    v_distToEye = abs(gl_Position.z);\n"
        "}",
        "    computeMVP();", {{"u_modelView", T::kMat4}, {"u_modelViewProjection", T::kMat4}}},
    {"FFPComponent_VertNoLights", TXShaderDefs::kVertex, 50,
        "varying lowp vec4 v_primaryColor;\n"
        "attribute vec4 a_color;",
        "    v_primaryColor = a_color;", {}},
    {"FFPComponent_VertLights2", TXShaderDefs::kVertex, 50, LIGHTING_DECLARATION(2),
        LIGHTING_ENTRY("computeLight(0) + computeLight(1)"),
        {LIGHT_UNIFORMS_COMMON, {"u_lightDiffuse[0]", T::kVec4}, {"u_lightDiffuse[1]", T::kVec4},
            {"u_lightSpecular[0]", T::kVec4}, {"u_lightSpecular[1]", T::kVec4},
            {"u_lightPosition[0]", T::kVec4}, {"u_lightPosition[1]", T::kVec4},
            {"u_enableLightFloat[0]", T::kFloat}, {"u_enableLightFloat[1]", T::kFloat}}},
    {"FFPComponent_VertLightsAll", TXShaderDefs::kVertex, 50, LIGHTING_DECLARATION(4),
        LIGHTING_ENTRY("computeLight(0) + computeLight(1) + computeLight(2) + computeLight(3)"),
        {LIGHT_UNIFORMS_COMMON, {"u_lightDiffuse[0]", T::kVec4}, {"u_lightDiffuse[1]", T::kVec4},
            {"u_lightDiffuse[2]", T::kVec4}, {"u_lightDiffuse[3]", T::kVec4},
            {"u_lightSpecular[0]", T::kVec4}, {"u_lightSpecular[1]", T::kVec4},
            {"u_lightSpecular[2]", T::kVec4}, {"u_lightSpecular[3]", T::kVec4},
            {"u_lightPosition[0]", T::kVec4}, {"u_lightPosition[1]", T::kVec4},
            {"u_lightPosition[2]", T::kVec4}, {"u_lightPosition[3]", T::kVec4},
            {"u_enableLightFloat[0]", T::kFloat}, {"u_enableLightFloat[1]", T::kFloat},
            {"u_enableLightFloat[2]", T::kFloat}, {"u_enableLightFloat[3]", T::kFloat}}},
    {"FFPComponent_VertTexOneCoords", TXShaderDefs::kVertex, 100,
        "const int kNumTextureUnits = 1;\n"
        "uniform highp mat4 u_textureMat[kNumTextureUnits];\n"
        "attribute highp vec2 a_texcoord0;\n"
        "varying vec2 v_texcoord[kNumTextureUnits];\n"
        "void computeTexCoords()\n"
        "{\n"
        "    v_texcoord[0] = (u_textureMat[0] * vec4(a_texcoord0.xy, 0.0, 1.0)).xy;\n"
        "}",
        "    computeTexCoords();", {{"u_textureMat[0]", T::kMat4}}},
    {"FFPComponent_VertTexAllCoords", TXShaderDefs::kVertex, 100,
        "const int kNumTextureUnits = 4;\n"
        "uniform highp mat4 u_textureMat[kNumTextureUnits];\n"
        "attribute highp vec2 a_texcoord0;\n"
        "attribute highp vec2 a_texcoord1;\n"
        "attribute highp vec2 a_texcoord2;\n"
        "attribute highp vec2 a_texcoord3;\n"
        "varying vec2 v_texcoord[kNumTextureUnits];\n"
        "void computeTexCoords()\n"
        "{\n"
        "    v_texcoord[0] = (u_textureMat[0] * vec4(a_texcoord0.xy, 0.0, 1.0)).xy;\n"
        "    v_texcoord[1] = (u_textureMat[1] * vec4(a_texcoord1.xy, 0.0, 1.0)).xy;\n"
        "    v_texcoord[2] = (u_textureMat[2] * vec4(a_texcoord2.xy, 0.0, 1.0)).xy;\n"
        "    v_texcoord[3] = (u_textureMat[3] * vec4(a_texcoord3.xy, 0.0, 1.0)).xy;\n"
        "}",
        "    computeTexCoords();",
        {{"u_textureMat[0]", T::kMat4}, {"u_textureMat[1]", T::kMat4},
            {"u_textureMat[2]", T::kMat4}, {"u_textureMat[3]", T::kMat4}}},
    {"FFPComponent_FragTexNone", TXShaderDefs::kFragment, 50, "varying lowp vec4 v_primaryColor;",
        "    gl_FragColor = v_primaryColor;", {}},
    {"FFPComponent_FragTexOne", TXShaderDefs::kFragment, 50,
        "uniform sampler2D u_texture0;\n"
        "varying lowp vec4 v_primaryColor;\n"
        "varying vec2 v_texcoord[1];\n"
        "void computeTextures()\n"
        "{\n"
        "    gl_FragColor = v_primaryColor * texture2D(u_texture0, v_texcoord[0]);\n"
        "}",
        "    computeTextures();", {{"u_texture0", T::kInt}}},
    {"FFPComponent_FragTexAll", TXShaderDefs::kFragment, 50,
        "uniform sampler2D u_texture0;\n"
        "uniform sampler2D u_texture1;\n"
        "uniform sampler2D u_texture2;\n"
        "uniform sampler2D u_texture3;\n"
        "uniform bool u_enableTex[4];\n"
        "varying lowp vec4 v_primaryColor;\n"
        "varying vec2 v_texcoord[4];\n"
        "void computeTextures()\n"
        "{\n"
        "    gl_FragColor = v_primaryColor;\n"
        "    if (u_enableTex[0]) gl_FragColor *= texture2D(u_texture0, v_texcoord[0]);\n"
        "    if (u_enableTex[1]) gl_FragColor *= texture2D(u_texture1, v_texcoord[1]);\n"
        "    if (u_enableTex[2]) gl_FragColor *= texture2D(u_texture2, v_texcoord[2]);\n"
        "    if (u_enableTex[3]) gl_FragColor *= texture2D(u_texture3, v_texcoord[3]);\n"
        "}",
        "    computeTextures();",
        {{"u_enableTex[0]", T::kBool}, {"u_enableTex[1]", T::kBool}, {"u_enableTex[2]", T::kBool},
            {"u_enableTex[3]", T::kBool}, {"u_texture0", T::kInt}, {"u_texture1", T::kInt},
            {"u_texture2", T::kInt}, {"u_texture3", T::kInt}}},
    // The state sends the reference while alpha testing is on and the
    // reference - 1 while it is off, so one comparison serves both.
    {"FFPComponent_FragAlphaTest", TXShaderDefs::kFragment, 100, "uniform float u_alphaTestValue;",
        "    if (gl_FragColor.a < u_alphaTestValue) discard;", {{"u_alphaTestValue", T::kFloat}}},
    {"FFPComponent_Fog", TXShaderDefs::kFragment, 150,
        "#define FOG_LINEAR 0\n"
        "#define FOG_EXP 1\n"
        "#define FOG_EXP2 2\n"
        "uniform bool u_fogEnable;\n"
        "uniform float u_fogStart;\n"
        "uniform float u_fogEnd;\n"
        "uniform lowp vec4 u_fogColor;\n"
        "uniform int u_fogMode;\n"
        "uniform float u_fogDensity;\n"
        "varying float v_distToEye;\n"
        "float computeFogFactor()\n"
        "{\n"
        "    float f;\n"
        "    if (u_fogMode == FOG_LINEAR)\n"
        "        f = (u_fogEnd - v_distToEye) / (u_fogEnd - u_fogStart);\n"
        "    else if (u_fogMode == FOG_EXP)\n"
        "        f = exp(-v_distToEye * u_fogDensity);\n"
        "    else\n"
        "        f = exp(-(v_distToEye * u_fogDensity) * (v_distToEye * u_fogDensity));\n"
        "    return clamp(f, 0.0, 1.0);\n"
        "}",
        "    if (u_fogEnable) {\n"
        "        float fog = computeFogFactor();\n"
        "        gl_FragColor.rgb = gl_FragColor.rgb * fog + u_fogColor.rgb * (1.0 - fog);\n"
        "    }",
        {{"u_fogEnable", T::kBool}, {"u_fogStart", T::kFloat}, {"u_fogEnd", T::kFloat},
            {"u_fogColor", T::kVec4}, {"u_fogMode", T::kInt}, {"u_fogDensity", T::kFloat}}},
};

// Counts the uniforms up to the first null name, capped at kMaxUniforms for a full list. For
// example, it gives 0 for FFPComponent_VertNoLights, 2 for FFPComponent_VertMVP and 21 for
// FFPComponent_VertLightsAll.
int uniformCount(const ComponentSpec& spec)
{
    int n = 0;
    while (n < kMaxUniforms && spec.uniforms[n].name != nullptr)
        ++n;
    return n;
}

} // namespace

// Each row lists components ending with -1. The first row fills all seven slots, and shorter rows
// are zero-filled after the -1, so readers must stop at the terminator because 0 is kVertMVP.
// Every row starts with kVertMVP, whose position, u_modelView and v_distToEye the lighting and fog
// specs use. Rows pair kVertTexOneCoords with kFragTexOne and kVertTexAllCoords with kFragTexAll,
// so their v_texcoord arrays of 1 or 4 agree. Only the first row applies fog.
const int TXGLES20ShaderCode::s_programComponents[kProgramCount][7] = {
    {kVertMVP, kVertLightsAll, kVertTexAllCoords, kFragTexAll, kFragAlphaTest, kFog, -1},
    {kVertMVP, kVertLights2, kVertTexOneCoords, kFragTexOne, -1},
    {kVertMVP, kVertLightsAll, kVertTexOneCoords, kFragTexOne, -1},
    {kVertMVP, kVertNoLights, kVertTexOneCoords, kFragTexOne, kFragAlphaTest, -1},
    {kVertMVP, kVertNoLights, kVertTexAllCoords, kFragTexAll, kFragAlphaTest, -1},
    {kVertMVP, kVertNoLights, kVertTexOneCoords, kFragTexOne, -1},
    {kVertMVP, kVertNoLights, kVertTexAllCoords, kFragTexAll, -1},
    {kVertMVP, kVertNoLights, kFragTexNone, -1},
};

// which is not range-checked; it must be below kComponentCount.
const char* TXGLES20ShaderCode::componentName(Component which)
{
    return kSpecs[which].name;
}

// Builds a component from spec which in three steps. The uniform count goes to the constructor
// first, then the two GLSL texts with lengths from strlen, then each uniform in list order.
TXShaderComponent* TXGLES20ShaderCode::createComponent(Component which)
{
    const ComponentSpec& spec = kSpecs[which];
    const int count = uniformCount(spec);
    auto* component
        = new TXGLES20ShaderComponent(count, TXString(spec.name), spec.stage, spec.sortId);
    if (component == nullptr)
        return nullptr;
    component->setDeclaration(spec.declaration, static_cast<int>(std::strlen(spec.declaration)));
    component->setEntry(spec.entry, static_cast<int>(std::strlen(spec.entry)));
    for (int i = 0; i < count; ++i)
        component->addUniform(spec.uniforms[i].name, spec.uniforms[i].type);
    return component;
}

} // namespace tarnex
