#pragma once
// Byte-buffer object: owns a copy of the bytes it was initialised with.

#include "objects/runtime/dObject.h"

#include <vector>

namespace dCocoa {

class dData : public dObject {
public:
    // A new uninitialised data object with count 1, or null when memory ran out.
    static dData* alloc();

    // Copies `length` bytes (null bytes with a length read as empty).
    dData* initWithBytes(const void* bytes, unsigned long length);
    // The first byte, or null when empty.
    const void* bytes() const { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }
    unsigned long length() const { return m_Bytes.size(); }

protected:
    void dealloc() override;

private:
    dData() = default;

    std::vector<unsigned char> m_Bytes;
};

} // namespace dCocoa
