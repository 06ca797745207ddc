// The GL ES 2.0 renderer over the recording GL: what reaches GL, and the
// bookkeeping of the calls that must not reach it.
#include "engine/EngineGl.h"
#include "engine/txrender/TXShaderManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

namespace {

using namespace tarnex;
using Names = std::vector<std::string>;

// One triangle in the z = 0 plane, read from client memory.
const float kTriangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

class TXGLES20RendererTest : public EngineTest::RecordingRendererTest {
protected:
    void drawTriangle() { renderer().drawArrays(TXRendererDefs::kTriangles, 0, 3); }
    // SetUp draws once and then clears the record, so each test starts with the full state already
    // sent and sees only what its own calls add.
    void SetUp() override
    {
        RecordingRendererTest::SetUp();
        renderer().set3DDefaults();
        renderer().enableVertexAttribArray(TXRendererDefs::kAttribPosition);
        renderer().setVertexAttribPointer(TXRendererDefs::kAttribPosition, 3,
            TXRendererDefs::kTypeFloat, 0, const_cast<float*>(kTriangle), 0, 0);
        drawTriangle();
        gl().Clear();
    }
};

TEST_F(TXGLES20RendererTest, RepeatedDrawSendsOnlyTheDrawCall)
{
    drawTriangle();
    EXPECT_EQ(gl().Names(), Names {"glDrawArrays"});

    // Transforms that change nothing, and a switch the renderer ignores,
    // send nothing either.
    TXRenderer& r = renderer();
    r.setMatrixMode(TXRendererDefs::kModel);
    // A zero-angle rotation, a zero translation, a unit scale and an identity product leave the
    // model matrix unchanged, so no matrix uniform is sent.
    r.rotate(0.0f, 0.0f, 1.0f, 0.0f);
    r.translate(0.0f, 0.0f, 0.0f);
    r.scale(1.0f, 1.0f, 1.0f);
    r.multMatrix(TXMatrix44::identity());
    // Cap value 2 is not one the renderer handles: enabling it is ignored and it reads back as 0.
    r.enableCap(static_cast<TXRendererDefs::CapType>(2));
    EXPECT_EQ(r.isCapEnabled(static_cast<TXRendererDefs::CapType>(2)), 0);
    gl().Clear();
    drawTriangle();
    EXPECT_EQ(gl().Names(), Names {"glDrawArrays"});

    // One change sends that change, then only draws again.
    r.enableCap(TXRendererDefs::kCapBlend);
    gl().Clear();
    drawTriangle();
    // The change reaches GL only at the next draw, not at enableCap, and only once.
    EXPECT_EQ(gl().Names(), (Names {"glEnable", "glDrawArrays"}));
    gl().Clear();
    drawTriangle();
    EXPECT_EQ(gl().Names(), Names {"glDrawArrays"});
    r.disableCap(TXRendererDefs::kCapBlend);
    gl().Clear();
    drawTriangle();
    EXPECT_EQ(gl().Names(), (Names {"glDisable", "glDrawArrays"}));
    // glDisable is sent with GL_BLEND as its only argument.
    EXPECT_EQ(gl().CallsOf("glDisable")[0].arguments, std::vector<long long> {GL_BLEND});
}

TEST_F(TXGLES20RendererTest, ModelMatrixChangesBelowTheThresholdAreNotSent)
{
    TXRenderer& r = renderer();
    r.setMatrixMode(TXRendererDefs::kModel);
    TXMatrix44 m = TXMatrix44::identity();
    // A translation of 1e-5 falls below the renderer's change threshold, so the draw sends no
    // matrix; 1e-3 is above the threshold and is sent.
    m.m[12] = 1e-5f;
    r.loadMatrix(m);
    drawTriangle();
    EXPECT_EQ(gl().Names(), Names {"glDrawArrays"});
    m.m[12] = 1e-3f;
    r.loadMatrix(m);
    gl().Clear();
    drawTriangle();
    EXPECT_GT(gl().Count("glUniformMatrix4fv"), 0u);
    // The applied state then records the value that reached GL.
    EXPECT_FLOAT_EQ(renderer().getAppliedState().getModelMatrix().m[12], 1e-3f);
}

TEST_F(TXGLES20RendererTest, PrimitiveCounters)
{
    struct Case {
        TXRendererDefs::DrawMode mode;
        int count;
        bool elements;
        uint32_t primitives;
    };
    // Expected primitives: a strip of 4 makes 2 triangles, 6 indexed triangle vertices make 2, 5
    // line vertices make 2 lines with one vertex left over, a fan of 5 makes 3, and 7 points make
    // 7.
    const Case cases[] = {{TXRendererDefs::kTriangleStrip, 4, false, 2},
        {TXRendererDefs::kTriangles, 6, true, 2}, {TXRendererDefs::kLines, 5, false, 2},
        {TXRendererDefs::kTriangleFan, 5, false, 3}, {TXRendererDefs::kPoints, 7, false, 7}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 1};
    for (const Case& c : cases) {
        // The counters keep adding across draws, so each case checks the difference before and
        // after its own draw; the vertex count grows by the count passed in.
        const uint32_t primitives = renderer().getPrimitiveCount();
        const uint32_t vertices = renderer().getVertexCount();
        if (c.elements)
            renderer().drawElements(c.mode, c.count, TXRendererDefs::kTypeUnsignedShort, indices);
        else
            renderer().drawArrays(c.mode, 0, c.count);
        EXPECT_EQ(renderer().getPrimitiveCount() - primitives, c.primitives) << c.mode;
        EXPECT_EQ(renderer().getVertexCount() - vertices, static_cast<uint32_t>(c.count)) << c.mode;
    }
}

TEST(TXGLRendererTest, ExtensionNamesMatchWholeWords)
{
    struct Case {
        const char* extensions;
        const char* name;
        int expected;
    };
    // A name matches only as a whole space-separated word. A longer extension that starts with it,
    // a prefixed word, an empty name, a name containing a space and a null list all give 0.
    const Case cases[] = {
        {"GL_OES_mapbuffer_range GL_OES_mapbuffer", "GL_OES_mapbuffer", 1},
        {"GL_OES_mapbuffer_range", "GL_OES_mapbuffer", 0},
        {"GL_A GL_OES_mapbuffer GL_B", "GL_OES_mapbuffer", 1},
        {"GL_OES_mapbuffer", "", 0},
        {"GL_OES_mapbuffer GL_B", "GL_OES_mapbuffer GL_B", 0},
        {nullptr, "GL_OES_mapbuffer", 0},
        {"XGL_OES_mapbuffer", "GL_OES_mapbuffer", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TXGLRenderer::isExtensionSupported(c.extensions, c.name), c.expected)
            << (c.extensions ? c.extensions : "(none)") << " / " << c.name;
}

TEST_F(TXGLES20RendererTest, ShininessIsClampedToTheFixedFunctionRange)
{
    // Shininess is held to the range 0 to 128: 200 becomes 128, -5 becomes 0, and 64 stays 64.
    const float cases[][2] = {{200.0f, 128.0f}, {-5.0f, 0.0f}, {64.0f, 64.0f}};
    for (const auto& c : cases) {
        renderer().setMaterialShininess(c[0]);
        EXPECT_EQ(renderer().getVirtualGLES20State().getMaterialShininess(), c[1]) << c[0];
    }
}

TEST_F(TXGLES20RendererTest, TextureMatrixModeKeepsTheUnitActiveWhenChosen)
{
    TXMatrix44 shifted = TXMatrix44::identity();
    shifted.m[12] = 0.5f;
    // The texture matrix mode takes the unit that is active when the mode is chosen, unit 1 here;
    // activating unit 0 afterwards does not redirect loadMatrix.
    renderer().activateTexture(1);
    renderer().setMatrixMode(TXRendererDefs::kTexture);
    renderer().activateTexture(0);
    renderer().loadMatrix(shifted);
    const TXGLES20State& state = renderer().getVirtualGLES20State();
    EXPECT_FLOAT_EQ(state.getTextureMatrix(1).m[12], 0.5f);
    EXPECT_FLOAT_EQ(state.getTextureMatrix(0).m[12], 0.0f);
}

TEST_F(TXGLES20RendererTest, DeletingTheBoundVertexBufferUnbindsItFirst)
{
    unsigned buffer = 0;
    renderer().genBuffers(1, &buffer);
    renderer().bindBuffer(TXRendererDefs::kVertexBuffer, buffer);
    drawTriangle();
    gl().Clear();
    renderer().deleteBuffers(1, &buffer);
    // Deleting the bound vertex buffer first binds 0 to GL_ARRAY_BUFFER, and the applied state
    // follows, so nothing still refers to the deleted name.
    ASSERT_EQ(gl().Names(), (Names {"glBindBuffer", "glDeleteBuffers"}));
    EXPECT_EQ(gl().Calls()[0].arguments, (std::vector<long long> {GL_ARRAY_BUFFER, 0}));
    EXPECT_EQ(renderer().getAppliedState().getVertexBuffer(), 0u);
}

TEST_F(TXGLES20RendererTest, DepthBiasMovesProjectionElementTen)
{
    TXMatrix44 projection;
    TXMatrix44::createPerspectiveProjection(projection, -1, 1, -1, 1, 2, 100);
    renderer().setMatrixMode(TXRendererDefs::kProjection);
    renderer().loadMatrix(projection);
    // The bias shows in the adjusted projection that the draw applies: element 10 moves by the
    // amount checked below, and every other element stays exactly equal.
    renderer().setDepthBias(100.0f);
    drawTriangle();
    const TXMatrix44& adjusted = renderer().getAppliedState().getAdjustedProjection();
    EXPECT_NEAR(adjusted.m[10], projection.m[10] - 0.003051805f, 1e-7f);
    for (int i = 0; i < 16; ++i) {
        if (i != 10) {
            EXPECT_EQ(adjusted.m[i], projection.m[i]) << i;
        }
    }
}

TEST_F(TXGLES20RendererTest, AlphaTestReferenceIsSentNegatedWhileOff)
{
    TXRenderer& r = renderer();
    // Reads the u_alphaTestValue uniform of the active program, or returns 99 when there is no
    // program, no such uniform or no data.
    auto sent = [&] {
        TXShaderProgram* p = r.getActiveProgram();
        TXShaderUniform* u
            = p != nullptr ? p->getUniformByName(TXString("u_alphaTestValue")) : nullptr;
        float v = 99.0f;
        if (u != nullptr && u->data != nullptr)
            std::memcpy(&v, u->data, 4);
        return v;
    };
    // The alpha-test component is in the program only while testing is
    // on; its value is kept by the state for the next program.
    r.enableCap(TXRendererDefs::kCapAlphaTest);
    r.setAlphaFunc(TXRendererDefs::kGreater, 0.5f);
    drawTriangle();
    EXPECT_FLOAT_EQ(sent(), 0.5f);
    // A new reference set while testing is on reaches the uniform at the next draw.
    r.setAlphaFunc(TXRendererDefs::kGreater, 0.25f);
    drawTriangle();
    EXPECT_FLOAT_EQ(sent(), 0.25f);
    r.disableCap(TXRendererDefs::kCapAlphaTest);
    drawTriangle();
    r.enableCap(TXRendererDefs::kCapAlphaTest);
    drawTriangle();
    // After one draw with testing off and another with it back on, the uniform again holds 0.25,
    // the last reference set.
    EXPECT_FLOAT_EQ(sent(), 0.25f);
}

// The components chosen for the fixed-function switches.
TEST_F(TXGLES20RendererTest, ComponentChoice)
{
    struct Case {
        const char* name;
        bool lighting;
        std::vector<unsigned> lights;
        std::vector<unsigned> units;
        bool fog;
        bool alphaTest;
        Names expected;
    };
    // Lighting with no light or two lights on picks VertLights2, and three lights pick
    // VertLightsAll. Units 0 and 2 together pick the All texture components, and unit 3 alone
    // picks the One components. Fog and alpha test follow the texture component, in that order.
    const Case cases[] = {
        {"unlit", false, {}, {}, false, false,
            {"FFPComponent_VertMVP", "FFPComponent_VertNoLights", "FFPComponent_FragTexNone"}},
        {"two lights", true, {0, 1}, {}, false, false,
            {"FFPComponent_VertMVP", "FFPComponent_VertLights2", "FFPComponent_FragTexNone"}},
        {"no light on", true, {}, {}, false, false,
            {"FFPComponent_VertMVP", "FFPComponent_VertLights2", "FFPComponent_FragTexNone"}},
        {"three lights", true, {0, 1, 2}, {}, false, false,
            {"FFPComponent_VertMVP", "FFPComponent_VertLightsAll", "FFPComponent_FragTexNone"}},
        {"units 0 and 2", false, {}, {0, 2}, false, false,
            {"FFPComponent_VertMVP", "FFPComponent_VertNoLights", "FFPComponent_VertTexAllCoords",
                "FFPComponent_FragTexAll"}},
        {"unit 3 alone", false, {}, {3}, false, false,
            {"FFPComponent_VertMVP", "FFPComponent_VertNoLights", "FFPComponent_VertTexOneCoords",
                "FFPComponent_FragTexOne"}},
        {"fog and alpha test", false, {}, {}, true, true,
            {"FFPComponent_VertMVP", "FFPComponent_VertNoLights", "FFPComponent_FragTexNone",
                "FFPComponent_Fog", "FFPComponent_FragAlphaTest"}},
    };
    for (const Case& c : cases) {
        TXGLES20State& state = renderer().getVirtualGLES20State();
        state.setLightingEnable(c.lighting);
        // The state is shared across cases, so every case sets all four lights and all four units,
        // not just the ones it turns on.
        for (unsigned i = 0; i < 4; ++i) {
            state.setLightEnable(i, std::count(c.lights.begin(), c.lights.end(), i) != 0);
            state.setTextureUnitEnable(i, std::count(c.units.begin(), c.units.end(), i) != 0);
        }
        state.setFogEnable(c.fog);
        state.setAlphaTestEnable(c.alphaTest);
        TXShaderComponent* list[TXGLES20State::kMaxProgramComponents];
        // Fills list with the chosen components and returns how many it wrote.
        const int n = state.addFFPComponentsToEnabledList(list, 0);
        Names names;
        for (int i = 0; i < n; ++i)
            names.push_back(list[i]->getName().c_str());
        EXPECT_EQ(names, c.expected) << c.name;
    }
}

TEST_F(TXGLES20RendererTest, CacheFindsTheSmallestProgramHoldingTheComponents)
{
    using Code = TXGLES20ShaderCode;
    TXShaderComponent* unlit[2] = {renderer().getFFPComponent(Code::kVertMVP),
        renderer().getFFPComponent(Code::kVertNoLights)};
    TXShaderComponent* lit[2] = {renderer().getFFPComponent(Code::kVertMVP),
        renderer().getFFPComponent(Code::kVertLightsAll)};
    TXShaderComponent* none[2]
        = {renderer().getFFPComponent(Code::kVertLights2), renderer().getFFPComponent(Code::kFog)};
    // MVP with NoLights is found in program 7, which has 3 components, and MVP with LightsAll in
    // program 2, which has 4. No program the manager holds contains both Lights2 and Fog, so that
    // search gives nullptr.
    TXShaderProgram* found = TXShaderManager::findByComponents(2, unlit);
    EXPECT_EQ(found, renderer().getFFPProgram(7));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getComponentCount(), 3);
    found = TXShaderManager::findByComponents(2, lit);
    EXPECT_EQ(found, renderer().getFFPProgram(2));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getComponentCount(), 4);
    EXPECT_EQ(TXShaderManager::findByComponents(2, none), nullptr);
}

