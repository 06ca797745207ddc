/*
 * Sets an entry point's code and name; code of any non-native environment is dropped as null.
 */
#include "core/jobs/EntryPoint.h"

namespace Qorv::Jobs {

EntryPoint::EntryPoint() = default;

EntryPoint::EntryPoint(JobEnvironment environment, const void* code, int codeSize)
{
    SetCode(environment, code, codeSize);
}

void EntryPoint::SetCode(JobEnvironment environment, const void* code, int /*codeSize*/)
{
    m_pCode = environment == kJobEnvironmentNative ? code : nullptr;
}

void EntryPoint::SetName(const char* name)
{
    size_t length = 0;
    // Stops at the terminator or at 47 characters, leaving room in the 48-byte buffer for the
    // terminator.
    while (name && length < kMaxNameLength && name[length] != '\0') {
        mName[length] = name[length];
        ++length;
    }
    mName[length] = '\0';
}

} // namespace Qorv::Jobs
