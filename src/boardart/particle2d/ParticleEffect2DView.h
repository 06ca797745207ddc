#pragma once
// A plain view of the object layer, made by name ("ParticleEffect2DView"),
// that takes no touches. Its one field is a link that nothing sets yet.

#include "objects/views/MPP_UIView.h"

class ParticleEffect2DView : public MPP_UIView {
    D_DECLARE_CLASS(ParticleEffect2DView, MPP_UIView)

public:
    void dealloc() override;
    // The base initialisation, then touches off and the link cleared; null
    // when the base gives null.
    MPP_UIView* initWithFrame(CGRect frame) override;
    MPP_UIView* initWithCoder(dCoder* coder) override;

    void* m_pEffect = nullptr;

protected:
    ParticleEffect2DView() = default;
};
