/*
 * Holds a render state's values behind pure virtual setters and getters, and keeps the dirty marks
 * that tell a committing implementation what to send. Concrete states implement every setter,
 * commit and difference method; this base supplies only the mark words and the helpers that set
 * them. The per-light and per-unit words live in arrays that init allocates, so init must run
 * before any light or unit is marked or read. Each helper sets its item bits and the word's own
 * "any" bit, and in the main word sets the group bit and kDirtyAny together, so a reader can test
 * kDirtyAny first and then go group by group.
 */
#pragma once
// One complete fixed-function render state with dirty bookkeeping. Every
// setter compares, stores and marks what changed; nothing reaches GL until
// commit or commitDirty runs.
//
// Main dirty word: bit 0 something is dirty; group bits 1 texture units,
// 2 lights, 3 vertex attributes, 4 buffers, 5 matrices, 6 material, 7 GL
// switches and functions, 8 the miscellaneous word; item bits below. The
// light, texture-unit and attribute words have bit 0 for "something" and
// their own item bits.

#include "engine/txmath/TXColor.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXRect.h"
#include "engine/txmath/TXVector4.h"
#include "engine/txrender/TXRendererDefs.h"

#include <cstdint>

namespace tarnex {

class TXRenderer;
class TXTexture;

// Inside this class and its subclasses, kClearColor, kVertexBuffer, kIndexBuffer,
// kMaterialSpecular and kMaterialEmission name the dirty bits below and hide the values of the
// same names in TXRendererDefs, which must then be written with TXRendererDefs:: to be reached.
class TXRendererState : public TXRendererDefs {
public:
    // Bits of m_uMainDirty. The mark helpers set bit 0 and the group bits 1 to 8, and the
    // remaining bits each name a single item. All 32 bits are in use, with kClearColor in bit 31.
    enum MainBits : uint32_t {
        kDirtyAny = 1u << 0,
        kGroupUnits = 1u << 1,
        kGroupLights = 1u << 2,
        kGroupAttribs = 1u << 3,
        kGroupBuffers = 1u << 4,
        kGroupMatrices = 1u << 5,
        kGroupMaterial = 1u << 6,
        kGroupSwitches = 1u << 7,
        kGroupMisc = 1u << 8,
        kActiveUnit = 1u << 9,
        kModelMatrix = 1u << 10,
        kProjectionMatrix = 1u << 11,
        kViewMatrix = 1u << 12,
        kModelView = 1u << 13,
        kModelViewProjection = 1u << 14,
        kVertexBuffer = 1u << 15,
        kIndexBuffer = 1u << 16,
        kMaterialBase = 1u << 17,
        kMaterialSpecular = 1u << 18,
        kMaterialShininess = 1u << 19,
        kLightingSwitch = 1u << 20,
        kCulling = 1u << 21,
        kDepthBias = 1u << 22,
        kDepthFunc = 1u << 23,
        kAlphaFunc = 1u << 24,
        kBlendFactors = 1u << 25,
        kBlendSwitch = 1u << 26,
        kDepthTestSwitch = 1u << 27,
        kAlphaTestSwitch = 1u << 28,
        kDepthWrite = 1u << 29,
        kMaterialEmission = 1u << 30,
        kClearColor = 1u << 31
    };
    // Bits of m_uMiscDirty; for example markMisc(kFogColor) makes the misc word 0x400 and adds
    // 0x101 (kGroupMisc plus kDirtyAny) to the main word.
    enum MiscBits : uint32_t {
        kFrontFace = 1u << 0,
        kShadeModel = 1u << 1,
        kScissorRect = 1u << 2,
        kScissorSwitch = 1u << 3,
        kColorMask = 1u << 4,
        kStencilSwitch = 1u << 5,
        kStencilMask = 1u << 6,
        kAmbientLight = 1u << 7,
        kFogSwitch = 1u << 8,
        kFogMode = 1u << 9,
        kFogColor = 1u << 10,
        kFogDensity = 1u << 11,
        kFogStart = 1u << 12,
        kFogEnd = 1u << 13,
        kCustomProgram = 1u << 14,
        kModifierList = 1u << 15
    };
    // Bits of one light's word. Their values differ from the LightParam values, so a parameter
    // cannot be used as a bit directly.
    enum LightBits : uint32_t {
        kLightAny = 1u << 0,
        kLightPositionBit = 1u << 1,
        kLightDiffuseBit = 1u << 2,
        kLightSpecularBit = 1u << 3,
        kLightSwitch = 1u << 4
    };
    // Bits of one texture unit's word; markUnit adds kUnitAny to whatever it sets.
    enum UnitBits : uint32_t {
        kUnitAny = 1u << 0,
        kUnitTexture = 1u << 1,
        kUnitRebind = 1u << 2,
        kUnitEnvMode = 1u << 3,
        kUnitSwitch = 1u << 4,
        kUnitMatrix = 1u << 5
    };
    // Bits of one vertex attribute's word, indexed by VertexAttrib value; markAttrib adds
    // kAttribAny to whatever it sets.
    enum AttribBits : uint32_t {
        kAttribAny = 1u << 0,
        kAttribBinding = 1u << 1,
        kAttribSwitch = 1u << 2
    };

