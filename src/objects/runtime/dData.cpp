/*
 * Implements the byte buffer's three ownership modes. Copied bytes live in a CArrayT of signed
 * char, while borrowed and adopted bytes are kept as a raw pointer and length. Every initialiser
 * goes through setBytes, and letGo frees whatever the current mode owns, both before new bytes are
 * held and at dealloc.
 */
#include "objects/runtime/dData.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dData, "dData", dObject)

dData* dData::initWithBytes(const void* bytes, unsigned long length)
{
    dObject::init();
    // A null source becomes a length of 0, so the copy path empties the array instead of reading
    // through null.
    setBytes(bytes, bytes == nullptr ? 0 : length, kOwnCopied);
    return this;
}

dData* dData::initWithBytesNoCopy(void* bytes, unsigned long length, bool freeWhenDone)
{
    dObject::init();
    setBytes(bytes, length, freeWhenDone ? kOwnAdopted : kOwnBorrowed);
    return this;
}

dData* dData::initWithData(const dData* other)
{
    return other == nullptr ? initWithBytes(nullptr, 0)
                            : initWithBytes(other->bytes(), other->length());
}

const void* dData::bytes() const
{
    if (m_eMode != kOwnCopied) {
        return m_pBytes;
    }
    return m_pArray == nullptr || m_pArray->count() == 0 ? nullptr : m_pArray->objectAtIndex(0);
}

unsigned long dData::length() const
{
    if (m_eMode != kOwnCopied) {
        return m_uLength;
    }
    return m_pArray == nullptr ? 0 : static_cast<unsigned long>(m_pArray->count());
}

void dData::setBytes(const void* bytes, unsigned long length, _OwnMode mode)
{
    if (mode != kOwnCopied) {
        // The same pointer in the same mode is kept as it is; anything else first frees an adopted
        // buffer and any copied array.
        if (bytes != m_pBytes || mode != m_eMode) {
            letGo();
        }
        m_pBytes = const_cast<void*>(bytes);
        m_uLength = length;
        m_eMode = mode;
        return;
    }
    // Filled before the old bytes go: they may be the source.
    const bool refill = m_eMode == kOwnCopied && m_pArray != nullptr;
    CArrayT<signed char>* array = refill ? m_pArray : new CArrayT<signed char>();
    const auto n = static_cast<int32_t>(bytes == nullptr ? 0 : length);
    if (n == 0) {
        array->setCapacity(0, -1);
    } else {
        array->setObjectsToRange(bytes, {0, n}, true);
    }
    // letGo runs only after the copy, so borrowed or adopted source bytes are read before an
    // adopted buffer is deleted; a reused array stays as the member.
    if (!refill) {
        letGo();
        m_pArray = array;
    }
    m_eMode = kOwnCopied;
}

void dData::dealloc()
{
    letGo();
    dObject::dealloc();
}

void dData::letGo()
{
    if (m_eMode == kOwnAdopted) {
        delete[] static_cast<unsigned char*>(m_pBytes);
    }
    m_pBytes = nullptr;
    m_uLength = 0;
    delete m_pArray;
    m_pArray = nullptr;
}

} // namespace dCocoa
