#pragma once
// A stdio file handle in an object, closed when the object goes. Nothing in
// the game opens one.

#include "objects/runtime/dClass.h"

#include <cstdio>

namespace dCocoa {

class dFileHandle : public dObject {
    D_DECLARE_CLASS(dFileHandle, dObject)

protected:
    dFileHandle() = default;
    void dealloc() override;

private:
    std::FILE* m_pFile = nullptr;
};

} // namespace dCocoa
