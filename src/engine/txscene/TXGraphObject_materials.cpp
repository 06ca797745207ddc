// The material stack of a node while it is drawn: its own material, its
// modifier materials and the global ones, joined by their merge modes into
// a numbered series of passes.
#include "engine/txscene/TXGraphObject.h"

#include "engine/txmaterial/TXMaterial.h"
#include "engine/txrender/TXRenderer.h"

#include <cstddef>

namespace tarnex {

// Shared by every node: preRender fills it for the node being drawn and postRender clears it, so
// only one node's render can be in progress at a time.
std::vector<TXGraphObject::RendererMaterialInfo> TXGraphObject::s_renderingMaterials;
uint32_t TXGraphObject::s_materialStart = 0;
uint32_t TXGraphObject::s_passCount = 0;
std::vector<TXMaterial*> TXGraphObject::s_globalModifierMaterials;

// An unchanged pointer returns before any reference counting. Otherwise the new material is
// referenced before the old one is released, and the downward mark makes the next update rebuild
// the material summary.
void TXGraphObject::setOwnMaterial(TXMaterial* material)
{
    if (material == m_pOwnMaterial)
        return;
    if (material != nullptr)
        material->addRef();
    if (m_pOwnMaterial != nullptr)
        m_pOwnMaterial->release();
    m_pOwnMaterial = material;
    setDirtyFlags(kDirtyMaterials, kDownward);
}

void TXGraphObject::addModifierMaterial(TXMaterial* material)
{
    // Null is ignored; the same material may be added more than once, each time taking its own
    // reference.
    if (material == nullptr)
        return;
    material->addRef();
    m_modifierMaterials.push_back(material);
    setDirtyFlags(kDirtyMaterials, kDownward);
}

void TXGraphObject::clearModifierMaterials()
{
    for (TXMaterial* m : m_modifierMaterials)
        m->release();
    m_modifierMaterials.clear();
    setDirtyFlags(kDirtyMaterials, kDownward);
}

void TXGraphObject::removeLastModifierMaterial()
{
    if (m_modifierMaterials.empty())
        return;
    m_modifierMaterials.back()->release();
    m_modifierMaterials.pop_back();
    setDirtyFlags(kDirtyMaterials, kDownward);
}

void TXGraphObject::pushMaterialsForRendering(unsigned char withOwn)
{
    // Order is own, modifiers, global; global materials are pushed without taking a reference, and
    // each entry covers no passes until preRender numbers it.
    auto push = [](TXMaterial* m) {
        s_renderingMaterials.push_back({m, m->getMergeMode(), 0, -1});
    };
    if (withOwn && m_pOwnMaterial != nullptr)
        push(m_pOwnMaterial);
    for (TXMaterial* m : m_modifierMaterials)
        push(m);
    for (TXMaterial* m : s_globalModifierMaterials)
        push(m);
}

void TXGraphObject::preRender()
{
    s_renderingMaterials.clear();
    pushMaterialsForRendering(1);
    s_passCount = 0;
    s_materialStart = 0;
    if (s_renderingMaterials.empty())
        return;
    uint32_t start = static_cast<uint32_t>(s_renderingMaterials.size() - 1);
    // Walks back to the last kReplace entry, which drops everything before it; index 0 is the
    // floor, so with no kReplace above it the whole stack is used. Example: [own, A kAdd, B
    // kReplace, C kApplyToAll] starts at B.
    while (start >= 1 && s_renderingMaterials[start].mergeMode != TXMaterial::kReplace)
        --start;
    s_materialStart = start;
    for (size_t i = start; i < s_renderingMaterials.size(); ++i) {
        RendererMaterialInfo& info = s_renderingMaterials[i];
        const auto passes = static_cast<int32_t>(info.material->getPassCount());
        // kAdd and kReplace append their own passes; kApplyToAll covers only the passes numbered
        // so far. Example: own kReplace with 2 passes gets 0..1, a kAdd with 1 pass gets 2..2, a
        // later kApplyToAll gets 0..2, and s_passCount ends at 3.
        if (info.mergeMode == TXMaterial::kAdd || info.mergeMode == TXMaterial::kReplace) {
            info.firstPass = static_cast<int32_t>(s_passCount);
            s_passCount += static_cast<uint32_t>(passes);
            info.lastPass = static_cast<int32_t>(s_passCount) - 1;
        } else if (info.mergeMode == TXMaterial::kApplyToAll) {
            info.firstPass = 0;
            info.lastPass = static_cast<int32_t>(s_passCount) - 1;
        } else {
            info.firstPass = 0;
            info.lastPass = -1; // other modes take no passes
        }
    }
}

namespace {
bool covers(const TXGraphObject::RendererMaterialInfo& info, unsigned pass)
{
    const auto p = static_cast<int64_t>(pass);
    // The pass is widened to 64 bits for the signed compare, and a zero pass count also keeps the
    // modulo in the callers from dividing by zero.
    return info.material->getPassCount() != 0 && info.firstPass <= p && p <= info.lastPass;
}
} // namespace

void TXGraphObject::preRenderPass(unsigned pass)
{
    for (size_t i = s_materialStart; i < s_renderingMaterials.size(); ++i) {
        const RendererMaterialInfo& info = s_renderingMaterials[i];
        if (covers(info, pass))
            info.material->getPass(pass % info.material->getPassCount())->begin();
    }
}

void TXGraphObject::postRenderPass(unsigned pass)
{
    // Ends in reverse stack order so passes close inside out; the i-- > start form stops at
    // s_materialStart without wrapping when it is 0.
    for (size_t i = s_renderingMaterials.size(); i-- > s_materialStart;) {
        const RendererMaterialInfo& info = s_renderingMaterials[i];
        if (covers(info, pass))
            info.material->getPass(pass % info.material->getPassCount())->end();
    }
}

void TXGraphObject::postRender()
{
    s_renderingMaterials.clear();
    TXRenderer* r = TXRenderer::s_pInstance;
    if (r != nullptr && r->hasProgrammableShaders())
        m_pLastProgram = r->getActiveProgram();
}

void TXGraphObject::render()
{
    preRender();
    const uint32_t passes = s_passCount;
    for (uint32_t p = 0; p < passes; ++p) {
        preRenderPass(p);
        renderPass(p);
        postRenderPass(p);
    }
    postRender();
}

} // namespace tarnex
