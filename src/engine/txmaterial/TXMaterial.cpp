/*
 * A material owns heap-allocated passes, and a pass owns heap-allocated properties. Besides the
 * full property list, each pass keeps an end list (properties whose registerEnd is true) and a
 * dynamic list (properties whose isDynamic is true). begin runs every property in the order added,
 * while end runs only the end list. The material's transparent and dynamic flags are set as passes
 * are added and reset only by clear.
 */
#include "engine/txmaterial/TXMaterial.h"

#include <algorithm>

namespace tarnex {

namespace {
// Removes only the first match; a missing pointer leaves the list unchanged.
void eraseFirst(std::vector<TXMaterialProperty*>& list, TXMaterialProperty* p)
{
    const auto it = std::find(list.begin(), list.end(), p);
    if (it != list.end())
        list.erase(it);
}
} // namespace

TXMaterial::Pass::~Pass()
{
    for (TXMaterialProperty* p : m_properties)
        delete p;
}

void TXMaterial::Pass::addProperty(TXMaterialProperty* property)
{
    if (property == nullptr)
        return;
    // 7 is what TXAlphaBlendProperty reports, so the cast matches the object. A blend whose
    // destination factor is zero still counts as not blending.
    if (property->identify_ObjectOf() == 7
        && static_cast<TXAlphaBlendProperty*>(property)->getDestination()
            != TXRendererDefs::kBlendZero)
        m_bBlends = true;
    m_properties.push_back(property);
    if (property->registerEnd())
        m_endList.push_back(property);
    if (property->isDynamic())
        m_dynamic.push_back(property);
}

void TXMaterial::Pass::removeProperty(TXMaterialProperty* property)
{
    // A property not held by this pass is neither removed nor deleted.
    if (std::find(m_properties.begin(), m_properties.end(), property) == m_properties.end())
        return;
    eraseFirst(m_properties, property);
    eraseFirst(m_endList, property);
    eraseFirst(m_dynamic, property);
    // It is deleted only after it leaves all three lists, so no list keeps a dangling pointer.
    delete property;
}

void TXMaterial::Pass::begin()
{
    for (TXMaterialProperty* p : m_properties)
        p->begin();
}

void TXMaterial::Pass::end()
{
    for (TXMaterialProperty* p : m_endList)
        p->end();
}

TXMaterial::~TXMaterial()
{
    clear();
}

void TXMaterial::addPass(Pass* pass)
{
    if (pass == nullptr)
        return;
    // Only the first pass decides transparency; a blending pass added second leaves the flag
    // false.
    if (pass->blends() && m_passes.empty())
        m_bTransparent = true;
    m_passes.push_back(pass);
    if (pass->hasDynamicProperties())
        m_bDynamic = true;
}

void TXMaterial::clear()
{
    for (Pass* p : m_passes)
        delete p;
    m_passes.clear();
    // Resetting both flags lets a cleared material be refilled as if new.
    m_bDynamic = false;
    m_bTransparent = false;
}

} // namespace tarnex
