#pragma once
// The engine's one drawing interface, in the vocabulary of a fixed-function
// pipeline: matrix stacks, capabilities, lights, texture units, material
// colour, fog, blending and depth state, vertex arrays and buffer objects.
// Setters record state only; GL sees the changes at the next draw, clear,
// buffer call, flush or commit. Everything runs on the GL thread.
//
// Code that draws with GL behind the renderer (text, SVG, the 2-D batch
// renderer) must call commitState() before the engine draws again, so that
// GL holds the renderer's state once more.

#include "engine/txmath/TXColor.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXRect.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txrender/TXRendererDefs.h"

#include <cstdint>

namespace tarnex {

class TXTexture;
class TXShaderProgram;
class TXShaderComponent;
class TXRendererState;
struct TXLightingState;

class TXRenderer : public TXRendererDefs {
public:
    TXRenderer();
    virtual ~TXRenderer();
    TXRenderer(const TXRenderer&) = delete;
    TXRenderer& operator=(const TXRenderer&) = delete;

    virtual void init() = 0;
    virtual int getVersion() = 0;
    virtual void set2DDefaults() = 0;
    virtual void set3DDefaults() = 0;
    virtual float getMaxAnisotropy() = 0;
    virtual void clear(BufferClearType type) = 0;
    // Sends the whole state to GL whether changed or not: call it after other
    // code used GL directly and when the application returns to the front.
    virtual void commitState() = 0;
    virtual int getMaxLights() = 0;
    virtual int getMaxTextureUnits() = 0;
    virtual void applyLightingState(const TXLightingState* state) = 0;
    virtual TXRendererState* getVirtualState() = 0;
    // A new texture of this renderer's kind; the caller owns it (count 0).
    virtual TXTexture* createTextureInstance() = 0;
    virtual void getViewport(TXRect* rect) = 0;
    virtual void setViewport(const TXRect& rect) = 0;
    virtual void bufferData(BufferTarget target, int size, const void* data, UsageHint usage) = 0;
    virtual void bufferSubData(BufferTarget target, int offset, int size, const void* data) = 0;
    // Callers test hasMappedBuffers() first.
    virtual void* mapBuffer(BufferTarget target) = 0;
    virtual int unmapBuffer(BufferTarget target) = 0;
    virtual void genBuffers(int n, unsigned int* names) = 0;
    virtual void deleteBuffers(int n, unsigned int* names) = 0;
    virtual void drawElements(
        DrawMode mode, int count, VertexAttribDataType type, const void* indices)
        = 0;
    virtual void drawArrays(DrawMode mode, int first, int count) = 0;
    virtual void setMatrixMode(MatrixMode mode) = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void loadIdentity() = 0;
    virtual void loadMatrix(const TXMatrix44& m) = 0;
    virtual void multMatrix(const TXMatrix44& m) = 0;
    // Angles in degrees.
    virtual void rotate(float angle, float x, float y, float z) = 0;
    virtual void rotate(float angle, const TXVector3& axis) = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void translate(const TXVector3& v) = 0;
    virtual void scale(float x, float y, float z) = 0;
    virtual void scale(const TXVector3& v) = 0;
    virtual void setCap(CapType cap, unsigned char on) = 0;
    virtual void enableCap(CapType cap) = 0;
    virtual void disableCap(CapType cap) = 0;
    virtual unsigned char isCapEnabled(CapType cap) = 0;
    virtual void enableLight(unsigned int light) = 0;
    virtual void disableLight(unsigned int light) = 0;
    virtual void setLightParams(unsigned int light, LightParam param, const float* values) = 0;
    virtual void setLightModelAmbient(const float* rgba) = 0;
    virtual void enableTexture(unsigned int unit) = 0;
    virtual void disableTexture(unsigned int unit) = 0;
    virtual void bindTexture(unsigned int unit, TXTexture* texture) = 0;
    virtual void unbindAllTextures() = 0;
    virtual void activateTexture(unsigned int unit) = 0;
    virtual void setTextureEnvMode(unsigned int unit, TextureEnvMode mode) = 0;
    virtual void setDepthBias(float bias) = 0;
    virtual const TXRect& getScissor() const = 0;
    virtual void setScissor(const TXRect& rect) = 0;
    virtual void setFrontFace(FrontFace face) = 0;
    virtual void setCullingMode(CullingMode mode) = 0;
    virtual void depthMask(unsigned char on) = 0;
    virtual void colorMask(TXColor::ColorMask mask) = 0;
    virtual void setBlendFunc(BlendFunc source, BlendFunc destination) = 0;
    virtual BlendFunc getSrcBlendFunc() = 0;
    virtual BlendFunc getDstBlendFunc() = 0;
    virtual void setAlphaFunc(CompareFunc func, float reference) = 0;
    virtual void setDepthFunc(CompareFunc func) = 0;
    virtual CompareFunc getDepthFunc() = 0;
    virtual CompareFunc getAlphaFunc() = 0;
    virtual float getAlphaRef() = 0;
    virtual void setFog(FogMode mode, float density, float start, float end) = 0;
    virtual void setFogColor(const float* rgba) = 0;
    virtual const TXMatrix44& getMatrix(MatrixMode mode) = 0;
    virtual void setColor(const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
        = 0;
    virtual void setClearColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
        = 0;
    virtual void getClearColor(TXColor& color) = 0;
    virtual void setMaterial(MaterialParam param, const TXColor& color, TXColor::ColorOperation op,
        TXColor::ColorMask mask)
        = 0;
    virtual void setMaterialShininess(float shininess) = 0;
    virtual void setShadeModel(ShadeModel model) = 0;
    virtual void enableVertexAttribArray(VertexAttrib attribute) = 0;
    virtual void disableVertexAttribArray(VertexAttrib attribute) = 0;
    virtual void setVertexAttribPointer(VertexAttrib attribute, int size, VertexAttribDataType type,
        int stride, void* pointer, unsigned char normalized, unsigned char flag)
        = 0;
    virtual void bindBuffer(BufferTarget target, unsigned int name) = 0;
    virtual void flushState(ApplyType type) = 0;
    virtual void flush() = 0;
    virtual void setCustomBaseProgram(TXShaderProgram* program) = 0;
    virtual void addModifierProgram(TXShaderComponent* component) = 0;
    virtual void removeModifierProgram(TXShaderComponent* component) = 0;
    virtual void purgeCustomPrograms() = 0;
    virtual void purgeProgram() = 0;
    virtual TXShaderProgram* getActiveProgram() const = 0;
    virtual TXShaderProgram* getLastActiveProgram() const = 0;
    // New objects owned by the caller (count 0).
    virtual TXShaderProgram* createShaderProgram() = 0;
    virtual TXShaderComponent* createShaderComponent(int maxUniforms) = 0;
    virtual void restoreDefault3DBaseProgram() = 0;
    virtual void initCapabilities() = 0;

    // Deletes the renderer.
    static void shutdown();
    static TXRenderer* s_pInstance;

    bool hasProgrammableShaders() const { return m_bProgrammableShaders != 0; }
    bool hasTangentAttributes() const { return m_bTangentAttributes != 0; }
    bool hasPVRTCCompression() const { return m_bPVRTC != 0; }
    bool hasBGRA8888() const { return m_bBGRA8888 != 0; }
    bool hasAnisotropicFiltering() const { return m_bAnisotropic != 0; }
    bool hasMappedBuffers() const { return m_bMappedBuffers != 0; }
    uint32_t getPrimitiveCount() const { return m_uPrimitiveCount; }
    uint32_t getVertexCount() const { return m_uVertexCount; }

protected:
    int32_t m_bProgrammableShaders = 0;
    int32_t m_bTangentAttributes = 0;
    int32_t m_bPVRTC = 0;
    int32_t m_bBGRA8888 = 0;
    int32_t m_bAnisotropic = 0;
    int32_t m_bMappedBuffers = 0;
    uint32_t m_uPrimitiveCount = 0;
    uint32_t m_uVertexCount = 0;
};

} // namespace tarnex
