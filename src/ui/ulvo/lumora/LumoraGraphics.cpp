/*
 * Implements the drawing interface by passing colours, rectangles and transforms to the 2-D
 * renderer. Clips are kept on a stack in screen coordinates, and the top entry is copied into the
 * renderer after each push or pop. SetCurrentMatrix stores the 3x3 matrix that PushClip maps clips
 * with, and also sends its 4x4 form to the renderer. Because clips are stored already mapped, a
 * clip pushed before a matrix change stays where it was. The texture helpers return without
 * drawing when there is no texture or image.
 */
#include "ui/ulvo/lumora/LumoraGraphics.h"

#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/cDravoPlayer.h"
#include "gfx/lumora/cGraphics2D.h"
#include "gfx/lumora/cTexture.h"

#include <algorithm>

namespace Ulvo {

namespace {

// The size of the picture a texture was made from; the texture's own size
// for textures that do not record it.
void ImageSize(const Lumora::cTexture* texture, float& width, float& height)
{
    // m_image is read without a null check; RenderExternalTexture checks it before calling.
    const Lumora::ImageData* image = texture->m_image;
    width = float(image->imageWidth ? image->imageWidth : image->width);
    height = float(image->imageHeight ? image->imageHeight : image->height);
}

} // namespace

LumoraGraphics::LumoraGraphics(Lumora::cGraphics2D* renderer, Qorv::Graphics::IOpenGLES20* gl)
    : m_renderer(renderer)
    , m_gl(gl)
{
    // With no renderer, the first clip is 0 by 0.
    const float side = renderer ? float(std::max(renderer->Width(), renderer->Height())) : 0.0f;
    m_clips.Reserve(16);
    m_clips.Append({0.0f, 0.0f, side, side});
}

void LumoraGraphics::SetColor(const UlvoColor& c)
{
    m_renderer->SetColor4f(c.red, c.green, c.blue, c.alpha);
}

void LumoraGraphics::FillRect(const UlvoPoint& at, const UlvoSize& size)
{
    m_renderer->FillRect(at.x, at.y, size.width, size.height);
}

void LumoraGraphics::DrawRect(const UlvoPoint& at, const UlvoSize& size)
{
    // Unlike FillRect, the outline is truncated to whole units, so an outline at x 10.7 starts at
    // 10.
    m_renderer->DrawRect(int(at.x), int(at.y), int(size.width), int(size.height));
}

void LumoraGraphics::PushClip(const UlvoRect& clip)
{
    // Each axis is made positive on its own, so that a clip under a quarter
    // turn keeps its area.
    const UlvoRect screen = UlvoRectTransform(m_matrix, clip);
    // A push on an empty stack is taken as it is. Otherwise the new clip is cut to the current
    // top, so nested clips can only shrink.
    const UlvoRect top = m_clips.Empty() ? screen : UlvoRectIntersect(screen, GetClip());
    m_clips.Append(top);
    m_renderer->SetClip(top.x, top.y, top.width, top.height);
}

const UlvoRect& LumoraGraphics::GetClip() const
{
    // An empty stack reports a default rectangle; it is static so that a reference can be
    // returned.
    static const UlvoRect kNone;
    return m_clips.Empty() ? kNone : m_clips[m_clips.Size() - 1];
}

void LumoraGraphics::PopClip()
{
    if (!m_clips.Empty())
        m_clips.RemoveAt(m_clips.Size() - 1);
    if (m_clips.Empty()) {
        // Reached only after more pops than pushes, including the initial screen entry; the
        // renderer then clips nothing.
        m_renderer->SetClipNone();
        return;
    }
    const UlvoRect& top = GetClip();
    m_renderer->SetClip(top.x, top.y, top.width, top.height);
}

void LumoraGraphics::SetCurrentMatrix(const UlvoMatrix& matrix)
{
    m_matrix = matrix;
    float modelView[16];
    // The renderer receives the 16-float expansion of the matrix just stored.
    GetCurrentMatrix(modelView);
    m_renderer->UpdateUniformMV(modelView);
}

void LumoraGraphics::GetCurrentMatrix(float* out) const
{
    const float(&m)[3][3] = m_matrix.m;
    // The 3x3 rows fill the x, y and translation rows of the 4x4, and z passes through unchanged.
    // The translation m[2][0] and m[2][1] lands at elements 12 and 13, where OpenGL's column-major
    // layout keeps it.
    const float modelView[16]
        = {m[0][0], m[0][1], 0, 0, m[1][0], m[1][1], 0, 0, 0, 0, 1, 0, m[2][0], m[2][1], 0, 1};
    std::copy(modelView, modelView + 16, out);
}

void LumoraGraphics::RenderSpritePlayer(Lumora::cDravoPlayer* player, float x, float y)
{
    if (player)
        player->Render(x, y);
}

void LumoraGraphics::RenderTexture(Lumora::cTexture* texture)
{
    if (texture == nullptr || texture->m_image == nullptr)
        return;
    // Resets the renderer colour to opaque white, replacing whatever SetColor set last.
    m_renderer->SetColor4f(1, 1, 1, 1);
    const float w = float(texture->m_image->width), h = float(texture->m_image->height);
    m_renderer->DrawRegion(texture, 0, 0, 0, 0, w, h, Lumora::TRANS_MIRROR_ROT180);
}

void LumoraGraphics::RenderExternalTexture(
    Lumora::cTexture* texture, unsigned width, unsigned height, float alpha)
{
    if (texture == nullptr || texture->m_image == nullptr)
        return;
    float w = 0, h = 0;
    ImageSize(texture, w, h);
    // A zero picture size would divide by zero in the percentages below.
    if (w <= 0 || h <= 0)
        return;
    m_renderer->SetColor4f(1, 1, 1, alpha);
    // The scale is given in whole percents of the picture size. A 200 x 100 picture drawn at 300 x
    // 50 gives 150 and 50; fractions are truncated.
    m_renderer->DrawRegion(texture, 0, 0, 0, 0, w, h, Lumora::TRANS_NONE,
        int(float(width) / w * 100.0f), int(float(height) / h * 100.0f), 0.0f);
}

} // namespace Ulvo
