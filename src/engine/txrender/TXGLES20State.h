#pragma once
// The fixed-function render state of the GL ES 2.0 renderer. The renderer
// keeps two: the virtual state takes the callers' settings, the applied
// state mirrors GL. Before a draw the changes of the virtual state are
// copied into the applied one, which sends exactly the changed items: GL
// switches as GL calls, everything a fixed-function pipeline would keep
// (matrices, lights, material, fog, alpha test, texture-unit switches) as
// uniforms of the current program, which is chosen from the state.

#include "engine/txrender/TXRendererState.h"
#include "engine/txrender/TXShaderProgram.h"
#include "engine/txutility/TXRefObject.h"

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace tarnex {

class TXGLES20Renderer;

class TXGLES20State : public TXRendererState {
public:
    static constexpr int kMaxModifiers = 8;
    static constexpr int kMaxProgramComponents = 32;
    // Projection element 10 moves by the bias times this.
    static constexpr double kDepthBiasScale = -3.051805e-05;

    TXGLES20State() = default;
    ~TXGLES20State() override;

    // Binds the state to the renderer and sets every value to its default
    // through the setters, so that everything ends up marked.
    void init(TXRenderer* renderer) override;
    void clearDirty(ApplyType type) override;

    void setLightDiffuseColor(unsigned int light, const TXColor& color) override;
    void setLightSpecularColor(unsigned int light, const TXColor& color) override;
    // Captures the current view · model product with the position.
    void setLightPosition(unsigned int light, const TXVector4& position) override;
    void setLightEnable(unsigned int light, unsigned char on) override;
    void setVertexAttributeEnable(unsigned int attribute, unsigned char on) override;
    void setVertexAttributeBinding(unsigned int attribute, void* pointer, int size,
        VertexAttribDataType type, int stride, unsigned char normalized) override;
    void setLightingEnable(unsigned char on) override;
    void setMaterialBaseColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask) override;
    void setMaterialSpecularColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask) override;
    void setMaterialShininess(float shininess) override;
    void setVertexBuffer(unsigned int name) override;
    void setModelMatrix(const TXMatrix44& m) override;
    void setCullingMode(CullingMode mode) override;
    void setDepthBias(float bias) override;
    void setDepthFunc(CompareFunc func) override;
    void setAlphaFunc(CompareFunc func, float reference) override;
    void setBlendFunc(BlendFunc source, BlendFunc destination) override;
    BlendFunc getSrcBlendFunc() override { return m_eBlendSrc; }
    BlendFunc getDstBlendFunc() override { return m_eBlendDst; }
    void setBlendEnable(unsigned char on) override;
    void setDepthTestEnable(unsigned char on) override;
    void setAlphaTestEnable(unsigned char on) override;
    void setDepthWriteEnable(unsigned char on) override;
    void setMaterialEmissionColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask) override;
    void setIndexBuffer(unsigned int name) override;
    void setProjectionMatrix(const TXMatrix44& m) override;
    void setViewMatrix(const TXMatrix44& m) override;
    void setClearColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask) override;
    void getClearColor(TXColor& color) override { color = m_clearColor; }
    void setFrontFace(FrontFace face) override;
    void setShadeModel(ShadeModel model) override;
    const TXRect& getScissorRect() const override { return m_scissor; }
    void setScissorRect(const TXRect& rect) override;
    void setScissorEnable(unsigned char on) override;
    void setColorMask(TXColor::ColorMask mask) override;
    void setStencilTestEnable(unsigned char on) override;
    void setStencilMask(unsigned int mask) override;
    void setAmbientLightColor(const TXColor& color) override;
    void setFogEnable(unsigned char on) override;
    void setFogMode(FogMode mode) override;
    void setFogColor(const TXColor& color) override;
    void setFogDensity(float density) override;
    void setFogStart(float start) override;
    void setFogEnd(float end) override;
    void setActiveTextureUnit(unsigned int unit) override;
    void setTextureUnitEnable(unsigned int unit, unsigned char on) override;
    void setTextureEnvMode(unsigned int unit, TextureEnvMode mode) override;
    void setTextureBinding(unsigned int unit, TXTexture* texture) override;
    void setTextureMatrix(unsigned int unit, const TXMatrix44& m) override;
    unsigned char isLightingEnabled() override { return m_bLighting; }
    unsigned char isBlendEnabled() override { return m_bBlend; }
    unsigned char isScissorEnabled() override { return m_bScissorTest; }
    unsigned char isFogEnabled() override { return m_bFog; }
    unsigned char isAlphaTestEnabled() override { return m_bAlphaTest; }
    CompareFunc getAlphaFunc() override { return m_eAlphaFunc; }
    float getAlphaRef() override { return m_fAlphaRef; }
    unsigned char isDepthTestEnabled() override { return m_bDepthTest; }
    CompareFunc getDepthFunc() override { return m_eDepthFunc; }
    const TXMatrix44& getModelMatrix() const override { return m_model; }
    const TXMatrix44& getViewMatrix() const override { return m_view; }
    const TXMatrix44& getProjectionMatrix() const override { return m_projection; }
    unsigned int getVertexBuffer() const override { return m_uVertexBuffer; }
    unsigned int getIndexBuffer() const override { return m_uIndexBuffer; }
    unsigned int getActiveTextureUnit() const override { return m_uActiveUnit; }
    const TXMatrix44& getTextureMatrix(unsigned int unit) const override;
    void commit(ApplyType type) override;
    void commitDirty(ApplyType type) override;
    void applyDifferencesFromState(const TXRendererState& source, ApplyType type) override;
    void applyDirtyDifferencesFromState(TXRendererState& source, ApplyType type) override;

    // Custom base program and modifier components, as the renderer sets them.
    void setCustomBaseProgram(TXShaderProgram* program);
    TXShaderProgram* getCustomBaseProgram() const { return m_pCustomBase; }
    void addModifier(TXShaderComponent* component);
    void removeModifier(TXShaderComponent* component);
    int getModifierCount() const { return m_iModifierCount; }
    TXShaderComponent* getModifier(int i) const { return m_apModifiers[i]; }

    // The program that matches the state: the custom base program alone, or
    // the cached (else a new) program of the chosen components.
    TXShaderProgram* getProgramForState();
    // The built-in components the switches call for, appended to `list`.
    int addFFPComponentsToEnabledList(TXShaderComponent** list, int count);
    void sortModifierPrograms();
    void setDirtyStatesForProgramChange();
    // A deleted GL buffer: attribute arrays that read from it no longer do.
    void forgetBuffer(unsigned int buffer);

    // Read access for tests and the renderer.
    const TXColor& getMaterialBaseColor() const { return m_materialBase; }
    float getMaterialShininess() const { return m_fShininess; }
    float getDepthBias() const { return m_fDepthBias; }
    CullingMode getCullingMode() const { return m_eCulling; }
    unsigned char isDepthWriteEnabled() const { return m_bDepthWrite; }
    unsigned char isTextureUnitEnabled(unsigned unit) const;
    TXTexture* getTextureBinding(unsigned unit) const;
    unsigned char isLightOn(unsigned light) const;
    // The position as given (before the captured view · model product).
    const TXVector4& getLightPosition(unsigned light) const;
    unsigned char isVertexAttributeEnabled(unsigned attribute) const;
    const TXMatrix44& getAdjustedProjection() const { return m_adjustedProjection; }

