#include "objects/runtime/dData.h"

#include <new>

namespace dCocoa {

dData* dData::alloc()
{
    return new (std::nothrow) dData();
}

dData* dData::initWithBytes(const void* bytes, unsigned long length)
{
    const auto* begin = static_cast<const unsigned char*>(bytes);
    if (begin == nullptr) {
        m_Bytes.clear();
    } else {
        m_Bytes.assign(begin, begin + length);
    }
    return this;
}

void dData::dealloc()
{
    m_Bytes.clear();
    m_Bytes.shrink_to_fit();
    dObject::dealloc();
}

} // namespace dCocoa
