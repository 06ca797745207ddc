#pragma once
// The single null-marker object.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dNull : public dObject {
    D_DECLARE_SINGLETON_CLASS(dNull, dObject)

protected:
    dNull() = default;
};

} // namespace dCocoa
