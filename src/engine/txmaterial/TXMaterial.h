#pragma once
// A list of passes, each a list of properties that set renderer state when
// the pass begins (and restore some when it ends). The merge mode decides
// how a material joins the stack a node is drawn with: 0 adds its passes
// after the others, 1 wraps every pass before it, 2 replaces what came before.

#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txutility/TXRefObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex {

class TXMaterial : public TXRefObject {
public:
    enum MergeMode : int32_t { kAdd = 0, kApplyToAll = 1, kReplace = 2 };

    class Pass {
    public:
        Pass() = default;
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        // The pass owns the property from now on.
        void addProperty(TXMaterialProperty* property);
        // Removes the property from the pass and deletes it.
        void removeProperty(TXMaterialProperty* property);
        void begin();
        void end();
        bool blends() const { return m_bBlends; }
        bool hasDynamicProperties() const { return !m_dynamic.empty(); }
        const std::vector<TXMaterialProperty*>& getProperties() const { return m_properties; }

    private:
        std::vector<TXMaterialProperty*> m_properties;
        std::vector<TXMaterialProperty*> m_endList;
        std::vector<TXMaterialProperty*> m_dynamic;
        bool m_bBlends = false;
    };

    explicit TXMaterial(MergeMode mode = kAdd)
        : m_eMergeMode(mode)
    {
    }
    ~TXMaterial() override;
    TXMaterial(const TXMaterial&) = delete;
    TXMaterial& operator=(const TXMaterial&) = delete;

    // The material owns the pass from now on; a blending first pass makes
    // the material transparent.
    void addPass(Pass* pass);
    void clear();

    size_t getPassCount() const { return m_passes.size(); }
    Pass* getPass(size_t i) const { return m_passes[i]; }
    bool isTransparent() const { return m_bTransparent; }
    bool hasDynamicProperties() const { return m_bDynamic; }
    MergeMode getMergeMode() const { return m_eMergeMode; }

private:
    std::vector<Pass*> m_passes;
    bool m_bDynamic = false;
    bool m_bTransparent = false;
    MergeMode m_eMergeMode;
};

} // namespace tarnex
