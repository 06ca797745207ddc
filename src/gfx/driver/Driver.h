#pragma once
// The driver object behind the GraphicsDriver functions: its state and the
// operations a back end implements.

#include "gfx/driver/GraphicsDriver.h"

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace Qorv::GraphicsDriver {

struct VertexAttribute {
    bool enabled = false;
    int size = 0;
    VertexAttributeType type = kTypeFloat;
    int stride = 0;
    const void* pointer = nullptr;
};

class Driver {
public:
    explicit Driver(Graphics::IOpenGLES20* gl)
        : m_gl(gl)
    {
    }
    virtual ~Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    virtual void SetClearColor(float r, float g, float b, float a) = 0;
    virtual void SetClearDepth(float depth) = 0;
    virtual void ClearBuffers(unsigned int flags) = 0;
    virtual void SaveMatrices() = 0;
    virtual void RestoreMatrices() = 0;
    virtual void SaveShader() = 0;
    virtual void RestoreShader() = 0;
    virtual unsigned int CreateTexture(
        TextureFormat format, int width, int height, const void* data)
        = 0;
    virtual void SetTextureData(unsigned int texture, TextureFormat format, int x, int y, int width,
        int height, const void* data)
        = 0;
    virtual void SetTextureParam(unsigned int texture, TextureParam param, unsigned int value) = 0;
    virtual void DeleteTexture(unsigned int texture) = 0;
    virtual void DrawArrays(int first, int count) = 0;
    virtual void DrawElements(int count, VertexAttributeType indexType, const void* indices) = 0;
    // Applies the states of `mask` from `values` and clears their bits.
    virtual void SetRenderStates(unsigned long long& mask, const int* values) = 0;
    // Reads the states of `mask` from GL into `values` and clears their bits.
    virtual void GetRenderStates(unsigned long long& mask, int* values) = 0;

    unsigned long long m_pendingMask = 0;
    int m_values[kRenderStateCount] = {};
    unsigned long long m_savedMask = 0;
    int m_savedValues[kRenderStateCount] = {};
    VertexAttribute m_attributes[kAttributeCount];
    float m_mvp[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    unsigned int m_boundTexture = 0;
    unsigned int m_constantColor = 0xFFFFFFFFu;
    int m_savedProgram = 0;

protected:
    Graphics::IOpenGLES20* m_gl;
};

} // namespace Qorv::GraphicsDriver
