/*
 * Base-class helpers for drivers: a default async fetch that reports failure with zero bytes, and
 * a table of up to kMaxNames names.
 */
#include "files/filesys/DeviceDriver.h"

#include "core/stdc/StringFunctions.h"

namespace tq::core::filesys {

bool DeviceDriver::FetchAsyncResult(uint32_t, int64_t* bytesRead)
{
    *bytesRead = 0;
    return false;
}

bool DeviceDriver::AddName(const char* name)
{
    size_t length = Qorv::StdC::Strlen(name);
    // Empty names and names of kNameCapacity or more characters are rejected, not truncated.
    if (m_nNames == kMaxNames || length == 0 || length >= kNameCapacity) {
        return false;
    }
    Qorv::StdC::Strlcpy(m_Names[m_nNames++], name, kNameCapacity);
    return true;
}

const char* DeviceDriver::GetName(int index) const
{
    return index >= 0 && index < m_nNames ? m_Names[index] : nullptr;
}

} // namespace tq::core::filesys