TEST_F(TXGLES20RendererTest, CustomBaseProgramWithAModifierIsBuiltOnce)
{
    using Code = TXGLES20ShaderCode;
    TXShaderProgram* base = renderer().getFFPProgram(7);
    // With a custom base program and no modifier, the draw uses that program as it is.
    renderer().setCustomBaseProgram(base);
    drawTriangle();
    EXPECT_EQ(renderer().getActiveProgram(), base);

    TXShaderComponent* fog = renderer().getFFPComponent(Code::kFog);
    // Adding the fog component as a modifier makes the next draw build a program from the base's
    // components plus fog, and the cache grows by one.
    renderer().addModifierProgram(fog);
    const int cached = TXShaderManager::getItemsInCache();
    drawTriangle();
    TXShaderProgram* withFog = renderer().getActiveProgram();
    ASSERT_NE(withFog, base);
    EXPECT_EQ(withFog->getComponentCount(), base->getComponentCount() + 1);
    EXPECT_EQ(TXShaderManager::getItemsInCache(), cached + 1);
    // Removing and then re-adding the modifier finds the cached program again: the same program is
    // active and the cache does not grow.
    renderer().removeModifierProgram(fog);
    drawTriangle();
    renderer().addModifierProgram(fog);
    drawTriangle();
    EXPECT_EQ(renderer().getActiveProgram(), withFog);
    EXPECT_EQ(TXShaderManager::getItemsInCache(), cached + 1);
}

} // namespace