    // Sizes of the light and unit arrays that init allocates; renderer maxima above these are
    // clamped down to them.
    static constexpr int kMaxUnits = 4;
    static constexpr int kMaxLights = 4;
    // Matrices within this of each other per element count as equal.
    static constexpr float kMatrixEpsilon = 1e-4f;

    // A default-built state has null light and unit arrays and zero maxima until init runs.
    TXRendererState() = default;
    // Virtual so that deleting a subclass through this type runs the subclass destructor as well
    // as the one that frees the arrays.
    virtual ~TXRendererState();
    // Copying is deleted because the state owns the two arrays its destructor frees; a memberwise
    // copy would free them twice.
    TXRendererState(const TXRendererState&) = delete;
    TXRendererState& operator=(const TXRendererState&) = delete;

    // Reads the maxima from the renderer and clears every mark.
    virtual void init(TXRenderer* renderer);
    virtual void clearDirty(ApplyType type) = 0;
    virtual void setLightDiffuseColor(unsigned int light, const TXColor& color) = 0;
    virtual void setLightSpecularColor(unsigned int light, const TXColor& color) = 0;
    virtual void setLightPosition(unsigned int light, const TXVector4& position) = 0;
    virtual void setLightEnable(unsigned int light, unsigned char on) = 0;
    virtual void setVertexAttributeEnable(unsigned int attribute, unsigned char on) = 0;
    virtual void setVertexAttributeBinding(unsigned int attribute, void* pointer, int size,
        VertexAttribDataType type, int stride, unsigned char normalized)
        = 0;
    virtual void setLightingEnable(unsigned char on) = 0;
    virtual void setMaterialBaseColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
        = 0;
    virtual void setMaterialSpecularColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
        = 0;
    virtual void setMaterialShininess(float shininess) = 0;
    virtual void setVertexBuffer(unsigned int name) = 0;
    virtual void setModelMatrix(const TXMatrix44& m) = 0;
    virtual void setCullingMode(CullingMode mode) = 0;
    virtual void setDepthBias(float bias) = 0;
    virtual void setDepthFunc(CompareFunc func) = 0;
    virtual void setAlphaFunc(CompareFunc func, float reference) = 0;
    virtual void setBlendFunc(BlendFunc source, BlendFunc destination) = 0;
    virtual BlendFunc getSrcBlendFunc() = 0;
    virtual BlendFunc getDstBlendFunc() = 0;
    virtual void setBlendEnable(unsigned char on) = 0;
    virtual void setDepthTestEnable(unsigned char on) = 0;
    virtual void setAlphaTestEnable(unsigned char on) = 0;
    virtual void setDepthWriteEnable(unsigned char on) = 0;
    virtual void setMaterialEmissionColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
        = 0;
    virtual void setIndexBuffer(unsigned int name) = 0;
    virtual void setProjectionMatrix(const TXMatrix44& m) = 0;
    virtual void setViewMatrix(const TXMatrix44& m) = 0;
    virtual void setClearColor(
        const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
        = 0;
    virtual void getClearColor(TXColor& color) = 0;
    virtual void setFrontFace(FrontFace face) = 0;
    virtual void setShadeModel(ShadeModel model) = 0;
    virtual const TXRect& getScissorRect() const = 0;
    virtual void setScissorRect(const TXRect& rect) = 0;
    virtual void setScissorEnable(unsigned char on) = 0;
    virtual void setColorMask(TXColor::ColorMask mask) = 0;
    virtual void setStencilTestEnable(unsigned char on) = 0;
    virtual void setStencilMask(unsigned int mask) = 0;
    virtual void setAmbientLightColor(const TXColor& color) = 0;
    virtual void setFogEnable(unsigned char on) = 0;
    virtual void setFogMode(FogMode mode) = 0;
    virtual void setFogColor(const TXColor& color) = 0;
    virtual void setFogDensity(float density) = 0;
    virtual void setFogStart(float start) = 0;
    virtual void setFogEnd(float end) = 0;
    virtual void setActiveTextureUnit(unsigned int unit) = 0;
    virtual void setTextureUnitEnable(unsigned int unit, unsigned char on) = 0;
    virtual void setTextureEnvMode(unsigned int unit, TextureEnvMode mode) = 0;
    virtual void setTextureBinding(unsigned int unit, TXTexture* texture) = 0;
    virtual void setTextureMatrix(unsigned int unit, const TXMatrix44& m) = 0;
    virtual unsigned char isLightingEnabled() = 0;
    virtual unsigned char isBlendEnabled() = 0;
    virtual unsigned char isScissorEnabled() = 0;
    virtual unsigned char isFogEnabled() = 0;
    virtual unsigned char isAlphaTestEnabled() = 0;
    virtual CompareFunc getAlphaFunc() = 0;
    virtual float getAlphaRef() = 0;
    virtual unsigned char isDepthTestEnabled() = 0;
    virtual CompareFunc getDepthFunc() = 0;
    virtual const TXMatrix44& getModelMatrix() const = 0;
    virtual const TXMatrix44& getViewMatrix() const = 0;
    virtual const TXMatrix44& getProjectionMatrix() const = 0;
    virtual unsigned int getVertexBuffer() const = 0;
    virtual unsigned int getIndexBuffer() const = 0;
    virtual unsigned int getActiveTextureUnit() const = 0;
    virtual const TXMatrix44& getTextureMatrix(unsigned int unit) const = 0;
    // Sends the state to GL whether marked or not, within the scope of the type.
    virtual void commit(ApplyType type) = 0;
    // Sends only what is marked, within the scope of the type.
    virtual void commitDirty(ApplyType type) = 0;
    virtual void applyDifferencesFromState(const TXRendererState& source, ApplyType type) = 0;
    virtual void applyDirtyDifferencesFromState(TXRendererState& source, ApplyType type) = 0;

    // Raw mark words for a committing caller. The light and unit readers index the arrays made by
    // init, so i must be below four and init must have run; the attribute reader takes indices 0
    // to 7.
    uint32_t getMainDirty() const { return m_uMainDirty; }
    uint32_t getMiscDirty() const { return m_uMiscDirty; }
    uint32_t getLightDirty(int i) const { return m_puLightDirty[i]; }
    uint32_t getUnitDirty(int i) const { return m_puUnitDirty[i]; }
    uint32_t getAttribDirty(int i) const { return m_auAttribDirty[i]; }
    // After init, units range from 1 to 4 and lights from 0 to 4; before init, both are 0.
    int getMaxTextureUnits() const { return m_iMaxTextureUnits; }
    int getMaxLights() const { return m_iMaxLights; }

protected:
    // Every mark passes through here, so kDirtyAny is set whenever any word holds a mark. In this
    // base only init resets the words.
    void markMain(uint32_t bits) { m_uMainDirty |= bits | kDirtyAny; }
    // Only misc bits are stored in the misc word; the main word gets kGroupMisc, never the misc
    // item bits themselves.
    void markMisc(uint32_t bits)
    {
        m_uMiscDirty |= bits;
        markMain(kGroupMisc);
    }
    // For example, markLight(2, kLightDiffuseBit) turns light 2's word into 0x5 (diffuse plus
    // kLightAny) and adds kGroupLights and kDirtyAny, together 0x5, to the main word. i must be
    // below kMaxLights.
    void markLight(int i, uint32_t bits)
    {
        m_puLightDirty[i] |= bits | kLightAny;
        markMain(kGroupLights);
    }
    // i indexes the four-slot unit array, not the renderer's unit count, so a unit at or above
    // m_iMaxTextureUnits still fits as long as it is below four.
    void markUnit(int i, uint32_t bits)
    {
        m_puUnitDirty[i] |= bits | kUnitAny;
        markMain(kGroupUnits);
    }
    // i is a VertexAttrib value from 0 to 7, matching the size of m_auAttribDirty.
    void markAttrib(int i, uint32_t bits)
    {
        m_auAttribDirty[i] |= bits | kAttribAny;
        markMain(kGroupAttribs);
    }

    int32_t m_iMaxTextureUnits = 0;
    int32_t m_iMaxLights = 0;
    // init zeroes this word along with the misc and attribute words.
    uint32_t m_uMainDirty = 0;
    uint32_t m_uMiscDirty = 0;
    uint32_t m_auAttribDirty[kMaxVertexAttribs] = {};
    // Owned arrays of kMaxLights and kMaxUnits words. Each init frees the old arrays and replaces
    // them with zeroed ones, and the destructor frees them.
    uint32_t* m_puLightDirty = nullptr;
    uint32_t* m_puUnitDirty = nullptr;
};

} // namespace tarnex
