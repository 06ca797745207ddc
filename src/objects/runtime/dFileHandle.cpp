/*
 * Registers the file-handle class and closes any open stdio file when the object is deallocated.
 */
#include "objects/runtime/dFileHandle.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dFileHandle, "dFileHandle", dObject)

void dFileHandle::dealloc()
{
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    dObject::dealloc();
}

} // namespace dCocoa
