/*
 * Keeps two TXGLES20State copies, one matrix stack per matrix mode and texture unit, the built-in
 * shader components and programs with their uniform ids, and references to the active, last active
 * and default programs. The matrix calls change the current stack's top and copy it into the
 * virtual state. The render-state setters write the virtual state directly. The draw, clear,
 * buffer and flush calls move the dirty differences into the applied state. The built-in
 * components and programs are raw pointers, each holding one reference that the destructor gives
 * back. The program slots use smart pointers.
 */
#pragma once
// The engine renderer on OpenGL ES 2.0, reached only through the GL ES
// interface object. It emulates the fixed-function pipeline: setters write
// the virtual state; before a draw, clear, buffer call or flush the changes
// move into the applied state, which sends only what changed; the program
// of each draw is the custom base program or one assembled from the
// built-in components that the state calls for, plus modifier components.
//
// Other code that draws with GL directly (2-D screens, text, SVG) leaves GL
// in a state the renderer does not know: the frame calls commitState() after
// such drawing and before the engine draws again.

#include "engine/txrender/TXFFPUniforms.h"
#include "engine/txrender/TXGLES20ShaderCode.h"
#include "engine/txrender/TXGLES20State.h"
#include "engine/txrender/TXGLRenderer.h"

#include <cstdint>

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace tarnex {

class TXGLES20ShaderProgram;

class TXGLES20Renderer : public TXGLRenderer {
public:
    // Indexed by m_iMatrixMode: the model, view and projection modes use their own value, and a
    // texture stack uses kTexture plus the unit that was active when setMatrixMode was called.
    static constexpr int kMatrixStacks = 7; // model, view, projection, texture units 0-3
    // A push at depth kStackDepth - 1 is ignored, so at most 32 levels are kept per stack.
    static constexpr int kStackDepth = 32;
    static constexpr int kMaxLightsGLES20 = 4;
    // Indexed by FFPUniform. The constructor hashes each name into m_auUniformIds.
    static const char* const s_aFFPUniformNames[kFFPUniformCount];

    TXGLES20Renderer();
    ~TXGLES20Renderer() override;

    int getVersion() override { return kVersionGLES20; }
    const char* getGLExtensions() override;
    void initCapabilities() override;
    void set2DDefaults() override;
    void set3DDefaults() override;
    float getMaxAnisotropy() override { return m_fMaxAnisotropy; }
    void clear(BufferClearType type) override;
    void commitState() override;
    int getMaxLights() override { return m_iMaxLights; }
    int getMaxTextureUnits() override { return m_iMaxTextureUnits; }
    void applyLightingState(const TXLightingState* state) override;
    TXRendererState* getVirtualState() override { return &m_virtual; }
    TXTexture* createTextureInstance() override;
    void getViewport(TXRect* rect) override;
    void setViewport(const TXRect& rect) override;
    void bufferData(BufferTarget target, int size, const void* data, UsageHint usage) override;
    void bufferSubData(BufferTarget target, int offset, int size, const void* data) override;
    void* mapBuffer(BufferTarget target) override;
    int unmapBuffer(BufferTarget target) override;
    void genBuffers(int n, unsigned int* names) override;
    void deleteBuffers(int n, unsigned int* names) override;
    void drawElements(
        DrawMode mode, int count, VertexAttribDataType type, const void* indices) override;
    void drawArrays(DrawMode mode, int first, int count) override;
    void setMatrixMode(MatrixMode mode) override;
    void pushMatrix() override;
    void popMatrix() override;
    void loadIdentity() override;
    void loadMatrix(const TXMatrix44& m) override;
    void multMatrix(const TXMatrix44& m) override;
    void rotate(float angle, float x, float y, float z) override;
    void rotate(float angle, const TXVector3& axis) override;
    void translate(float x, float y, float z) override;
    void translate(const TXVector3& v) override;
    void scale(float x, float y, float z) override;
    void scale(const TXVector3& v) override;
    void setCap(CapType cap, unsigned char on) override;
    // The enable and disable calls only go through setCap, so any cap that setCap ignores is
    // ignored here as well.
    void enableCap(CapType cap) override { setCap(cap, 1); }
    void disableCap(CapType cap) override { setCap(cap, 0); }
    unsigned char isCapEnabled(CapType cap) override;
    void enableLight(unsigned int light) override;
    void disableLight(unsigned int light) override;
    void setLightParams(unsigned int light, LightParam param, const float* values) override;
    void setLightModelAmbient(const float* rgba) override;
    void enableTexture(unsigned int unit) override;
    void disableTexture(unsigned int unit) override;
    void bindTexture(unsigned int unit, TXTexture* texture) override;
    void unbindAllTextures() override;
    void activateTexture(unsigned int unit) override;
    void setTextureEnvMode(unsigned int unit, TextureEnvMode mode) override;
    void setDepthBias(float bias) override;
    const TXRect& getScissor() const override;
    void setScissor(const TXRect& rect) override;
    void setFrontFace(FrontFace face) override;
    void setCullingMode(CullingMode mode) override;
    void depthMask(unsigned char on) override;
    void colorMask(TXColor::ColorMask mask) override;
    void setBlendFunc(BlendFunc source, BlendFunc destination) override;
    BlendFunc getSrcBlendFunc() override;
    BlendFunc getDstBlendFunc() override;
    void setAlphaFunc(CompareFunc func, float reference) override;
    void setDepthFunc(CompareFunc func) override;
    CompareFunc getDepthFunc() override;
    CompareFunc getAlphaFunc() override;
    float getAlphaRef() override;
    void setFog(FogMode mode, float density, float start, float end) override;
    void setFogColor(const float* rgba) override;
    const TXMatrix44& getMatrix(MatrixMode mode) override;
    void setColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask) override;
    void setClearColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask) override;
    void getClearColor(TXColor& color) override;
    void setMaterial(MaterialParam param, const TXColor& color, TXColor::ColorOperation op,
        TXColor::ColorMask mask) override;
    void setMaterialShininess(float shininess) override;
    void setShadeModel(ShadeModel model) override;
    void enableVertexAttribArray(VertexAttrib attribute) override;
    void disableVertexAttribArray(VertexAttrib attribute) override;
    void setVertexAttribPointer(VertexAttrib attribute, int size, VertexAttribDataType type,
        int stride, void* pointer, unsigned char normalized, unsigned char flag) override;
    void bindBuffer(BufferTarget target, unsigned int name) override;
    void flushState(ApplyType type) override;
    void flush() override;
    void setCustomBaseProgram(TXShaderProgram* program) override;
    void addModifierProgram(TXShaderComponent* component) override;
    void removeModifierProgram(TXShaderComponent* component) override;
    void purgeCustomPrograms() override;
    void purgeProgram() override;
    // Both getters return the raw pointer held by the smart pointer, so the caller gets no
    // reference of its own.
    TXShaderProgram* getActiveProgram() const override { return m_spActiveProgram; }
    TXShaderProgram* getLastActiveProgram() const override { return m_spLastActiveProgram; }
    TXShaderProgram* createShaderProgram() override;
    TXShaderComponent* createShaderComponent(int maxUniforms) override;
    void restoreDefault3DBaseProgram() override;

    void genFrameBuffers(int n, unsigned int* names);
    void bindFrameBuffer(unsigned int name);
    void attachTextureToFrameBuffer(unsigned int texture);
    void clearFrameBuffer(BufferClearType type);
    // Writes m into the virtual state for mode. A texture mode goes to unit mode - kTexture.
    void setMatrixToState(MatrixMode mode, const TXMatrix44& m);

    // Makes `program` current unless it already is (or `force`); returns 1
    // when it was made current.
    int activateProgram(TXShaderProgram* program, unsigned char force);
    // The default programs are held by smart pointer and installed by set2DDefaults and
    // set3DDefaults (and restoreDefault3DBaseProgram for 3-D). Changing one does not change the
    // base program in use until one of these is called.
    void setDefault2DBaseProgram(TXShaderProgram* program) { m_spDefault2DProgram = program; }
    void setDefault3DBaseProgram(TXShaderProgram* program) { m_spDefault3DProgram = program; }
    TXShaderProgram* getDefault3DBaseProgram() const { return m_spDefault3DProgram; }

    // name must be an FFPUniform value below kFFPUniformCount. No range check is made.
    uint32_t getUniformId(int name) const { return m_auUniformIds[name]; }
    TXShaderComponent* getFFPComponent(TXGLES20ShaderCode::Component c) const
    {
        return m_apFFPComponents[c];
    }
    // i must be below kProgramCount. The entry is null when that program could not be created.
    TXShaderProgram* getFFPProgram(int i) const { return m_apFFPPrograms[i]; }
    TXGLES20State& getAppliedState() { return m_applied; }
    TXGLES20State& getVirtualGLES20State() { return m_virtual; }
    Qorv::Graphics::IOpenGLES20* getGL() const { return m_pGL; }
    // The GL type of a vertex data type (0 for one GL ES lacks).
    unsigned glDataType(VertexAttribDataType type) const;

