/*
 * Free functions over the one driver that Init builds in memory from the given or default
 * allocator and Shutdown destroys and frees. The render-state, matrix, attribute, texture-binding
 * and colour setters only write into the driver's fields, and SetRenderState also sets the state's
 * bit in m_pendingMask. The other calls forward to the driver's virtual methods. SaveRenderState
 * reads current GL values into m_savedValues and records bits in m_savedMask; RestoreRenderStates
 * resends them and empties that mask.
 */
#include "gfx/driver/GraphicsDriver.h"

#include "core/allocator/ICoreAllocator.h"
#include "gfx/driver/DriverOGLES20.h"

#include <new>
#include <strings.h>

namespace Qorv::GraphicsDriver {
namespace {

// Null until Init builds a driver, and again after Shutdown.
Driver* g_driver = nullptr;
// The allocator the driver came from; Shutdown frees through this same one.
Allocator::ICoreAllocator* g_allocator = nullptr;

} // namespace

bool Init(Allocator::ICoreAllocator* allocator, void* glInterface, const char* interfaceName)
{
    if (g_driver)
        return true;
    // The allocator is chosen before the name check, so it is recorded even when no driver is
    // made.
    g_allocator = allocator ? allocator : Allocator::ICoreAllocator::GetDefaultAllocator();
    // GL ES 1.1 contexts do not exist on this host: only the GL ES 2.0 name makes a driver.
    if (glInterface == nullptr || interfaceName == nullptr
        || strcasecmp(interfaceName, "Qorv::Graphics::IOpenGLES20") != 0)
        return true;
    // If the allocation fails no driver is made and Init still returns true; every later call then
    // does nothing.
    void* memory = g_allocator->Alloc(sizeof(DriverOGLES20), "GraphicsDriver", 0);
    if (memory)
        g_driver = new (memory) DriverOGLES20(static_cast<Graphics::IOpenGLES20*>(glInterface));
    return true;
}

void Shutdown()
{
    if (g_driver == nullptr)
        return;
    // The object came from placement new, so it is destroyed through the virtual destructor and
    // its memory is then handed back to the allocator.
    g_driver->~Driver();
    g_allocator->Free(g_driver);
    g_driver = nullptr;
}

void SetRenderState(RenderState state, int value)
{
    // States outside 0 to 17 are dropped, which also keeps the shift below inside the 64-bit mask.
    if (g_driver == nullptr || state < 0 || state >= kRenderStateCount)
        return;
    g_driver->m_values[state] = value;
    g_driver->m_pendingMask |= 1ull << state;
}

void SaveRenderState(RenderState state)
{
    if (g_driver == nullptr || state < 0 || state >= kRenderStateCount)
        return;
    // A local mask, because GetRenderStates clears the bits it handles; the whole group of `state`
    // is read into m_savedValues, but only this state's bit is recorded.
    unsigned long long mask = 1ull << state;
    g_driver->GetRenderStates(mask, g_driver->m_savedValues);
    g_driver->m_savedMask |= 1ull << state;
}

void RestoreRenderStates()
{
    // m_savedMask is passed by reference and emptied by the call, so a second restore without a
    // new save sends nothing.
    if (g_driver)
        g_driver->SetRenderStates(g_driver->m_savedMask, g_driver->m_savedValues);
}

void SaveMatrices()
{
    if (g_driver)
        g_driver->SaveMatrices();
}

void RestoreMatrices()
{
    if (g_driver)
        g_driver->RestoreMatrices();
}

void SaveShader()
{
    if (g_driver)
        g_driver->SaveShader();
}

void RestoreShader()
{
    if (g_driver)
        g_driver->RestoreShader();
}

void SetMVPMatrix(const float* matrix)
{
    if (g_driver == nullptr || matrix == nullptr)
        return;
    // All 16 values are copied, so the caller's array need not outlive this call.
    for (int i = 0; i < 16; ++i)
        g_driver->m_mvp[i] = matrix[i];
}

void SetVertexAttributeEnable(VertexAttributeName name, bool enabled)
{
    if (g_driver && name >= 0 && name < kAttributeCount)
        g_driver->m_attributes[name].enabled = enabled;
}

void SetVertexAttribute(
    VertexAttributeName name, int size, VertexAttributeType type, int stride, const void* pointer)
{
    if (g_driver == nullptr || name < 0 || name >= kAttributeCount)
        return;
    // Only the pointer is kept, not the vertex data it points to.
    VertexAttribute& attribute = g_driver->m_attributes[name];
    attribute.size = size;
    attribute.type = type;
    attribute.stride = stride;
    attribute.pointer = pointer;
}

unsigned int CreateTexture(TextureFormat format, int width, int height, const void* data)
{
    return g_driver ? g_driver->CreateTexture(format, width, height, data) : 0;
}

void SetTextureData(unsigned int texture, TextureFormat format, int x, int y, int width, int height,
    const void* data)
{
    if (g_driver)
        g_driver->SetTextureData(texture, format, x, y, width, height, data);
}

void SetTextureParam(unsigned int texture, TextureParam param, unsigned int value)
{
    if (g_driver)
        g_driver->SetTextureParam(texture, param, value);
}

void DeleteTexture(unsigned int texture)
{
    if (g_driver)
        g_driver->DeleteTexture(texture);
}

void BindTexture(unsigned int texture)
{
    if (g_driver)
        g_driver->m_boundTexture = texture;
}

void SetColor(unsigned int rgba)
{
    if (g_driver)
        g_driver->m_constantColor = rgba;
}

void DrawArrays(int first, int count)
{
    if (g_driver)
        g_driver->DrawArrays(first, count);
}

void DrawElements(int count, VertexAttributeType indexType, const void* indices)
{
    if (g_driver)
        g_driver->DrawElements(count, indexType, indices);
}

void SetClearColor(float r, float g, float b, float a)
{
    if (g_driver)
        g_driver->SetClearColor(r, g, b, a);
}

void SetClearDepth(float depth)
{
    if (g_driver)
        g_driver->SetClearDepth(depth);
}

void ClearBuffers(unsigned int flags)
{
    if (g_driver)
        g_driver->ClearBuffers(flags);
}

} // namespace Qorv::GraphicsDriver
