#pragma once
// A class record with empty instances: nothing in the game reads one.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dDate : public dObject {
    D_DECLARE_CLASS(dDate, dObject)

protected:
    dDate() = default;
};

} // namespace dCocoa
