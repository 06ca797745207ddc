#pragma once
// Byte-buffer object. Mode 0 owns a copy of the bytes; mode 1 borrows the
// caller's pointer and never frees it; mode 2 adopts it and frees it with
// delete[] when the object goes.

#include "objects/runtime/CArrayT.h"
#include "objects/runtime/dClass.h"

namespace dCocoa {

class dData : public dObject {
    D_DECLARE_CLASS(dData, dObject)

public:
    enum _OwnMode : int32_t {
        kOwnCopied = 0,
        kOwnBorrowed = 1,
        kOwnAdopted = 2,
    };

    // Copies `length` bytes (null bytes read as none).
    virtual dData* initWithBytes(const void* bytes, unsigned long length);
    // Keeps the pointer: adopted when `freeWhenDone`, else borrowed.
    virtual dData* initWithBytesNoCopy(void* bytes, unsigned long length, bool freeWhenDone);
    // Copies the other's bytes.
    virtual dData* initWithData(const dData* other);

    // The first byte, or null when empty.
    const void* bytes() const;
    unsigned long length() const;
    // Lets go of the current bytes by the current mode, then holds these.
    void setBytes(const void* bytes, unsigned long length, _OwnMode mode);

protected:
    dData() = default;
    void dealloc() override;

private:
    void letGo();

    CArrayT<signed char>* m_pArray = nullptr;
    void* m_pBytes = nullptr;
    unsigned long m_uLength = 0;
    _OwnMode m_eMode = kOwnCopied;
};

} // namespace dCocoa
