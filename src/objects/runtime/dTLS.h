#pragma once
// Holder of a per-thread value. The runtime runs on the main thread only,
// so the holder keeps one value for the whole process.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dTLS : public dObject {
    D_DECLARE_CLASS(dTLS, dObject)

public:
    dTLS* init() override;
    void* value() const { return m_pValue; }
    void setValue(void* value) { m_pValue = value; }

protected:
    dTLS() = default;
    void dealloc() override;

private:
    long m_iKey = 0;
    void* m_pValue = nullptr;
};

} // namespace dCocoa
