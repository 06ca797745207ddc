// A GL buffer object filled through the OES mapping extension on Mesa, then
// drawn from.
#include "engine/EngineGl.h"
#include "engine/txbuffer/TXBufferObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace tarnex;
using Defs = TXRendererDefs;

class TXBufferMappingTest : public EngineTest::HeadlessRendererTest { };

TEST_F(TXBufferMappingTest, MappedVerticesAreDrawn)
{
    TXRenderer& r = renderer();
    // ASSERT ends the test at once when mapping is unavailable, so the lock below is never reached
    // without it.
    ASSERT_TRUE(r.hasMappedBuffers()) << "Mesa offers GL_OES_mapbuffer";
    // The 64 bytes hold the quad's 12 floats, which take 48 bytes.
    std::unique_ptr<TXBufferObject> buffer(TXBufferObject::create(
        Defs::kVertexBuffer, Defs::kStaticDraw, 64, TXBufferObject::kGLBuffers, 1));
    ASSERT_NE(buffer, nullptr);
    // A quad over the right half of the screen.
    const float quad[12] = {0, -1, 0, 1, -1, 0, 0, 1, 0, 1, 1, 0};
    void* mapped = buffer->lock(true);
    ASSERT_NE(mapped, nullptr);
    std::memcpy(mapped, quad, sizeof quad);
    // A zero return from unlock is the expected success value here.
    EXPECT_EQ(buffer->unlock(), 0);

    r.set3DDefaults();
    r.disableTexture(0);
    r.setViewport(TXRect {0, 0, 64, 64});
    r.setClearColor({0, 0, 0, 1}, TXColor::kReplace, TXColor::kAll);
    r.clear(Defs::kClearColorDepth);
    // All three matrices are identity, so vertex x from 0 to 1 lands on pixels 32 to 63 of the
    // 64-wide viewport.
    for (Defs::MatrixMode mode : {Defs::kProjection, Defs::kView, Defs::kModel}) {
        r.setMatrixMode(mode);
        r.loadIdentity();
    }
    r.bindBuffer(Defs::kVertexBuffer, buffer->getCurrentGLBuffer());
    r.enableVertexAttribArray(Defs::kAttribPosition);
    r.setVertexAttribPointer(Defs::kAttribPosition, 3, Defs::kTypeFloat, 0, nullptr, 0, 0);
    // Four vertices drawn as a strip form two triangles that cover the quad.
    r.drawArrays(Defs::kTriangleStrip, 0, 4);
    r.bindBuffer(Defs::kVertexBuffer, 0);
    const Platform::Gl::FrameImage frame = ReadFrame();
    // Column 48 lies inside the quad's pixels 32 to 63, and column 16 lies outside them; both are
    // read on row 32.
    EXPECT_EQ(frame.Pixel(48, 32)[0], 255) << "right half drawn";
    EXPECT_EQ(frame.Pixel(16, 32)[0], 0) << "left half clear";
}

} // namespace
