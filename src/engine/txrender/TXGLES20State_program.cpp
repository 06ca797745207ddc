// Choosing the shader program that matches the state.
#include "engine/txrender/TXGLES20State.h"

#include "engine/txrender/TXGLES20Renderer.h"
#include "engine/txrender/TXGLES20ShaderCode.h"
#include "engine/txrender/TXShaderManager.h"
#include "engine/txrender/TXShaderProgram.h"
#include "engine/txutility/TXUtil.h"

#include <utility>

namespace tarnex {

namespace {

int compareModifiers(void* context, int i, int j)
{
    auto* slots = static_cast<TXShaderComponent**>(context);
    const TXShaderComponent* a = slots[i];
    const TXShaderComponent* b = slots[j];
    if (a == nullptr || b == nullptr)
        return (a == nullptr) - (b == nullptr); // empty slots last
    return a->getSortId() < b->getSortId() ? -1 : a->getSortId() > b->getSortId() ? 1 : 0;
}

void swapModifiers(void* context, int i, int j)
{
    auto* slots = static_cast<TXShaderComponent**>(context);
    std::swap(slots[i], slots[j]);
}

} // namespace

void TXGLES20State::sortModifierPrograms()
{
    TXUtil::quicksort(m_apModifiers, 0, kMaxModifiers - 1, &compareModifiers, &swapModifiers);
}

int TXGLES20State::addFFPComponentsToEnabledList(TXShaderComponent** list, int count)
{
    using Code = TXGLES20ShaderCode;
    auto add = [&](Code::Component c) {
        if (count < kMaxProgramComponents)
            list[count++] = m_pRenderer->getFFPComponent(c);
    };
    add(Code::kVertMVP);
    if (m_bLighting) {
        int lightsOn = 0;
        for (int i = 0; i < m_iMaxLights; ++i)
            lightsOn += m_aLights[i].enabled;
        add(lightsOn < 3 ? Code::kVertLights2 : Code::kVertLightsAll);
    } else {
        add(Code::kVertNoLights);
    }
    int unitsOn = 0;
    for (const Unit& unit : m_aUnits)
        unitsOn += unit.enabled;
    if (unitsOn >= 2) {
        add(Code::kVertTexAllCoords);
        add(Code::kFragTexAll);
    } else if (unitsOn == 1) {
        add(Code::kVertTexOneCoords);
        add(Code::kFragTexOne);
    } else {
        // Without it the smallest cached program holding the rest could be
        // a textured one, sampling unit 0 with no texture on (black).
        add(Code::kFragTexNone);
    }
    if (m_bFog)
        add(Code::kFog);
    if (m_bAlphaTest)
        add(Code::kFragAlphaTest);
    return count;
}

TXShaderProgram* TXGLES20State::getProgramForState()
{
    TXShaderComponent* list[kMaxProgramComponents];
    int count = 0;
    if (m_pCustomBase != nullptr) {
        if (m_iModifierCount == 0)
            return m_pCustomBase;
        for (int i = 0; i < m_pCustomBase->getComponentCount() && count < kMaxProgramComponents;
             ++i)
            list[count++] = m_pCustomBase->getComponent(i);
    } else {
        count = addFFPComponentsToEnabledList(list, count);
    }
    for (int i = 0; i < m_iModifierCount && count < kMaxProgramComponents; ++i)
        list[count++] = m_apModifiers[i];

    if (TXShaderProgram* cached = TXShaderManager::findByComponents(count, list))
        return cached;
    TXShaderProgram* program = m_pRenderer->createShaderProgram();
    if (program == nullptr)
        return nullptr;
    for (int i = 0; i < count; ++i)
        program->addComponent(list[i]);
    // The cache keeps the program (and the same components find it again)
    // whether or not it compiles.
    // A full cache refuses it: the state then holds it until the next one.
    TXShaderManager::addToCache(program);
    if (program->getRefCount() == 0)
        m_spUncachedProgram = program;
    program->compile();
    return program;
}

} // namespace tarnex
