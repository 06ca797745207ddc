/*
 * Implements the singleton 2-D drawing object. Construction fills the colour stack with white,
 * sets a full-screen scissor, sizes the shared render batch and builds the shader programs;
 * shutdown frees the batch and drops the programs. drawImage computes four corners itself (scale,
 * then rotation, then translation) into m_aCorners and draws them at once as a strip.
 * drawImageIntoRenderBatch instead transforms the corners through the renderer's view and model
 * matrices and appends them to a batch, which draws them later. Both paths get texture coordinates
 * from normalizedRect, and every push/pop pair uses a fixed 16-entry stack that ignores overflow
 * and underflow.
 */
#include "engine/tx2d/TXGraphics.h"

#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txtexture/TXTexture.h"

#include <cmath>

namespace tarnex {

TXGraphics* TXGraphics::s_pInstance = nullptr;
uint8_t TXGraphics::s_shadersBuilt = 0;
// Indexed by the Program enum, so slot order must match the enum values.
TXSmartPointer<TXShaderProgram> TXGraphics::s_spShaderPrograms[4];

TXGraphics::TXGraphics()
    : m_clipRect {0, 0, TXDeviceInfo::s_screenWidth, TXDeviceInfo::s_screenHeight}
{
    for (TXColor& c : m_aColorStack)
        c = TXColor::white();
    // A null rectangle sets the scissor to the whole screen.
    TXG2DUtil::setScissorRectWithOrientation(nullptr, kScreenOriginBottomLeft);
    // 1000 triangle elements at 3 vertices each give 3000 vertex slots, which is room for 500
    // quads.
    m_renderBatch.init(TXRenderBatch::kTriangles, 1000);
    // Returns early without a programmable renderer; activate2DProgram builds the programs later
    // on demand.
    buildShaders();
}

TXGraphics* TXGraphics::getInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new TXGraphics;
    return s_pInstance;
}

void TXGraphics::shutdown()
{
    // Capacity 0 frees the batch's index and vertex stores.
    if (s_pInstance != nullptr)
        s_pInstance->m_renderBatch.init(TXRenderBatch::kTriangles, 0);
    delete s_pInstance;
    s_pInstance = nullptr;
    // The programs belong to the GL context, which goes with the renderer
    // after this: they are released here, and built again on demand.
    for (auto& program : s_spShaderPrograms)
        program = nullptr;
    // Clearing the flag lets the next buildShaders or activate2DProgram build the programs again.
    s_shadersBuilt = 0;
}

void TXGraphics::setRotation(float degrees)
{
    m_fRotation = degrees;
    // The factor is pi/180, so 90 degrees gives 1.5708 radians, with cos 0 and sin 1. Caching cos
    // and sin keeps trigonometry out of the per-corner loop in drawImage.
    const float radians = degrees * 0.0174532924f;
    m_fRotationCos = std::cos(radians);
    m_fRotationSin = std::sin(radians);
}

void TXGraphics::pushDrawOffset()
{
    // When 16 offsets are already saved, a further push is ignored.
    if (m_iOffsetDepth >= kStackSize)
        return;
    m_afOffsetStackX[m_iOffsetDepth] = m_afDrawOffset[0];
    m_afOffsetStackY[m_iOffsetDepth] = m_afDrawOffset[1];
    ++m_iOffsetDepth;
}

void TXGraphics::popDrawOffset()
{
    // With nothing saved, the offset stays as it is.
    if (m_iOffsetDepth <= 0)
        return;
    --m_iOffsetDepth;
    m_afDrawOffset[0] = m_afOffsetStackX[m_iOffsetDepth];
    m_afDrawOffset[1] = m_afOffsetStackY[m_iOffsetDepth];
}

void TXGraphics::pushColor()
{
    if (m_uColorDepth < kStackSize)
        m_aColorStack[m_uColorDepth++] = m_color;
}

void TXGraphics::popColor()
{
    if (m_uColorDepth == 0)
        return;
    const TXColor saved = m_aColorStack[--m_uColorDepth];
    // Only red, green and blue are restored; alpha keeps its current value because it has its own
    // stack.
    m_color = {saved.red, saved.green, saved.blue, m_color.alpha};
}

void TXGraphics::pushAlpha()
{
    if (m_uAlphaDepth < kStackSize)
        m_afAlphaStack[m_uAlphaDepth++] = m_color.alpha;
}

void TXGraphics::popAlpha()
{
    if (m_uAlphaDepth > 0)
        m_color.alpha = m_afAlphaStack[--m_uAlphaDepth];
}

