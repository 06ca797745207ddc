#pragma once
// The engine's 2-D drawing object: draws a rectangle of a texture at a
// position with the current colour, scale, rotation, draw offset, blend mode
// and depth, at once through the renderer or into a render batch. Users push
// and pop the colour, alpha and draw-offset stacks around one drawing (16
// entries each, unchecked by the drawing itself).

#include "engine/tx2d/TXRenderBatch.h"
#include "engine/txmath/TXColor.h"
#include "engine/txmath/TXRect.h"
#include "engine/txrender/TXShaderProgram.h"
#include "engine/txutility/TXRefObject.h"

#include <cstdint>

namespace tarnex {

class TXTexture;

class TXGraphics {
public:
    enum Program : int {
        kProgramConstantColor = 0,
        kProgramTexturing = 1,
        kProgramConstantColorTexturing = 2,
        kProgramVertexColorTexturing = 3
    };
    // Draw flags.
    static constexpr unsigned kFlipVertical = 1;
    static constexpr unsigned kFlipHorizontal = 2;
    static constexpr int kStackSize = 16;

    static TXGraphics* getInstance();
    static void shutdown();
    // Builds the four 2-D programs once, on a programmable renderer.
    static void buildShaders();
    // Makes one of them the renderer's custom base program (programmable
    // renderer only).
    static void activate2DProgram(Program which);

    // `source` null: the whole texture. The image's lower left corner lands
    // at (x, y); scale and rotation turn about (x, y) + the draw offset.
    void drawImage(TXTexture* texture, TXRectF* source, float x, float y, unsigned int flags);
    void drawImage(TXTexture* texture, float x, float y, TXRectF& source)
    {
        drawImage(texture, &source, x, y, 0);
    }
    void drawImageIntoRenderBatch(TXTexture* texture, TXRectF* source, float x, float y,
        unsigned int flags, TXRenderBatch& batch);
    void drawImageIntoRenderBatch(TXTexture* texture, TXRect* source, float x, float y,
        unsigned int flags, TXRenderBatch& batch);
    void setupBlendMode(TXTexture* texture);

    void setColor(const TXColor& color) { m_color = color; }
    const TXColor& getColor() const { return m_color; }
    void setScale(float x, float y)
    {
        m_afScale[0] = x;
        m_afScale[1] = y;
    }
    // Degrees.
    void setRotation(float degrees);
    void setDrawOffset(float x, float y)
    {
        m_afDrawOffset[0] = x;
        m_afDrawOffset[1] = y;
    }
    float getDrawOffsetX() const { return m_afDrawOffset[0]; }
    float getDrawOffsetY() const { return m_afDrawOffset[1]; }
    void pushDrawOffset();
    void popDrawOffset();
    void pushColor();
    void popColor();
    void pushAlpha();
    void popAlpha();
    void setBlendMode(int mode) { m_iBlendMode = mode; }
    int getBlendMode() const { return m_iBlendMode; }
    void setDepth(float depth) { m_fDepth = depth; }
    TXRenderBatch& getRenderBatch() { return m_renderBatch; }
    const TXRect& getClipRect() const { return m_clipRect; }

    // The corners of the last immediate draw (x, y, z, u, v each).
    const float* getCornerVertices() const { return &m_aCorners[0][0]; }

    static TXGraphics* s_pInstance;
    static uint8_t s_shadersBuilt;
    static TXSmartPointer<TXShaderProgram> s_spShaderPrograms[4];

private:
    TXGraphics();
    ~TXGraphics() = default;
    // The texel rectangle of a source (flipped by the flags), normalised and
    // transformed by the texture; both drawing paths map texels 1:1.
    void normalizedRect(
        TXTexture* texture, const TXRectF& source, unsigned flags, TXRectF& out) const;

    const uint8_t m_aQuadIndices[4] = {2, 0, 3, 1};
    float m_aCorners[4][5] = {};
    TXRect m_clipRect;
    TXRenderBatch m_renderBatch;
    float m_afAlphaStack[kStackSize] = {};
    uint8_t m_uAlphaDepth = 0;
    TXColor m_aColorStack[kStackSize];
    uint8_t m_uColorDepth = 0;
    TXColor m_color = TXColor::white();
    float m_afScale[2] = {1.0f, 1.0f};
    float m_fRotation = 0.0f;
    float m_fRotationCos = 1.0f;
    float m_fRotationSin = 0.0f;
    float m_afOffsetStackX[kStackSize] = {};
    float m_afOffsetStackY[kStackSize] = {};
    int32_t m_iOffsetDepth = 0;
    float m_afDrawOffset[2] = {0.0f, 0.0f};
    int32_t m_iBlendMode = 0;
    float m_fDepth = 0.0f;
};

} // namespace tarnex
