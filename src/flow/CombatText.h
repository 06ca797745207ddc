#pragma once
// The floating-text view controller of the object layer (view slot 0 of the
// UI event presenter). Until its views are built it is the base controller
// under its own name.

#include "flow/BaseViewController.h"

namespace Qorv::VantryDavivov {

class CombatText final : public BaseViewController {
public:
    const char* className() const override { return "CombatText"; }
};

} // namespace Qorv::VantryDavivov
