/*
 * Constructs module registration data, assigning each new ModuleInfo an id from a shared atomic
 * counter and storing bounded copies of its texts.
 */
#include "shell/framework/module/ModuleInfo.h"

#include "core/stdc/StringFunctions.h"

#include <atomic>

namespace Qorv::Brisel {

namespace {

// Starts at 1, so no constructed info has id 0. fetch_add gives concurrent constructions distinct
// ids.
std::atomic<int> gNextModuleId {1};

} // namespace

ModuleInfo::ModuleInfo(
    int typeId, unsigned index, const char* name, const char* description, void* userData)
    : mIndex(index)
    , mId(gNextModuleId.fetch_add(1))
    , mTypeId(typeId)
    , mUserData(userData)
{
    SetName(name);
    SetDescription(description);
}

void ModuleInfo::SetName(const char* name)
{
    // A null name is stored as an empty string. Texts longer than the buffer are cut to 127 bytes
    // plus the terminator.
    StdC::Strlcpy(mName, name ? name : "", sizeof(mName));
}

void ModuleInfo::SetDescription(const char* description)
{
    StdC::Strlcpy(mDescription, description ? description : "", sizeof(mDescription));
}

} // namespace Qorv::Brisel
