#pragma once
// The 2-D batch renderer of the screens. Triangles, rectangles, lines and
// texture regions are collected in client-side arrays (2048 vertices) and a
// list of draw commands (128), and reach GL ES 2.0 only at Flush or when the
// arrays run full; consecutive primitives of one mode and texture share a
// draw. Positions are screen pixels, (0, 0) at the top left, y downwards; the
// caller's model-view matrix is applied on the CPU as vertices are added.
// Main thread only.

#include <cstdint>

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace Lumora {

class cTexture;

// Orientations of DrawRegion: 0 as drawn, 1 mirrored left-right, 2 mirrored
// top-bottom, 3 half turn, 4 quarter turn clockwise, 5 mirrored across the
// top-right to bottom-left diagonal, 6 across the top-left to bottom-right
// diagonal, 7 quarter turn counter-clockwise.
enum Transforms {
    TRANS_NONE = 0,
    TRANS_MIRROR = 1,
    TRANS_MIRROR_ROT180 = 2,
    TRANS_ROT180 = 3,
    TRANS_ROT90 = 4,
    TRANS_MIRROR_ROT270 = 5,
    TRANS_MIRROR_ROT90 = 6,
    TRANS_ROT270 = 7,
};

class cGraphics2D {
public:
    static constexpr int kMaxVertices = 2048;
    static constexpr int kMaxCommands = 128;

    enum eProgramTypes {
        kProgramColour = 0,
        kProgramTexture = 1,
        kProgramTextureAlpha = 2,
        kProgramCount
    };

    // Command kinds (bit 2: textured, bit 8: raw GL names).
    static constexpr uint8_t kKindColour = 1;
    static constexpr uint8_t kKindManagedTexture = 3;
    static constexpr uint8_t kKindGLTexture = 11;

    struct DrawCommand {
        uint16_t firstVertex = 0;
        uint32_t mode = 0;
        uint8_t kind = 0;
        int32_t texture = -1; // manager key (kind 3) or GL name (kind 11)
        int32_t secondTexture = -1; // GL name of the alpha texture (kind 11)
    };

    // Makes the instance on the first call (compiling its programs).
    static cGraphics2D* CreateInstance(Qorv::Graphics::IOpenGLES20* gl, int width, int height);
    static cGraphics2D* GetInstance() { return s_pInstance; }
    // Destroys the instance; its GL programs stay.
    static void DeleteInstance();

    virtual ~cGraphics2D() = default;

    // Drops the batch; the next flush sets the GL state up again.
    void SetStates();
    // Drops the batch.
    void RestoreStates();
    void Flush();
    // Applies a changed clip to GL now.
    void FlushClip();

    void SetColor4f(float r, float g, float b, float a);
    // 0xRRGGBBAA.
    void SetColor(unsigned int rgba);
    void SetColorNoAlpha(unsigned int rgba);
    unsigned int GetColor() const;

    // Screen coordinates; applied at the next flush.
    void SetClip(float x, float y, float w, float h);
    void SetClipNone();

    void FillTriangle2f(float x0, float y0, float x1, float y1, float x2, float y2);
    void FillRect(float x, float y, float w, float h);
    void DrawLine2i(int x0, int y0, int x1, int y1);
    void DrawRect(int x, int y, int w, int h);
    // Draws texels (srcX, srcY, srcW, srcH) of `texture` at (x, y). A texture
    // without an image description draws nothing.
    void DrawRegion(cTexture* texture, float x, float y, float srcX, float srcY, float srcW,
        float srcH, Transforms t, int scaleXPercent, int scaleYPercent, float angleDegrees);
    void DrawRegion(cTexture* texture, float x, float y, float srcX, float srcY, float srcW,
        float srcH, Transforms t);
    // The size is quantised to whole percents of the source size.
    void DrawRegion(cTexture* texture, float x, float y, float srcX, float srcY, float srcW,
        float srcH, Transforms t, float dstW, float dstH, float angleDegrees);
    // Column-major; applies to vertices added from now on.
    void UpdateUniformMV(const float* matrix);

    // The screen size the renderer projects onto, in pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // For inspection.
    int VertexCount() const { return m_positionFill / 2; }
    int CommandCount() const { return m_lastCommand + 1; }
    const DrawCommand& Command(int index) const { return m_commands[index]; }
    const float* Positions() const { return m_positions; }
    const float* ClipRect() const { return m_clip; } // x0, x1, y0, y1 (GL window coordinates)
    bool IsClipEnabled() const { return m_clipEnabled; }
    unsigned Program(eProgramTypes type) const { return m_programs[type]; }

protected:
    cGraphics2D(Qorv::Graphics::IOpenGLES20* gl, int width, int height);

private:
    struct Point {
        float x, y;
    };

    void BuildPrograms();
    void SetUpGLState();
    void PointArrays();
    void AddCommand(int vertices, uint32_t mode, uint8_t kind, int32_t texture, int32_t second);
    void AddPoint(float x, float y);
    void AddColour();
    void DrawCommands();
    int BindCommandTextures(const DrawCommand& command);
    void UseProgram(int type);
    void EmptyBatch();

    float m_positions[kMaxVertices * 2];
    float m_colours[kMaxVertices * 4];
    float m_texCoords[kMaxVertices * 2];
    DrawCommand m_commands[kMaxCommands];
    int m_positionFill = 0;
    int m_colourFill = 0;
    int m_texCoordFill = 0;
    int m_lastCommand = -1;
    int m_width;
    int m_height;
    float m_colour[4] = {1, 1, 1, 1};
    float m_clip[4] = {0, 0, 0, 0};
    bool m_clipEnabled = false;
    bool m_clipDirty = true;
    Qorv::Graphics::IOpenGLES20* m_gl;
    unsigned m_programs[kProgramCount] = {};
    int m_alphaTexMap[kProgramCount] = {};
    int m_texMap[kProgramCount] = {};
    int m_mvMat[kProgramCount] = {};
    int m_projMat[kProgramCount] = {};
    unsigned m_currentProgram = 0;
    float m_modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static cGraphics2D* s_pInstance;
};

} // namespace Lumora
