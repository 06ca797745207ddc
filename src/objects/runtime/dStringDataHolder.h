#pragma once
// Keeps an 8-bit text buffer (allocated with new[]) alive until the object
// goes; cStringUsingEncoding hands its buffers out through autoreleased
// holders.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dStringDataHolder : public dObject {
    D_DECLARE_CLASS(dStringDataHolder, dObject)

public:
    // Takes ownership of `buffer`.
    dStringDataHolder* initWithBuffer(char* buffer);
    const char* buffer() const { return m_pBuffer; }

protected:
    dStringDataHolder() = default;
    void dealloc() override;

private:
    char* m_pBuffer = nullptr;
};

} // namespace dCocoa
