/*
 * Each call fetches the shared holder and has it load the file before anything else, so even a
 * call with a null key triggers the load.
 */
#include "objects/runtime/CFPreferences.h"

#include "objects/runtime/CPreferencesHolder.h"
#include "objects/runtime/dData.h"
#include "objects/runtime/dString.h"

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef)
{
    CPreferencesHolder& holder = CPreferencesHolder::instance();
    holder.ensureLoaded();
    if (key == nullptr) {
        return nullptr;
    }
    const CPreferencesHolder::TPreferencesItem* item = holder.valueForKey(dCocoa::_TOSTL(key));
    return item == nullptr ? nullptr : CPreferencesHolder::plistValueForItem(*item);
}

void CFPreferencesSetAppValueData(CFStringRef key, CFDataRef value, CFStringRef)
{
    CPreferencesHolder& holder = CPreferencesHolder::instance();
    holder.ensureLoaded();
    if (key != nullptr) {
        holder.setValueForKey(dCocoa::_TOSTL(key), value, 0);
    }
}

bool CFPreferencesAppSynchronize(CFStringRef)
{
    CPreferencesHolder& holder = CPreferencesHolder::instance();
    holder.ensureLoaded();
    // Success means swapFile returned exactly 1; any other result is reported as false.
    return holder.swapFile() == 1;
}

void shutdown_CPreferences()
{
    CPreferencesHolder::shutdown();
}
