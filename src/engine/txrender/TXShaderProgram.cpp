/*
 * Gives each program a sequential identifier from a shared counter. Its components, each holding
 * one reference, are kept in a fixed array ordered by stage and then by sort identifier, so vertex
 * components come before fragment ones.
 */
#include "engine/txrender/TXShaderProgram.h"

#include "engine/txutility/TXUtil.h"

#include <utility>

namespace tarnex {

// Shared by every program and only ever incremented, so identifiers follow construction order
// starting at 0.
int32_t TXShaderProgram::s_lastId = 0;

TXShaderProgram::TXShaderProgram(unsigned char persistent)
    : m_iIdentifier(s_lastId++)
    , m_bPersistent(persistent)
{
}

TXShaderProgram::~TXShaderProgram()
{
    // Drops the reference addComponent took on each held component.
    for (int i = 0; i < m_iComponentCount; ++i)
        m_apComponents[i]->release();
}

int TXShaderProgram::sortComponentsCB(void* context, int i, int j)
{
    auto* components = static_cast<TXShaderComponent**>(context);
    const TXShaderComponent* a = components[i];
    const TXShaderComponent* b = components[j];
    if (a == nullptr || b == nullptr)
        return (a == nullptr) - (b == nullptr); // empty slots last
    if (a->getShaderType() != b->getShaderType())
        return a->getShaderType() < b->getShaderType() ? -1 : 1;
    return a->getSortId() < b->getSortId() ? -1 : a->getSortId() > b->getSortId() ? 1 : 0;
}

void TXShaderProgram::sortComponentsSwap(void* context, int i, int j)
{
    auto* components = static_cast<TXShaderComponent**>(context);
    std::swap(components[i], components[j]);
}

void TXShaderProgram::addComponent(TXShaderComponent* component)
{
    // A null component, or a component added to a full array, is ignored without notice.
    if (component == nullptr || m_iComponentCount >= kMaxComponents)
        return;
    component->addRef();
    m_apComponents[m_iComponentCount++] = component;
    // The whole fixed array is sorted, so the new component settles among the filled slots while
    // the null slots stay behind them.
    TXUtil::quicksort(
        m_apComponents, 0, kMaxComponents - 1, &sortComponentsCB, &sortComponentsSwap);
    // Any addition clears the compiled flag because the component set has changed.
    m_bCompiled = 0;
}

TXShaderComponent* TXShaderProgram::getComponentById(unsigned int id) const
{
    // If identifiers repeat, the first match in sorted order wins, that is, the one with the lower
    // stage and then the lower sort identifier.
    for (int i = 0; i < m_iComponentCount; ++i) {
        if (m_apComponents[i]->getId() == id)
            return m_apComponents[i];
    }
    return nullptr;
}

} // namespace tarnex
