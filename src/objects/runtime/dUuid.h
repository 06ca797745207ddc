#pragma once
// A 16-byte identifier.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dUuid : public dObject {
    D_DECLARE_CLASS(dUuid, dObject)

public:
    unsigned long hash() const override;
    // The same object or the same 16 bytes.
    bool isEqual(const dObject* other) const override;
    // Every byte 255: all identifiers made this way are equal.
    virtual dUuid* initWithUniqueId();
    const unsigned char* bytes() const { return m_Bytes; }

protected:
    dUuid() = default;

private:
    unsigned char m_Bytes[16] = {};
};

} // namespace dCocoa