void TXGraphics::setupBlendMode(TXTexture* texture)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    // Mode 7 and above leave the blend state alone; drawImage also skips setting the colour for
    // mode 7.
    if (r == nullptr || m_iBlendMode >= 7)
        return;
    using D = TXRendererDefs;
    auto blend = [r](D::BlendFunc s, D::BlendFunc d) {
        r->enableCap(D::kCapBlend);
        r->setBlendFunc(s, d);
    };
    switch (m_iBlendMode) {
    case 0:
        // Automatic mode blends only when the colour is translucent or the texture is RGBA. A
        // premultiplied texture takes ONE as the source factor, because its colour already carries
        // alpha. For example, alpha 1 with a non-RGBA texture turns blending off.
        if (m_color.alpha < 1.0f
            || (texture != nullptr && texture->getFormat() == TXTexture::kFormatRGBA))
            blend(texture != nullptr && texture->hasPremultipliedAlpha() ? D::kBlendOne
                                                                         : D::kBlendSrcAlpha,
                D::kBlendOneMinusSrcAlpha);
        else
            r->disableCap(D::kCapBlend);
        break;
    case 1:
        r->disableCap(D::kCapBlend);
        break;
    case 2:
        blend(D::kBlendSrcAlpha, D::kBlendOneMinusSrcAlpha);
        break;
    case 3:
        blend(D::kBlendOne, D::kBlendOneMinusSrcAlpha);
        break;
    // Additive blending: the source is scaled by its alpha and added to the destination.
    case 4:
        blend(D::kBlendSrcAlpha, D::kBlendOne);
        break;
    case 5:
        // The destination is multiplied by the source colour.
        blend(D::kBlendZero, D::kBlendSrcColor);
        break;
    case 6:
        blend(D::kBlendZero, D::kBlendOneMinusSrcColor);
        break;
    default:
        break;
    }
}

void TXGraphics::normalizedRect(
    TXTexture* texture, const TXRectF& source, unsigned flags, TXRectF& out) const
{
    // The source's y and height are turned into v = height - y - h. For example, a texture 64 high
    // with y 0 and height 16 gives v 48, so t runs from 0.75 to 1.0.
    const auto height = static_cast<float>(texture->getHeight());
    float u = source.x;
    float uExtent = source.width;
    float v = height - source.y - source.height;
    float vExtent = source.height;
    // Flipping starts the span at the far edge with a negative extent, so the output width or
    // height may be negative.
    if (flags & kFlipHorizontal) {
        u = source.x + source.width;
        uExtent = -source.width;
    }
    if (flags & kFlipVertical) {
        v = height - source.y;
        vExtent = -source.height;
    }
    const float s0 = u * texture->getWidthInv();
    const float t0 = v * texture->getHeightInv();
    const float s1 = (u + uExtent) * texture->getWidthInv();
    const float t1 = (v + vExtent) * texture->getHeightInv();
    const TXRectF raw {s0, t0, s1 - s0, t1 - t0};
    texture->transformNormalizedRect(raw, out);
}

void TXGraphics::drawImage(
    TXTexture* texture, TXRectF* source, float x, float y, unsigned int flags)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    if (texture == nullptr || r == nullptr)
        return;
    const TXRectF whole {0.0f, 0.0f, static_cast<float>(texture->getWidth()),
        static_cast<float>(texture->getHeight())};
    const TXRectF& src = source != nullptr ? *source : whole;
    TXRectF st;
    normalizedRect(texture, src, flags, st);
    const float ox = m_afDrawOffset[0];
    const float oy = m_afDrawOffset[1];
    const float w = src.width;
    const float h = src.height;
    // Corners are top-left, top-right, bottom-left and bottom-right, relative to the pivot (x+ox,
    // y+oy). Corner 2 at (-ox,-oy) therefore lands on (x,y).
    const float corners[4][4] = {{-ox, h - oy, st.x, st.y}, {w - ox, h - oy, st.x + st.width, st.y},
        {-ox, -oy, st.x, st.y + st.height}, {w - ox, -oy, st.x + st.width, st.y + st.height}};
    for (int i = 0; i < 4; ++i) {
        float cx = corners[i][0];
        float cy = corners[i][1];
        // These tests only skip work whose result would be unchanged.
        if (m_afScale[0] != 1.0f)
            cx *= m_afScale[0];
        if (m_afScale[1] != 1.0f)
            cy *= m_afScale[1];
        if (m_fRotation != 0.0f) {
            // Rotation about the pivot. For example, local corner (-16,-8) turned 90 degrees
            // becomes (8,-16); with pivot (116,58) it lands at (124,42).
            const float rx = cx * m_fRotationCos - cy * m_fRotationSin;
            cy = cx * m_fRotationSin + cy * m_fRotationCos;
            cx = rx;
        }
        if (x + ox != 0.0f)
            cx += x + ox;
        if (y + oy != 0.0f)
            cy += y + oy;
        m_aCorners[i][0] = cx;
        m_aCorners[i][1] = cy;
        m_aCorners[i][2] = m_fDepth;
        m_aCorners[i][3] = corners[i][2];
        m_aCorners[i][4] = corners[i][3];
    }
    if (m_iBlendMode != 7) {
        r->setColor(m_color, TXColor::kReplace, TXColor::kAll);
        setupBlendMode(texture);
    }
    // Plain white uses the texture-only program; any other colour, including one with alpha below
    // 1, is multiplied in.
    activate2DProgram(
        m_color == TXColor::white() ? kProgramTexturing : kProgramConstantColorTexturing);
    // The stride is 20 bytes, or 5 floats per corner (x, y, z, u, v); texture coordinates start 3
    // floats in.
    r->setVertexAttribPointer(TXRendererDefs::kAttribPosition, 3, TXRendererDefs::kTypeFloat, 20,
        &m_aCorners[0][0], 0, 0);
    r->bindTexture(0, texture);
    r->setVertexAttribPointer(TXRendererDefs::kAttribTexCoord0, 2, TXRendererDefs::kTypeFloat, 20,
        &m_aCorners[0][3], 0, 0);
    // The indices {2,0,3,1} as a strip form triangles (2,0,3) and (0,3,1), which cover the quad.
    r->drawElements(
        TXRendererDefs::kTriangleStrip, 4, TXRendererDefs::kTypeUnsignedByte, m_aQuadIndices);
}