private:
    void createFFPComponents();
    void createFFPPrograms();
    void countPrimitives(DrawMode mode, int count);
    // The current stack's entry at its current depth.
    TXMatrix44& top() { return m_aStacks[m_iMatrixMode][m_aiDepths[m_iMatrixMode]]; }
    // Every operation that changes the top must call this, since the virtual state, not the stack,
    // is what gets drawn with.
    void topChanged() { setMatrixToState(static_cast<MatrixMode>(m_iMatrixMode), top()); }
    void setCommonDefaults();

    // Null when the lookup fails. Every GL call in the renderer checks for null first.
    Qorv::Graphics::IOpenGLES20* m_pGL = nullptr;
    float m_fMaxAnisotropy = 1.0f;
    int32_t m_iMaxLights = kMaxLightsGLES20;
    int32_t m_iMaxTextureUnits = 1;
    // What callers have asked for, with dirty flags.
    TXGLES20State m_virtual;
    // What has been sent to GL, which receives only what differs from the virtual state.
    TXGLES20State m_applied;
    // An index into m_aStacks rather than a plain MatrixMode. Texture stacks are kTexture plus a
    // unit.
    int32_t m_iMatrixMode = kModel;
    TXMatrix44 m_aStacks[kMatrixStacks][kStackDepth];
    // Starting at 0, so level 0 of each stack is its top until the first push.
    int32_t m_aiDepths[kMatrixStacks] = {};
    uint32_t m_auUniformIds[kFFPUniformCount] = {};
    TXShaderComponent* m_apFFPComponents[TXGLES20ShaderCode::kComponentCount] = {};
    TXShaderProgram* m_apFFPPrograms[TXGLES20ShaderCode::kProgramCount] = {};
    TXSmartPointer<TXShaderProgram> m_spActiveProgram;
    TXSmartPointer<TXShaderProgram> m_spLastActiveProgram;
    TXSmartPointer<TXShaderProgram> m_spDefault2DProgram;
    TXSmartPointer<TXShaderProgram> m_spDefault3DProgram;
};

} // namespace tarnex
