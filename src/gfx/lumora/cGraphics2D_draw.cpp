// Adding primitives to the batch.

#include "gfx/gles/IOpenGLES20.h"
#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/cGraphics2D.h"
#include "gfx/lumora/cTexture.h"

#include <cmath>

namespace Lumora {

// Either extends the last command or starts a new one. The vertices themselves are added by the
// caller afterwards.
void cGraphics2D::AddCommand(
    int vertices, uint32_t mode, uint8_t kind, int32_t texture, int32_t second)
{
    // Flushing before the vertices are added keeps one primitive from being split across batches.
    // Flush sets m_lastCommand to -1, so a new command is then started.
    if (kMaxVertices - VertexCount() < vertices)
        Flush();
    if (m_lastCommand >= 0) {
        const DrawCommand& last = m_commands[m_lastCommand];
        // Merging compares mode and both textures but not kind; back-to-back FillRects share one
        // GL_TRIANGLES command.
        if (last.mode == mode && last.texture == texture && last.secondTexture == second)
            return;
    }
    if (m_lastCommand + 1 >= kMaxCommands)
        Flush();
    DrawCommand& command = m_commands[++m_lastCommand];
    // Only the start is stored; DrawCommands takes the end from the next command's start or from
    // the vertex count.
    command.firstVertex = uint16_t(VertexCount());
    command.mode = mode;
    command.kind = kind;
    command.texture = texture;
    command.secondTexture = second;
}

void cGraphics2D::AddPoint(float x, float y)
{
    const float* m = m_modelView;
    // Uses the 2-D affine part of the column-major matrix; with m[12] = 10, x = 5 lands at 15.
    m_positions[m_positionFill++] = m[0] * x + m[4] * y + m[12];
    m_positions[m_positionFill++] = m[1] * x + m[5] * y + m[13];
}

void cGraphics2D::AddColour()
{
    for (float component : m_colour)
        m_colours[m_colourFill++] = component;
}

void cGraphics2D::FillTriangle2f(float x0, float y0, float x1, float y1, float x2, float y2)
{
    AddCommand(3, GL_TRIANGLES, kKindColour, -1, -1);
    const float points[3][2] = {{x0, y0}, {x1, y1}, {x2, y2}};
    for (const auto& p : points) {
        AddPoint(p[0], p[1]);
        AddColour();
    }
}

void cGraphics2D::FillRect(float x, float y, float w, float h)
{
    // Six vertices; the second AddCommand merges into the first.
    FillTriangle2f(x, y, x + w, y, x + w, y + h);
    FillTriangle2f(x, y, x + w, y + h, x, y + h);
}

void cGraphics2D::DrawLine2i(int x0, int y0, int x1, int y1)
{
    AddCommand(2, GL_LINES, kKindColour, -1, -1);
    AddPoint(float(x0), float(y0));
    AddColour();
    AddPoint(float(x1), float(y1));
    AddColour();
}

void cGraphics2D::DrawRect(int x, int y, int w, int h)
{
    DrawLine2i(x, y, x + w, y);
    DrawLine2i(x + w, y, x + w, y + h);
    DrawLine2i(x + w, y + h, x, y + h);
    // Eight vertices as four GL_LINES pairs, so the corners are shared by adjacent segments.
    DrawLine2i(x, y + h, x, y);
}

namespace {

struct Uv {
    float u, v;
};

// Texture coordinates of the quad's top-left, top-right, bottom-left and
// bottom-right corners for each orientation.
void CornerCoordinates(int t, float uL, float uR, float vT, float vB, Uv out[4])
{
    const Uv tl {uL, vT}, tr {uR, vT}, bl {uL, vB}, br {uR, vB};
    // Rows follow the Transforms values; for example row 1 swaps left and right for the mirror.
    const Uv table[8][4] = {
        {tl, tr, bl, br},
        {tr, tl, br, bl},
        {bl, br, tl, tr},
        {br, bl, tr, tl},
        {bl, tl, br, tr},
        {br, tr, bl, tl},
        {tl, bl, tr, br},
        {tr, br, tl, bl},
    };
    // An out-of-range value uses row 0's coordinates.
    const int row = t >= 0 && t < 8 ? t : 0;
    for (int i = 0; i < 4; ++i)
        out[i] = table[row][i];
}

} // namespace

void cGraphics2D::DrawRegion(cTexture* texture, float x, float y, float srcX, float srcY,
    float srcW, float srcH, Transforms t, int scaleXPercent, int scaleYPercent, float angleDegrees)
{
    // Returns before AddCommand, so the batch is untouched.
    if (texture == nullptr || texture->m_image == nullptr)
        return;
    // A nonzero manager key is looked up at flush time; otherwise the raw GL names go into the
    // command.
    if (texture->m_key != 0)
        AddCommand(6, GL_TRIANGLES, kKindManagedTexture, int32_t(texture->m_key), -1);
    else
        AddCommand(6, GL_TRIANGLES, kKindGLTexture, int32_t(texture->m_glName),
            int32_t(texture->m_glAlphaName));

    float w = 0, h = 0;
    // Quarter turns swap the destination sides: srcW 32, srcH 16 at t = 4 and 100% give w 16, h
    // 32. Any other t leaves w and h at 0.
    if (t >= 0 && t <= 3) {
        w = float(scaleXPercent) * srcW / 100.0f;
        h = float(scaleYPercent) * srcH / 100.0f;
    } else if (t >= 4 && t <= 7) {
        w = float(scaleYPercent) * srcH / 100.0f;
        h = float(scaleXPercent) * srcW / 100.0f;
    }
    Point corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    if (angleDegrees != 0) {
        const float radians = angleDegrees * float(M_PI) / 180.0f;
        const float c = std::cos(radians), s = std::sin(radians);
        // At 100% scale the pivot is (x, y); at double width with srcW 20, pivotX is x + 10.
        const float pivotX = x + w / 2 - srcW / 2, pivotY = y + h / 2 - srcH / 2;
        for (Point& p : corners) {
            const float ex = p.x - pivotX, ey = p.y - pivotY;
            // In y-down screen coordinates a positive angle turns clockwise.
            p = {pivotX + ex * c - ey * s, pivotY + ex * s + ey * c};
        }
    }
    const float texW = float(texture->m_image->width), texH = float(texture->m_image->height);
    Uv uv[4];
    CornerCoordinates(
        int(t), srcX / texW, (srcX + srcW) / texW, srcY / texH, (srcY + srcH) / texH, uv);
    // Two triangles: tl, tr, bl and tr, bl, br.
    const int order[6] = {0, 1, 2, 1, 2, 3};
    // Jumps to the position count so both two-float arrays share the vertex index; slots of
    // earlier coloured vertices stay unused.
    m_texCoordFill = m_positionFill; // coordinates share the vertex index with positions
    for (int corner : order) {
        AddPoint(corners[corner].x, corners[corner].y);
        AddColour();
        m_texCoords[m_texCoordFill++] = uv[corner].u;
        m_texCoords[m_texCoordFill++] = uv[corner].v;
    }
}

void cGraphics2D::DrawRegion(cTexture* texture, float x, float y, float srcX, float srcY,
    float srcW, float srcH, Transforms t)
{
    DrawRegion(texture, x, y, srcX, srcY, srcW, srcH, t, 100, 100, 0.0f);
}

void cGraphics2D::DrawRegion(cTexture* texture, float x, float y, float srcX, float srcY,
    float srcW, float srcH, Transforms t, float dstW, float dstH, float angleDegrees)
{
    // Truncated: dstW 50 over srcW 30 gives 166, so the drawn width is 49.8.
    const int scaleX = int(dstW / srcW * 100.0f);
    const int scaleY = int(dstH / srcH * 100.0f);
    DrawRegion(texture, x, y, srcX, srcY, srcW, srcH, t, scaleX, scaleY, angleDegrees);
}

} // namespace Lumora