private:
    struct Unit {
        TXTexture* texture = nullptr; // one reference held
        TextureEnvMode envMode = kTexEnvModulate;
        uint8_t enabled = 0;
    };
    struct Light {
        TXMatrix44 captured;
        TXVector4 position {0, 0, 1, 0};
        TXColor diffuse {0.8f, 0.8f, 0.8f, 1.0f};
        TXColor specular {0, 0, 0, 1};
        uint8_t enabled = 0;
    };
    struct Attrib {
        void* pointer = nullptr;
        int32_t size = 3;
        VertexAttribDataType type = kTypeFloat;
        int32_t stride = 0;
        uint8_t normalized = 0;
        uint8_t enabled = 0;
    };
    // What GL holds for one attribute index: the last pointer sent to it and
    // the array buffer bound when it was sent. A program change leaves the
    // arrays as they are (every program binds attribute k to index k), so a
    // pointer GL already holds is not sent again.
    struct SentPointer {
        bool known = false;
        uint32_t buffer = 0;
        Attrib attrib;
    };

    // Copies the position with the matrix captured in another state.
    void copyLightPosition(
        unsigned int light, const TXVector4& position, const TXMatrix44& captured);
    void setColorItem(TXColor& stored, const TXColor& color, TXColor::ColorOperation op,
        TXColor::ColorMask mask, uint32_t bits);
    void setSwitch(uint8_t& stored, unsigned char on, uint32_t bits);
    void transferUnit(const TXGLES20State& source, unsigned unit, bool onlyMarked);
    void transferLight(const TXGLES20State& source, unsigned light, bool onlyMarked);
    void transferMain(const TXGLES20State& source, uint32_t main, uint32_t misc);
    void transferProgramChoice(const TXGLES20State& source, uint32_t misc);

    // Sending (commit and commitDirty).
    void sendUniform(int name, const void* value, int size);
    void sendBool(int name, unsigned char on);
    void sendFloat(int name, float value);
    void sendMatrix(int name, const TXMatrix44& m) { sendUniform(name, m.m, 64); }
    void sendColor(int name, const TXColor& c) { sendUniform(name, c.data(), 16); }
    void commitTextureUnitEnable(unsigned unit);
    void commitLightEnable(unsigned light);
    void commitLightingEnable();
    void commitFogEnable();
    void commitViewMatrix();
    void commitProjection();
    void commitMVMatrix();
    void commitMVPMatrix();
    void commitCullingMode();
    void commitMaterialBase();
    void commitAlphaTestValue();
    void commitLightPosition(unsigned light);
    void commitAttribSwitch(unsigned attribute);
    void commitAttribPointer(unsigned attribute);
    void bindVertexBuffer();
    void forgetSentArrays();
    void commitTextureBinding(unsigned unit);
    void commitUnitItems(unsigned unit, uint32_t bits, bool dirtyOnly);
    void commitSwitches(uint32_t main);
    void commitMisc(uint32_t main, uint32_t misc);
    void commitGLCap(unsigned cap, unsigned char on);
    TXShaderProgram* chooseProgram();
    int attribLocation(unsigned attribute) const;

    Qorv::Graphics::IOpenGLES20* m_pGL = nullptr;
    TXGLES20Renderer* m_pRenderer = nullptr;
    TXColor m_clearColor {0, 0, 0, 1};
    FrontFace m_eFrontFace = kCounterClockwise;
    ShadeModel m_eShadeModel = kSmooth;
    CullingMode m_eCulling = kCullBack;
    float m_fDepthBias = 0.0f;
    CompareFunc m_eDepthFunc = kLess;
    CompareFunc m_eAlphaFunc = kGreaterEqual;
    float m_fAlphaRef = 0.5f;
    BlendFunc m_eBlendSrc = kBlendSrcAlpha;
    BlendFunc m_eBlendDst = kBlendOneMinusSrcAlpha;
    TXRect m_scissor;
    uint8_t m_bBlend = 0;
    uint8_t m_bScissorTest = 0;
    uint8_t m_bDepthTest = 1;
    uint8_t m_bStencilTest = 0;
    uint8_t m_bAlphaTest = 0;
    uint8_t m_bLighting = 0;
    uint8_t m_bFog = 0;
    TXColor::ColorMask m_eColorMask = TXColor::kAll;
    uint8_t m_bDepthWrite = 1;
    uint8_t m_uStencilMask = 0xFF;
    uint32_t m_uActiveUnit = 0;
    Unit m_aUnits[kMaxUnits];
    TXColor m_materialBase {1, 1, 1, 1};
    TXColor m_materialSpecular {1, 1, 1, 1};
    TXColor m_materialEmission {0, 0, 0, 1};
    float m_fShininess = 0.0f;
    TXColor m_ambient {0.2f, 0.2f, 0.2f, 1.0f};
    Light m_aLights[kMaxLights];
    FogMode m_eFogMode = kFogExp;
    TXColor m_fogColor {0, 0, 0, 1};
    float m_fFogDensity = 1.0f;
    float m_fFogStart = 0.0f;
    float m_fFogEnd = 1.0f;
    uint32_t m_uIndexBuffer = 0;
    uint32_t m_uVertexBuffer = 0;
    Attrib m_aAttribs[kMaxVertexAttribs];
    // GL's side of the arrays, known only after this state sent it; a full
    // commit forgets it (GL may have been used behind the renderer's back).
    uint32_t m_uSentVertexBuffer = 0;
    bool m_bSentVertexBufferKnown = false;
    SentPointer m_aSentPointers[kMaxVertexAttribs];
    TXMatrix44 m_projection;
    TXMatrix44 m_view;
    TXMatrix44 m_model;
    TXMatrix44 m_aTextureMatrices[kMaxUnits];
    TXMatrix44 m_adjustedProjection;
    TXShaderProgram* m_pCustomBase = nullptr; // one reference held
    TXShaderComponent* m_apModifiers[kMaxModifiers] = {}; // one reference each
    int32_t m_iModifierCount = 0;
    // The last generated program that the full cache could not take.
    TXSmartPointer<TXShaderProgram> m_spUncachedProgram;
};

} // namespace tarnex
