#pragma once
// A class record with empty instances: nothing in the game reads one.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dError : public dObject {
    D_DECLARE_CLASS(dError, dObject)

protected:
    dError() = default;
};

} // namespace dCocoa
