#pragma once
// The platform's application-preferences calls over our preferences file
// (CPreferencesHolder). The application id is accepted and ignored: there is
// one application. Main thread only.

namespace dCocoa {
class dData;
class dObject;
class dString;
} // namespace dCocoa

using CFStringRef = const dCocoa::dString*;
using CFDataRef = const dCocoa::dData*;
using CFPropertyListRef = dCocoa::dObject*;

// The current application's id; any value names the same preferences.
inline constexpr CFStringRef kCFPreferencesCurrentApplication = nullptr;

// A new object (count 1, the caller releases it) for the value under `key`:
// a dData for binary data, a dString for text; null when absent or removed.
CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationId);
// Stores a copy of `value`'s bytes under `key` in memory; null removes the
// key. A null key or one the file cannot carry (over 255 bytes) is ignored.
void CFPreferencesSetAppValueData(CFStringRef key, CFDataRef value, CFStringRef applicationId);
// Writes the preferences file; true on success.
bool CFPreferencesAppSynchronize(CFStringRef applicationId);
// Forgets every value in memory; the next call reads the file again.
void shutdown_CPreferences();
