// Frames as the game view runs them over the recording GL: the renderer's
// full commit, then draws of meshes in two vertex buffers with two programs.
// From the second frame on, textures whose sampler settings GL already holds
// get none again, and an attribute pointer is sent only when a draw changes
// what the attribute reads; GL, replayed from the recorded calls, must still
// hold the right pointer at every draw.
#include "engine/EngineGl.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

namespace {

using namespace tarnex;
using D = TXRendererDefs;

// What GL holds for one attribute index, replayed from the calls.
struct ArrayState {
    long long buffer = -1;
    long long size = 0;
    long long offset = 0; // the pointer as recorded: 0 for null, else 1
};

class TXGLES20FrameTest : public EngineTest::RecordingRendererTest {
protected:
    void SetUp() override
    {
        RecordingRendererTest::SetUp();
        renderer().set3DDefaults();
        for (TXSmartPointer<TXTexture>& texture : m_textures) {
            texture = TXSmartPointer<TXTexture>(renderer().createTextureInstance());
            TXTexture::InitParam p;
            p.width = p.height = 4;
            texture->init(p);
        }
        renderer().genBuffers(2, m_buffers);
    }
    void TearDown() override
    {
        // The renderer lets go of its own references when it shuts down.
        for (TXSmartPointer<TXTexture>& texture : m_textures)
            texture = TXSmartPointer<TXTexture>();
        RecordingRendererTest::TearDown();
    }

    struct Draw {
        int mesh; // 0 or 1: its vertex buffer
        bool lit; // lighting chooses another program
    };
    static constexpr Draw kDraws[] = {{0, false}, {1, true}, {0, true}, {0, false}};
    static constexpr int kDrawsChangingBuffers = 2;
    static constexpr int kAttributesPerDraw = 2;

    void draw(const Draw& d)
    {
        TXRenderer& r = renderer();
        if (d.lit)
            r.enableCap(D::kCapLighting);
        else
            r.disableCap(D::kCapLighting);
        r.bindBuffer(D::kVertexBuffer, m_buffers[d.mesh]);
        r.enableVertexAttribArray(D::kAttribPosition);
        r.setVertexAttribPointer(D::kAttribPosition, 3, D::kTypeFloat, 20, nullptr, 0, 0);
        r.enableVertexAttribArray(D::kAttribTexCoord0);
        r.setVertexAttribPointer(
            D::kAttribTexCoord0, 2, D::kTypeFloat, 20, reinterpret_cast<void*>(12), 0, 0);
        r.drawArrays(D::kTriangles, 0, 3);
    }

    void frame()
    {
        TXRenderer& r = renderer();
        r.commitState();
        m_afterCommit = gl().Calls().size();
        for (unsigned unit : {1u, 0u}) {
            r.activateTexture(unit);
            r.enableTexture(unit);
            r.bindTexture(unit, m_textures[unit].get());
        }
        for (const Draw& d : kDraws)
            draw(d);
    }

    // Replays the frames' calls and checks, at every draw, the arrays that
    // the draw reads.
    void expectEveryDrawReadsItsMesh(size_t from)
    {
        const std::vector<GfxTest::GlCall>& calls = gl().Calls();
        long long bound = m_boundBefore;
        int drawn = 0;
        for (size_t i = from; i < calls.size(); ++i) {
            const GfxTest::GlCall& c = calls[i];
            if (c.name == "glBindBuffer" && c.arguments[0] == GL_ARRAY_BUFFER)
                bound = c.arguments[1];
            else if (c.name == "glVertexAttribPointer")
                m_arrays[c.arguments[0]] = {bound, c.arguments[1], c.arguments[5]};
            else if (c.name == "glDrawArrays") {
                const long long buffer = m_buffers[kDraws[drawn % std::size(kDraws)].mesh];
                const ArrayState& position = m_arrays[D::kAttribPosition];
                const ArrayState& uv = m_arrays[D::kAttribTexCoord0];
                EXPECT_EQ(position.buffer, buffer) << "draw " << drawn;
                EXPECT_EQ(position.size, 3) << "draw " << drawn;
                EXPECT_EQ(position.offset, 0) << "draw " << drawn;
                EXPECT_EQ(uv.buffer, buffer) << "draw " << drawn;
                EXPECT_EQ(uv.size, 2) << "draw " << drawn;
                EXPECT_EQ(uv.offset, 1) << "draw " << drawn;
                ++drawn;
            }
        }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(drawn % std::size(kDraws), 0u);
        m_boundBefore = bound;
    }

    size_t countFrom(size_t from, const std::string& name)
    {
        size_t n = 0;
        for (size_t i = from; i < gl().Calls().size(); ++i)
            n += gl().Calls()[i].name == name ? 1 : 0;
        return n;
    }

    TXSmartPointer<TXTexture> m_textures[2];
    unsigned m_buffers[2] = {};
    size_t m_afterCommit = 0;
    long long m_boundBefore = 0;
    std::map<long long, ArrayState> m_arrays;
};

TEST_F(TXGLES20FrameTest, LaterFramesResendNoSamplerSettingAndOnlyChangedPointers)
{
    // The first frames draw and give the textures their sampler settings.
    gl().Clear();
    for (int n = 1; n <= 2; ++n)
        frame();
    expectEveryDrawReadsItsMesh(0);
    EXPECT_GT(gl().Count("glTexParameteri"), 0u);

    for (int n = 3; n <= 4; ++n) {
        SCOPED_TRACE(n);
        gl().Clear();
        frame();
        expectEveryDrawReadsItsMesh(0);
        EXPECT_EQ(gl().Count("glTexParameteri"), 0u);
        EXPECT_EQ(gl().Count("glTexParameterf"), 0u);
        EXPECT_EQ(gl().Count("glDrawArrays"), std::size(kDraws));
        // The full commit sends every pointer; after it, only draws that
        // read another buffer send theirs.
        EXPECT_LE(countFrom(m_afterCommit, "glVertexAttribPointer"),
            size_t(kDrawsChangingBuffers * kAttributesPerDraw));
    }
}

TEST_F(TXGLES20FrameTest, ChangedSamplerSettingIsSentOnce)
{
    frame();
    frame();
    m_textures[0]->setWrapT(TXTexture::kWrapClamp);
    gl().Clear();
    frame();
    const std::vector<GfxTest::GlCall> sent = gl().CallsOf("glTexParameteri");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].arguments[1], GL_TEXTURE_WRAP_T);
    EXPECT_EQ(sent[0].arguments[2], GL_CLAMP_TO_EDGE);
    gl().Clear();
    frame();
    EXPECT_EQ(gl().Count("glTexParameteri"), 0u);
}

// A deleted buffer's arrays read nothing in GL any more: a new buffer drawn
// with the same offsets gets its pointers.
TEST_F(TXGLES20FrameTest, DeletingABufferForgetsThePointersIntoIt)
{
    frame();
    renderer().deleteBuffers(1, &m_buffers[0]);
    renderer().genBuffers(1, &m_buffers[0]);
    gl().Clear();
    frame();
    expectEveryDrawReadsItsMesh(0);
}

} // namespace
