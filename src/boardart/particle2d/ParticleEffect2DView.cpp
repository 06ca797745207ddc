#include "boardart/particle2d/ParticleEffect2DView.h"

// Registers the view by name with the object layer. Both initialisers run the base first, then
// turn touches off and clear the effect link; dealloc clears the link before the base teardown.
D_IMPLEMENT_CLASS(ParticleEffect2DView, "ParticleEffect2DView", MPP_UIView)

MPP_UIView* ParticleEffect2DView::initWithFrame(CGRect frame)
{
    if (MPP_UIView::initWithFrame(frame) == nullptr)
        return nullptr;
    // Touches are turned off only after the base initialisation has succeeded.
    touchEnabled = 0;
    m_pEffect = nullptr;
    return this;
}

MPP_UIView* ParticleEffect2DView::initWithCoder(dCoder* coder)
{
    if (MPP_UIView::initWithCoder(coder) == nullptr)
        return nullptr;
    touchEnabled = 0;
    m_pEffect = nullptr;
    return this;
}

void ParticleEffect2DView::dealloc()
{
    m_pEffect = nullptr;
    MPP_UIView::dealloc();
}
