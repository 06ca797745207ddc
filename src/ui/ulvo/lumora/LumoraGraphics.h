#pragma once
// The controls' drawing interface over the 2-D batch renderer. Rectangles go
// straight to the renderer under the current matrix; clips are kept on a
// stack in screen coordinates, each one cut to the one below it, and the top
// one is the renderer's clip rectangle. The stack starts with one entry
// covering the screen (a square of the larger screen side) and grows in
// place. Neither the renderer nor the GL interface is owned. Main thread only.

#include "ui/ulvo/IUlvoGraphics.h"
#include "ui/ulvo/UlvoList.h"

namespace Lumora {
class cDravoPlayer;
class cGraphics2D;
class cTexture;
} // namespace Lumora

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace Ulvo {

class LumoraGraphics : public IUlvoGraphics {
public:
    LumoraGraphics(Lumora::cGraphics2D* renderer, Qorv::Graphics::IOpenGLES20* gl);
    ~LumoraGraphics() override = default;
    LumoraGraphics(const LumoraGraphics&) = delete;
    LumoraGraphics& operator=(const LumoraGraphics&) = delete;

    void SetGL(Qorv::Graphics::IOpenGLES20* gl) { m_gl = gl; }
    Qorv::Graphics::IOpenGLES20* GetGL() const { return m_gl; }
    Lumora::cGraphics2D* GetRenderer() const { return m_renderer; }

    void SetColor(const UlvoColor& colour) override;
    void FillRect(const UlvoPoint& at, const UlvoSize& size) override;
    void DrawRect(const UlvoPoint& at, const UlvoSize& size) override;
    void PushClip(const UlvoRect& clip) override;
    const UlvoRect& GetClip() const override;
    // Drops the top; the entry below becomes the renderer's clip (none when
    // the stack runs empty, which balanced pushes and pops never do).
    void PopClip() override;
    int GetNumClips() override { return int(m_clips.Size()); }
    // Stores the matrix and hands it to the renderer as its model-view matrix.
    void SetCurrentMatrix(const UlvoMatrix& matrix) override;
    void GetCurrentMatrix(UlvoMatrix& matrix) const { matrix = m_matrix; }
    // The 4x4 model-view form, 16 floats.
    void GetCurrentMatrix(float* matrix) const;

    // The player's current frame with its reference point at (x, y).
    void RenderSpritePlayer(Lumora::cDravoPlayer* player, float x, float y);
    // The whole texture at (0, 0) in white, mirrored top to bottom (a texture
    // drawn into upside down).
    void RenderTexture(Lumora::cTexture* texture);
    // The texture's image stretched to width x height (in whole percents) at
    // (0, 0), white with the given alpha.
    void RenderExternalTexture(
        Lumora::cTexture* texture, unsigned width, unsigned height, float alpha);

private:
    Lumora::cGraphics2D* m_renderer;
    Qorv::Graphics::IOpenGLES20* m_gl;
    UlvoList<UlvoRect> m_clips;
    UlvoMatrix m_matrix;
};

} // namespace Ulvo