void TXGraphics::drawImageIntoRenderBatch(
    TXTexture* texture, TXRect* source, float x, float y, unsigned int flags, TXRenderBatch& batch)
{
    if (source == nullptr) {
        // A bare nullptr would be ambiguous between the two overloads, so the cast picks the float
        // version, which uses the whole texture.
        drawImageIntoRenderBatch(texture, static_cast<TXRectF*>(nullptr), x, y, flags, batch);
        return;
    }
    TXRectF f {static_cast<float>(source->x), static_cast<float>(source->y),
        static_cast<float>(source->width), static_cast<float>(source->height)};
    drawImageIntoRenderBatch(texture, &f, x, y, flags, batch);
}

void TXGraphics::drawImageIntoRenderBatch(
    TXTexture* texture, TXRectF* source, float x, float y, unsigned int flags, TXRenderBatch& batch)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    // A full or unallocated batch drops the quad silently; addAQuad normally flushes before the
    // batch fills.
    if (texture == nullptr || r == nullptr || !batch.hasRoom())
        return;
    const TXRectF whole {0.0f, 0.0f, static_cast<float>(texture->getWidth()),
        static_cast<float>(texture->getHeight())};
    const TXRectF& src = source != nullptr ? *source : whole;
    TXRectF st;
    normalizedRect(texture, src, flags, st);
    // The index of the first of the four new vertices; setupQuad later reads the same count.
    const int v = batch.getVertexCount();
    const float uv[4][2] = {{st.x, st.y}, {st.x + st.width, st.y}, {st.x, st.y + st.height},
        {st.x + st.width, st.y + st.height}};
    for (int i = 0; i < 4; ++i) {
        batch.texCoordAt(v + i)[0] = uv[i][0];
        batch.texCoordAt(v + i)[1] = uv[i][1];
    }
    const float ox = m_afDrawOffset[0];
    const float oy = m_afDrawOffset[1];
    // Builds translate, rotate and scale on the model stack, then multiplies view by model. This
    // stores positions in view space, which is why flushBatch loads identity model and view
    // matrices. The push and pop keep the caller's model matrix intact.
    r->setMatrixMode(TXRendererDefs::kModel);
    r->pushMatrix();
    r->translate(x + ox, y + oy, 0.0f);
    r->rotate(m_fRotation, 0.0f, 0.0f, 1.0f);
    r->scale(m_afScale[0], m_afScale[1], 1.0f);
    TXMatrix44 m;
    m.setMultiply(r->getMatrix(TXRendererDefs::kView), r->getMatrix(TXRendererDefs::kModel));
    const TXVector3 corners[4]
        = {{-ox, src.height - oy, m_fDepth}, {src.width - ox, src.height - oy, m_fDepth},
            {-ox, -oy, m_fDepth}, {src.width - ox, -oy, m_fDepth}};
    for (int i = 0; i < 4; ++i) {
        const TXVector3 p = m.transformPoint(corners[i]);
        float* out = batch.positionAt(v + i);
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
    }
    r->setMatrixMode(TXRendererDefs::kModel);
    r->popMatrix();
    // setupQuad must run before addAQuad, because it writes indices from the vertex count that
    // addAQuad then advances.
    batch.setupQuad();
    batch.addAQuad();
}

} // namespace tarnex
