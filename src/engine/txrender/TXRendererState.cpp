#include "engine/txrender/TXRendererState.h"

#include "engine/txrender/TXRenderer.h"

#include <algorithm>
#include <iterator>

namespace tarnex {

TXRendererState::~TXRendererState()
{
    delete[] m_puLightDirty;
    delete[] m_puUnitDirty;
}

void TXRendererState::init(TXRenderer* renderer)
{
    // The arrays always hold the four slots the state keeps, whatever the
    // renderer reports, so that no index below four can reach past them.
    m_iMaxTextureUnits = std::clamp(renderer->getMaxTextureUnits(), 1, kMaxUnits);
    m_iMaxLights = std::clamp(renderer->getMaxLights(), 0, kMaxLights);
    delete[] m_puLightDirty;
    delete[] m_puUnitDirty;
    m_puLightDirty = new uint32_t[kMaxLights]();
    m_puUnitDirty = new uint32_t[kMaxUnits]();
    m_uMainDirty = 0;
    m_uMiscDirty = 0;
    std::fill(std::begin(m_auAttribDirty), std::end(m_auAttribDirty), 0u);
}

} // namespace tarnex
