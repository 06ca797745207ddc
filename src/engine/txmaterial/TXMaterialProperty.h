/*
 * The property interface and its concrete kinds. Pass calls begin on each property, calls end only
 * on those whose registerEnd is true, and sorts properties into lists by registerEnd and
 * isDynamic. identify_ObjectOf returns a number per kind: 1 for both colour kinds, then 2, 3, 6 to
 * 12 and 15. Pass tests for 7 to find alpha blending. No kind declared here overrides isDynamic or
 * update.
 */
#pragma once
// One piece of renderer state that a material pass changes when it begins
// and, for the kinds that register an end, restores when it ends.

#include "engine/txmath/TXColor.h"
#include "engine/txrender/TXRendererDefs.h"
#include "engine/txutility/TXRefObject.h"

#include <cstdint>

namespace tarnex {

class TXTexture;
class TXShaderProgram;
class TXShaderComponent;

class TXMaterialProperty {
public:
    virtual ~TXMaterialProperty() = default;
    // Returns a new heap object that the caller owns; a pass that receives it deletes it.
    virtual TXMaterialProperty* clone() const = 0;
    virtual void begin() = 0;
    // The default does nothing, and Pass calls end only when registerEnd is true.
    virtual void end() { }
    virtual void update(float) { }
    // True places the property on the pass end list; the default false means end is never called
    // through a pass.
    virtual bool registerEnd() const { return false; }
    // True places the property on the pass dynamic list and makes the material report dynamic
    // properties.
    virtual bool isDynamic() const { return false; }
    // Pass relies on 7 meaning TXAlphaBlendProperty, so these numbers must stay distinct per kind.
    virtual int identify_ObjectOf() const = 0;
};

class TXColorProperty : public TXMaterialProperty {
public:
    TXColorProperty(const TXColor& color, TXColor::ColorOperation op, TXColor::ColorMask mask)
        : m_color(color)
        , m_eOperation(op)
        , m_eMask(mask)
    {
    }
    // Base and specular colour both report 1, so this number cannot tell them apart.
    int identify_ObjectOf() const override { return 1; }
    // A new colour takes effect the next time the pass begins.
    void setColor(const TXColor& color) { m_color = color; }
    const TXColor& getColor() const { return m_color; }

protected:
    TXColor m_color;
    // Only the channels in the mask are affected, combined according to this operation.
    TXColor::ColorOperation m_eOperation;
    TXColor::ColorMask m_eMask;
};

class TXBaseColorProperty : public TXColorProperty {
public:
    using TXColorProperty::TXColorProperty;
    TXMaterialProperty* clone() const override;
    void begin() override;
};

class TXSpecularColorProperty : public TXColorProperty {
public:
    using TXColorProperty::TXColorProperty;
    TXMaterialProperty* clone() const override;
    void begin() override;
};

class TXShininessProperty : public TXMaterialProperty {
public:
    explicit TXShininessProperty(float shininess)
        : m_fShininess(shininess)
    {
    }
    TXMaterialProperty* clone() const override { return new TXShininessProperty(m_fShininess); }
    void begin() override;
    int identify_ObjectOf() const override { return 2; }

private:
    // There is no end, so the shininess stays set after the pass.
    float m_fShininess;
};

class TXTextureProperty : public TXMaterialProperty {
public:
    TXTextureProperty(TXTexture* texture, unsigned unit);
    ~TXTextureProperty() override;
    TXMaterialProperty* clone() const override
    {
        // The clone takes its own texture reference, so each copy releases separately.
        return new TXTextureProperty(m_pTexture, m_uUnit);
    }
    void begin() override;
    void end() override;
    bool registerEnd() const override { return true; }
    int identify_ObjectOf() const override { return 3; }
    TXTexture* getTexture() const { return m_pTexture; }
    // Takes a reference to `texture` and lets the old one go.
    void setTexture(TXTexture* texture);
    unsigned getUnit() const { return m_uUnit; }

private:
    // Counted reference; it may be null, in which case begin binds null.
    TXTexture* m_pTexture;
    // The texture unit; end treats unit 0 differently from the others.
    uint32_t m_uUnit;
};

class TXDisableTextureProperty : public TXMaterialProperty {
public:
    explicit TXDisableTextureProperty(unsigned unit)
        : m_uUnit(unit)
    {
    }
    TXMaterialProperty* clone() const override { return new TXDisableTextureProperty(m_uUnit); }
    void begin() override;
    void end() override;
    bool registerEnd() const override { return true; }
    int identify_ObjectOf() const override { return 6; }

private:
    // Unit 0 is the only unit this property re-enables at end.
    uint32_t m_uUnit;
};

class TXAlphaBlendProperty : public TXMaterialProperty {
public:
    TXAlphaBlendProperty(TXRendererDefs::BlendFunc source, TXRendererDefs::BlendFunc destination)
        : m_eSource(source)
        , m_eDestination(destination)
    {
    }
    TXMaterialProperty* clone() const override
    {
        return new TXAlphaBlendProperty(m_eSource, m_eDestination);
    }
    void begin() override;
    void end() override;
    bool registerEnd() const override { return true; }
    int identify_ObjectOf() const override { return 7; }
    // Pass reads this to decide whether the pass blends, with kBlendZero meaning it does not.
    TXRendererDefs::BlendFunc getDestination() const { return m_eDestination; }

private:
    TXRendererDefs::BlendFunc m_eSource;
    TXRendererDefs::BlendFunc m_eDestination;
};

class TXAlphaTestProperty : public TXMaterialProperty {
public:
    TXAlphaTestProperty(TXRendererDefs::CompareFunc func, float reference)
        : m_eFunc(func)
        , m_fReference(reference)
    {
    }
    TXMaterialProperty* clone() const override
    {
        return new TXAlphaTestProperty(m_eFunc, m_fReference);
    }
    void begin() override;
    void end() override;
    bool registerEnd() const override { return true; }
    int identify_ObjectOf() const override { return 8; }

private:
    TXRendererDefs::CompareFunc m_eFunc;
    // The value the alpha of each fragment is compared against with m_eFunc.
    float m_fReference;
};

class TXPolygonCullingProperty : public TXMaterialProperty {
public:
    explicit TXPolygonCullingProperty(TXRendererDefs::CullingMode mode)
        : m_eMode(mode)
    {
    }
    TXMaterialProperty* clone() const override { return new TXPolygonCullingProperty(m_eMode); }
    void begin() override;
    void end() override;
    bool registerEnd() const override { return true; }
    int identify_ObjectOf() const override { return 9; }

private:
    // Applied at begin; end always returns to back culling.
    TXRendererDefs::CullingMode m_eMode;
};

class TXDepthBiasProperty : public TXMaterialProperty {
public:
    explicit TXDepthBiasProperty(float bias)
        : m_fBias(bias)
    {
    }
    TXMaterialProperty* clone() const override { return new TXDepthBiasProperty(m_fBias); }
    void begin() override;
    void end() override;
    bool registerEnd() const override { return true; }
    int identify_ObjectOf() const override { return 10; }

private:
    // Applied at begin; end always resets the bias to zero.
    float m_fBias;
};

class TXDepthTestProperty : public TXMaterialProperty {
public:
    TXDepthTestProperty(unsigned char enabled, TXRendererDefs::CompareFunc func)
        : m_bEnabled(enabled)
        , m_eFunc(func)
    {
    }
    TXMaterialProperty* clone() const override
    {
        return new TXDepthTestProperty(m_bEnabled, m_eFunc);
    }
    void begin() override;
    void end() override;
    bool registerEnd() const override { return true; }
    int identify_ObjectOf() const override { return 11; }

private:
    // Zero disables the depth test for the pass; any other value enables it with m_eFunc.
    uint8_t m_bEnabled;
    // Used only when the test is enabled.
    TXRendererDefs::CompareFunc m_eFunc;
};

class TXDepthWriteProperty : public TXMaterialProperty {
public:
    explicit TXDepthWriteProperty(unsigned char enabled)
        : m_bEnabled(enabled)
    {
    }
    TXMaterialProperty* clone() const override { return new TXDepthWriteProperty(m_bEnabled); }
    void begin() override;
    void end() override;
    bool registerEnd() const override { return true; }
    int identify_ObjectOf() const override { return 12; }

private:
    // Zero turns depth writes off for the pass, and end turns them back on.
    uint8_t m_bEnabled;
};

class TXCustomProgramProperty : public TXMaterialProperty {
public:
    // Either a full program or a modifier added on top of the current program; when both are
    // given, the program is used.
    TXCustomProgramProperty(TXShaderProgram* program, TXShaderComponent* modifier);
    ~TXCustomProgramProperty() override;
    TXMaterialProperty* clone() const override;
    void begin() override;
    void end() override;
    bool registerEnd() const override { return true; }
    int identify_ObjectOf() const override { return 15; }

private:
    // Smart pointers hold the program and modifier for the property's lifetime.
    TXSmartPointer<TXShaderProgram> m_spProgram;
    TXSmartPointer<TXShaderComponent> m_spModifier;
};

} // namespace tarnex
