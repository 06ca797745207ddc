#pragma once
// A small immediate-mode drawing layer over the GL ES interface object, for
// the text library's glyph pages and meshes: render states applied at the next
// draw, a model-view-projection matrix, three vertex attributes, a constant
// colour and a bound texture, drawn with one of five built-in programs chosen
// from that state; and textures in a few pixel formats. Init makes the one
// driver; until it has made one, every other function does nothing (and
// CreateTexture returns 0). Main thread only.

#include <cstdint>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::GraphicsDriver {

// 0 depth test, 1 depth writes, 2 depth function, 3 polygon offset units,
// 4 polygon offset factor, 5 stencil test, 6-8 stencil fail / depth fail /
// depth pass operations, 9-11 stencil function / reference / mask, 12 stencil
// write mask, 13 blending, 14-15 source / destination blend factor, 16 culling
// (0 off, 1 back, 2 front, 3 both), 17 scissor test.
enum RenderState {
    kRenderStateDepthTest = 0,
    kRenderStateDepthWrite = 1,
    kRenderStateDepthFunc = 2,
    kRenderStatePolygonOffsetUnits = 3,
    kRenderStatePolygonOffsetFactor = 4,
    kRenderStateStencilTest = 5,
    kRenderStateStencilFail = 6,
    kRenderStateStencilDepthFail = 7,
    kRenderStateStencilDepthPass = 8,
    kRenderStateStencilFunc = 9,
    kRenderStateStencilRef = 10,
    kRenderStateStencilMask = 11,
    kRenderStateStencilWriteMask = 12,
    kRenderStateBlend = 13,
    kRenderStateBlendSource = 14,
    kRenderStateBlendDestination = 15,
    kRenderStateCull = 16,
    kRenderStateScissorTest = 17,
    kRenderStateCount = 18,
};

enum VertexAttributeName {
    kAttributePosition = 0,
    kAttributeColor = 1,
    kAttributeTexCoord = 2,
    kAttributeCount = 3
};

// GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_FLOAT; others GL_FLOAT.
enum VertexAttributeType {
    kTypeByte = 0,
    kTypeUnsignedByte = 1,
    kTypeShort = 2,
    kTypeUnsignedShort = 3,
    kTypeFloat = 4
};

// 0 alpha 8; 4 RGB 565; 5 RGBA 5551; 6 RGBA 4444; 7, 8 RGBA 8888; 9-12 PVRTC
// (RGB 4 bpp, RGB 2 bpp, RGBA 4 bpp, RGBA 2 bpp); 13-16 S3TC (DXT1 RGB, DXT1
// RGBA, DXT3, DXT5); 17-19 ATC (RGB, explicit alpha, interpolated alpha).
// 1 to 3 have no upload and are refused.
enum TextureFormat { kTextureFormatCount = 20 };

// 0 magnification filter, 1 minification filter, 2 wrap S, 3 wrap T.
enum TextureParam {
    kTextureParamMagFilter = 0,
    kTextureParamMinFilter = 1,
    kTextureParamWrapS = 2,
    kTextureParamWrapT = 3
};

// Makes the driver for "Qorv::Graphics::IOpenGLES20" (any case) over
// `glInterface`; any other name makes none. True in every case; a second
// call keeps the first driver.
bool Init(Allocator::ICoreAllocator* allocator, void* glInterface, const char* interfaceName);
// Destroys the driver (deleting its programs), for a display that replaces
// its GL context; Init may then make a new one.
void Shutdown();

void SetRenderState(RenderState state, int value);
void SaveRenderState(RenderState state);
void RestoreRenderStates();
void SaveMatrices();
void RestoreMatrices();
void SaveShader();
void RestoreShader();
// Column-major.
void SetMVPMatrix(const float* matrix);
void SetVertexAttributeEnable(VertexAttributeName name, bool enabled);
void SetVertexAttribute(
    VertexAttributeName name, int size, VertexAttributeType type, int stride, const void* pointer);
// The GL texture name, 0 when the format has no upload.
unsigned int CreateTexture(TextureFormat format, int width, int height, const void* data);
void SetTextureData(unsigned int texture, TextureFormat format, int x, int y, int width, int height,
    const void* data);
void SetTextureParam(unsigned int texture, TextureParam param, unsigned int value);
void DeleteTexture(unsigned int texture);
void BindTexture(unsigned int texture);
// Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
void SetColor(unsigned int rgba);
void DrawArrays(int first, int count);
void DrawElements(int count, VertexAttributeType indexType, const void* indices);
void SetClearColor(float r, float g, float b, float a);
void SetClearDepth(float depth);
// Bit 0 colour, bit 1 depth, bit 2 stencil.
void ClearBuffers(unsigned int flags);

// Bytes of `levels` mip levels (at least one) of a texture, halving each
// side per level down to 1; six times that for a cube map.
unsigned int GetTextureSize(TextureFormat format, int width, int height, int levels, bool cubeMap);

} // namespace Qorv::GraphicsDriver
