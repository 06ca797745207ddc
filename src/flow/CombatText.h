#pragma once
// The floating-text view controller of the object layer (view slot 0 of
// the UI event presenter), built from the layout "xibCombatText": a clear
// full-screen view holding two large text labels centred on the screen.
// Nothing in the game hands it a text to float; the money texts seen in
// play are those of the 2-D floating-text screen.

#include "flow/BaseViewController.h"

class UILabel;

namespace Qorv::VantryDavivov {

class CombatText final : public BaseViewController {
    D_DECLARE_CLASS(CombatText, BaseViewController)

public:
    // Centres both labels on the screen, keeping their sizes.
    void postLoad() override;
    // The labels leave the view and are released.
    void postUnload() override;

    // Set by the layout's builder; held by the view's subview list.
    UILabel* m_pLabel1 = nullptr;
    UILabel* m_pLabel2 = nullptr;

protected:
    CombatText() = default;
};

} // namespace Qorv::VantryDavivov
